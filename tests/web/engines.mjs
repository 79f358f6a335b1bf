// The harness's drivers for the engines other than Chromium: Firefox ESR
// through puppeteer-core over WebDriver BiDi, WebKitGTK's MiniBrowser through
// selenium-webdriver and WebKitWebDriver. Each gives the tests the part of
// Playwright's Page they use, with Playwright's meaning, so that one test
// file runs unchanged in every engine; Chromium keeps Playwright's Page
// itself. Nothing here is downloaded: every browser is Debian's.
import { writeFile } from 'node:fs/promises';

// A browser is costly to start (Firefox about 4 s) and what it takes from
// its environment is fixed when it starts (Firefox's language and colour
// scheme, WebKit's language): one is started for each such set a test file
// asks for, on first use, and kept for the file.
class LaunchesByKey {
  #launches = new Map();

  constructor(launch) {
    this.launch = launch;
  }

  get(...settings) {
    const key = settings.join(' ');
    if (!this.#launches.has(key)) this.#launches.set(key, this.launch(...settings));
    return this.#launches.get(key);
  }

  async closeAll(close) {
    const launched = await Promise.allSettled(this.#launches.values());
    this.#launches.clear();
    await Promise.all(launched.filter((r) => r.status === 'fulfilled').map((r) => close(r.value)));
  }
}

// Playwright's key names ("Shift+Tab", "Control+KeyC", "Space") as a list of
// keys held down in order, the last one pressed; a key named by its place on
// the keyboard ("KeyC", "Digit5", "Space") given as the character it types.
export function keyChord(chord) {
  const keys = chord === '+' ? ['+'] : chord.split('+');
  return keys.map((key) => {
    if (key === 'Space') return ' ';
    const letterOrDigit = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(key);
    return letterOrDigit ? (letterOrDigit[1] ?? letterOrDigit[2]).toLowerCase() : key;
  });
}

// The parts of a locator that are the same in every engine: found by a CSS
// selector when used, never before, and acted on as the nurse would, the
// mouse on its centre once it is scrolled into view.
class Locator {
  #page;
  #css;

  constructor(page, css) {
    this.#page = page;
    this.#css = css;
  }

  // The function's text put into the page's script with the element: the
  // drivers pass values, never functions, and the page's CSP forbids
  // rebuilding one there.
  async #on(fn, arg = null) {
    const found = await this.#page.evaluate(`(() => {
      const element = document.querySelector(${JSON.stringify(this.#css)});
      if (!element) return { missing: true };
      return { value: (${fn.toString()})(element, ${JSON.stringify(arg)}) };
    })()`);
    if (found.missing) throw new Error(`no element matches ${this.#css}`);
    return found.value;
  }

  async click() {
    const centre = await this.#on((element) => {
      element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const box = element.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    });
    await this.#page.mouse.click(centre.x, centre.y);
  }

  async focus() {
    await this.#on((element) => element.focus());
  }

  // Playwright's fill: the whole text selected, then replaced by the new one
  // (or deleted, for an empty one).
  async fill(text) {
    await this.#on((element) => {
      element.focus();
      element.select();
    });
    if (text === '') await this.#page.keyboard.press('Delete');
    else await this.#page.keyboard.type(text);
  }

  async pressSequentially(text) {
    await this.focus();
    await this.#page.keyboard.type(text);
  }

  // Visible as Playwright means it: a box of some size, not hidden by style.
  async isVisible() {
    return this.#page.evaluate((css) => {
      const element = document.querySelector(css);
      if (!element) return false;
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
    }, this.#css);
  }

  async innerText() {
    return this.#on((element) => element.innerText);
  }

  async boundingBox() {
    return this.#on((element) => {
      const box = element.getBoundingClientRect();
      if (box.width === 0 && box.height === 0) return null;
      return { x: box.left, y: box.top, width: box.width, height: box.height };
    });
  }
}

// ---------------------------------------------------------------- Firefox

// Prefs of a Firefox that runs the tests: the browser language, the colour
// scheme the page is shown, service workers on http://127.0.0.1 (a secure
// origin, but Firefox wants them allowed under automation), the clipboard
// open to the page's script as Chromium's granted permission opens it.
function firefoxPrefs(locale, colorScheme) {
  return {
    'intl.accept_languages': locale,
    'intl.locale.requested': locale,
    'dom.serviceWorkers.enabled': true,
    'dom.serviceWorkers.testing.enabled': true,
    // 0: dark, 1: light, whatever the desktop says.
    'layout.css.prefers-color-scheme.content-override': colorScheme === 'dark' ? 0 : 1,
    'dom.events.testing.asyncClipboard': true,
    'dom.events.asyncClipboard.readText': true,
  };
}

class FirefoxKeyboard {
  #keyboard;

  constructor(keyboard) {
    this.#keyboard = keyboard;
  }

  async press(chord) {
    const keys = keyChord(chord);
    for (const key of keys.slice(0, -1)) await this.#keyboard.down(key);
    await this.#keyboard.press(keys.at(-1));
    for (const key of keys.slice(0, -1).reverse()) await this.#keyboard.up(key);
  }

  async type(text) {
    await this.#keyboard.type(text);
  }

  async down(key) {
    await this.#keyboard.down(keyChord(key)[0]);
  }

  async up(key) {
    await this.#keyboard.up(keyChord(key)[0]);
  }
}

class FirefoxPage {
  #page;
  #viewport;

  constructor(page, viewport) {
    this.#page = page;
    this.#viewport = viewport;
    this.keyboard = new FirefoxKeyboard(page.keyboard);
    this.mouse = { click: (x, y) => page.mouse.click(x, y) };
  }

  async goto(url) {
    await this.#page.goto(url, { waitUntil: 'load' });
  }

  async reload() {
    await this.#page.reload({ waitUntil: 'load' });
  }

  async evaluate(fn, arg) {
    return this.#page.evaluate(fn, arg);
  }

  async waitForFunction(fn, arg, { timeout = 30000 } = {}) {
    return this.#page.waitForFunction(fn, { timeout, polling: 'raf' }, arg);
  }

  locator(css) {
    return new Locator(this, css);
  }

  async screenshot({ path }) {
    await this.#page.screenshot({ path });
  }

  async setViewportSize(size) {
    await this.#page.setViewport(size);
    this.#viewport = { ...size };
  }

  viewportSize() {
    return { ...this.#viewport };
  }

  // A script of the harness's own (axe-core), run as the page's: script
  // evaluation over WebDriver BiDi is not held to the page's CSP.
  async addScript(source) {
    await this.#page.evaluate(`${source}\n;undefined`);
  }
}

export class FirefoxBrowsers {
  #puppeteer;
  #executablePath;
  #launches;

  constructor(puppeteer, executablePath) {
    this.#puppeteer = puppeteer;
    this.#executablePath = executablePath;
    this.#launches = new LaunchesByKey((locale, colorScheme) =>
      this.#puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: this.#executablePath,
        headless: true,
        extraPrefsFirefox: firefoxPrefs(locale, colorScheme),
      }),
    );
  }

  // A fresh user context (an empty profile of its own) in a browser of that
  // language and scheme. The requests are the page's own: Firefox tells
  // nothing of those its service worker makes.
  async newSession(t, { locale, viewport, colorScheme }) {
    const browser = await this.#launches.get(locale, colorScheme);
    const context = await browser.createBrowserContext();
    t.after(() => context.close());
    const browserRequests = [];
    const pageErrors = [];
    const open = async () => {
      const page = await context.newPage();
      page.on('request', (request) => browserRequests.push(request.url()));
      page.on('pageerror', (error) => pageErrors.push(String(error)));
      await page.setViewport(viewport);
      return new FirefoxPage(page, viewport);
    };
    const page = await open();
    return {
      page,
      browserRequests,
      pageErrors,
      newPage: open,
      cookies: () => context.cookies(),
    };
  }

  async close() {
    await this.#launches.closeAll((browser) => browser.close());
  }
}

// ----------------------------------------------------------------- WebKit

// The driver's environment sets the browser language: WebKitGTK takes it
// from the locale. The colour scheme is MiniBrowser's own (--dark-mode),
// over GTK's default theme.
function webKitEnvironment(locale) {
  const posix = `${locale.replace('-', '_')}.UTF-8`;
  const environment = { ...process.env, LANG: posix, LANGUAGE: locale.replace('-', '_') };
  for (const name of ['LC_ALL', 'LC_MESSAGES', 'LC_CTYPE', 'GTK_THEME']) delete environment[name];
  return environment;
}

// Playwright's key names as WebDriver's key codes.
function webDriverKey(Key, name) {
  const named = {
    Tab: Key.TAB,
    Shift: Key.SHIFT,
    Control: Key.CONTROL,
    Alt: Key.ALT,
    Meta: Key.META,
    Enter: Key.ENTER,
    Escape: Key.ESCAPE,
    Backspace: Key.BACK_SPACE,
    Delete: Key.DELETE,
    Home: Key.HOME,
    End: Key.END,
    ArrowLeft: Key.ARROW_LEFT,
    ArrowRight: Key.ARROW_RIGHT,
    ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN,
  };
  if (name in named) return named[name];
  if ([...name].length === 1) return name;
  throw new Error(`no WebDriver key for "${name}"`);
}

// One window of a WebDriver session. The session has one current window at
// a time: each page makes its own current before it acts.
class WebKitPage {
  #session;
  #handle;
  #viewport;

  constructor(session, handle, viewport) {
    this.#session = session;
    this.#handle = handle;
    this.#viewport = viewport;
    const { Key } = session.selenium;
    const actions = (build) => this.#command((driver) => build(driver.actions()).perform());
    this.keyboard = {
      press: (chord) =>
        actions((a) => {
          const keys = keyChord(chord).map((key) => webDriverKey(Key, key));
          for (const key of keys) a.keyDown(key);
          for (const key of keys.reverse()) a.keyUp(key);
          return a;
        }),
      type: (text) => actions((a) => a.sendKeys(text)),
      down: (key) => actions((a) => a.keyDown(webDriverKey(Key, keyChord(key)[0]))),
      up: (key) => actions((a) => a.keyUp(webDriverKey(Key, keyChord(key)[0]))),
    };
    this.mouse = {
      click: (x, y) =>
        actions((a) =>
          a
            .move({ x: Math.round(x), y: Math.round(y), origin: session.selenium.Origin.VIEWPORT })
            .press()
            .release(),
        ),
    };
  }

  // One exchange with the driver, this page's window made current first.
  // A driver that does not answer in its time fails the test, rather than
  // holding the file's whole run until ctest stops it.
  async #command(exchange, ms = kDriverAnswer) {
    const answer = this.#session.use(this.#handle).then(exchange);
    if (await settlesWithin(answer, ms)) return answer;
    answer.catch(() => {});
    throw new Error(`WebKitWebDriver gave no answer in ${ms} ms`);
  }

  // Errors are heard from the moment the page has loaded: classic WebDriver
  // cannot listen before the page's own scripts run.
  async #listenForErrors() {
    await this.#command((driver) => driver.executeScript(() => {
      const heard = [];
      window.__seringueHeardErrors = heard;
      window.addEventListener('error', (event) => heard.push(String(event.error ?? event.message)));
      window.addEventListener('unhandledrejection', (event) => heard.push(String(event.reason)));
    }));
  }

  async goto(url) {
    await this.#command((driver) => driver.get(url));
    await this.#listenForErrors();
  }

  async reload() {
    await this.#command((driver) => driver.navigate().refresh());
    await this.#listenForErrors();
  }

  // The function's value, and the errors heard since last asked, handed to
  // the session's pageErrors.
  async #run(body, arg, ms = kDriverAnswer) {
    const [value, heard] = await this.#command(
      (driver) =>
        driver.executeScript(
          `return Promise.resolve((() => { ${body} })()).then((value) => [value, (window.__seringueHeardErrors ?? []).splice(0)]);`,
          arg,
        ),
      ms,
    );
    this.#session.pageErrors.push(...(heard ?? []));
    return value;
  }

  async evaluate(fn, arg = null) {
    if (typeof fn === 'string') return this.#run(`return (${fn});`, null);
    return this.#run(`return (${fn.toString()})(arguments[0]);`, arg);
  }

  // Polled in the page itself, one WebDriver command for the whole wait.
  async waitForFunction(fn, arg = null, { timeout = 30000 } = {}) {
    await this.#command((driver) => driver.manage().setTimeouts({ script: timeout + 5000 }));
    return this.#run(
      `const predicate = ${fn.toString()}; const arg = arguments[0]; const limit = ${timeout};
       return new Promise((resolve, reject) => {
         const start = performance.now();
         const check = () => {
           let value;
           try { value = predicate(arg); } catch (error) { reject(error); return; }
           if (value) resolve(value);
           else if (performance.now() - start > limit) reject(new Error('waitForFunction: timeout of ' + limit + ' ms exceeded'));
           else setTimeout(check, 20);
         };
         check();
       });`,
      arg,
      timeout + kDriverAnswer,
    );
  }

  locator(css) {
    return new Locator(this, css);
  }

  async screenshot({ path }) {
    const png = await this.#command((driver) => driver.takeScreenshot());
    await writeFile(path, Buffer.from(png, 'base64'));
  }

  // The window sized so that its page, inside MiniBrowser's own bar, is the
  // size asked for; the window manager resizes it a little later.
  async setViewportSize({ width, height }) {
    const outer = await this.#command((driver) => driver.manage().window().getRect());
    const [innerWidth, innerHeight] = await this.evaluate(() => [innerWidth, innerHeight]);
    if (innerWidth !== width || innerHeight !== height) {
      const rect = { width: outer.width + width - innerWidth, height: outer.height + height - innerHeight };
      await this.#command((driver) => driver.manage().window().setRect(rect));
      try {
        await this.waitForFunction(([w, h]) => innerWidth === w && innerHeight === h, [width, height], { timeout: 3000 });
      } catch {
        const shown = await this.evaluate(() => `${innerWidth}x${innerHeight}`);
        throw new Error(`MiniBrowser shows the page at ${shown}, not ${width}x${height}`);
      }
    }
    this.#viewport = { width, height };
  }

  viewportSize() {
    return { ...this.#viewport };
  }

  // Script run over WebDriver is not held to the page's CSP.
  async addScript(source) {
    await this.#command((driver) => driver.executeScript(source));
  }
}

class WebKitSession {
  #driver;
  #current;

  constructor(selenium, driver, handle) {
    this.selenium = selenium;
    this.#driver = driver;
    this.#current = handle;
    this.pageErrors = [];
  }

  async use(handle) {
    if (this.#current !== handle) {
      await this.#driver.switchTo().window(handle);
      this.#current = handle;
    }
    return this.#driver;
  }

  // A window, not a tab: a tab MiniBrowser opens stays hidden behind the
  // first, and a hidden page takes no key.
  async newWindow() {
    await this.#driver.switchTo().newWindow('window');
    this.#current = await this.#driver.getWindowHandle();
    return this.#current;
  }
}

// WebKitWebDriver holds one session at a time: a test that opens a second
// while its first is open gets a second driver, kept for the file too.
class WebKitDriverPool {
  #start;
  #idle = [];
  #all = [];

  constructor(start) {
    this.#start = start;
  }

  async take() {
    if (this.#idle.length > 0) return this.#idle.pop();
    const service = await this.#start();
    this.#all.push(service);
    return service;
  }

  give(service) {
    this.#idle.push(service);
  }

  async discard(service) {
    this.#all.splice(this.#all.indexOf(service), 1);
    await service.kill();
  }

  async close() {
    await Promise.all(this.#all.map((service) => service.kill()));
  }
}

export class WebKitDrivers {
  #selenium;
  #browserPath;
  #pools;

  constructor(selenium, { driverPath, browserPath }) {
    this.#selenium = selenium;
    this.#browserPath = browserPath;
    this.#pools = new LaunchesByKey(
      async (locale) =>
        new WebKitDriverPool(async () => {
          const port = await selenium.portprober.findFreePort('127.0.0.1');
          const service = new selenium.remote.DriverService(driverPath, {
            loopback: true,
            hostname: '127.0.0.1',
            port,
            args: [`--port=${port}`],
            env: webKitEnvironment(locale),
            // What the driver and the browser say of a failure lands in the
            // test's log.
            stdio: ['ignore', 'ignore', 'inherit'],
          });
          await service.start(20000);
          return service;
        }),
    );
  }

  // A new WebDriver session: MiniBrowser started anew, with an empty
  // profile of its own. WebDriver tells nothing of the requests the browser
  // makes: browserRequests is null, and a test reads its server's record.
  // The clipboard is open to the page's script, as Chromium's granted
  // permission opens it.
  async newSession(t, { locale, viewport, colorScheme }) {
    const pool = await this.#pools.get(locale);
    const { driver, service } = await this.#startBrowser(pool, colorScheme);
    t.after(async () => {
      if (await settlesWithin(driver.quit(), kDriverAnswer)) pool.give(service);
      else await pool.discard(service);
    });
    const session = new WebKitSession(this.#selenium, driver, await driver.getWindowHandle());
    const open = async (handle) => {
      const page = new WebKitPage(session, handle, viewport);
      await page.setViewportSize(viewport);
      return page;
    };
    const page = await open(await driver.getWindowHandle());
    return {
      page,
      browserRequests: null,
      pageErrors: session.pageErrors,
      newPage: async () => open(await session.newWindow()),
      cookies: () => driver.manage().getCookies(),
    };
  }

  // A session of a driver of the pool. A driver that has not started the
  // browser in its time is stopped and another one tried, once, so that a
  // driver stuck on its browser fails one test, never the file's whole run.
  async #startBrowser(pool, colorScheme) {
    for (let attempt = 1; ; ++attempt) {
      const service = await pool.take();
      const build = new this.#selenium.Builder()
        .usingServer(await service.address())
        .withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': {
            binary: this.#browserPath,
            args: [
              '--automation',
              '--javascript-can-access-clipboard=true',
              ...(colorScheme === 'dark' ? ['--dark-mode'] : []),
            ],
          },
        })
        .build();
      const started = await settlesWithin(build, kDriverAnswer);
      if (started) return { driver: await build, service };
      build.catch(() => {});
      await pool.discard(service);
      if (attempt === 2) throw new Error(`WebKitWebDriver started no MiniBrowser in ${kDriverAnswer} ms, twice`);
    }
  }

  async close() {
    await this.#pools.closeAll((pool) => pool.close());
  }
}

// How long a driver may take to answer, the browser's own work included
// (WebKit takes some 30 s to paste 10 MB of line breaks into a field on a
// loaded machine): far past what any sound exchange takes, so that only a
// driver that will never answer meets it.
const kDriverAnswer = 120000;

// Whether the promise settles within `ms`; a rejection is thrown.
async function settlesWithin(promise, ms) {
  let timer;
  const late = new Promise((resolve) => {
    timer = setTimeout(() => resolve(false), ms);
  });
  try {
    return await Promise.race([promise.then(() => true), late]);
  } finally {
    clearTimeout(timer);
  }
}
