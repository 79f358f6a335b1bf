// What every browser test of the web page shares: the site served from a
// folder on 127.0.0.1 by a server of our own that records each request and
// can be stopped to cut the network; the browser, in the engine
// SERINGUE_WEB_ENGINE names, always the system's own (never downloaded):
// Chromium driven by playwright-core, Firefox ESR by puppeteer-core over
// WebDriver BiDi, WebKitGTK's MiniBrowser by selenium-webdriver through
// WebKitWebDriver (under an X server: scripts/under-xvfb.sh); one browser
// for the file (Firefox: one for each language and colour scheme it uses;
// WebKit: one driver for each language), and a fresh session (an empty
// profile; in WebKit a MiniBrowser of its own) for each test; and the
// page's own vocabulary (its fields, its boxes) so that each test reads as
// the nurse works the form.
//
// A test drives `page` with the part of Playwright's Page API that every
// engine's driver gives (engines.mjs): goto, reload, evaluate,
// waitForFunction, keyboard, mouse.click, locator(css) with click, focus,
// fill, pressSequentially, isVisible, innerText and boundingBox, screenshot,
// setViewportSize and viewportSize. Anything else is Chromium's alone, and a
// test that needs it says so where it is skipped.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, accessSync, constants as fsConstants, readdirSync, readFileSync } from 'node:fs';
import { readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { delimiter, extname, join, resolve, sep } from 'node:path';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { FirefoxBrowsers, WebKitDrivers } from './engines.mjs';

export const testsFolder = fileURLToPath(new URL('.', import.meta.url));

// The browser engine the tests run in: chromium, firefox or webkit, from
// SERINGUE_WEB_ENGINE. A check that only one engine can make is skipped in
// the others, and says so.
export const engine = process.env.SERINGUE_WEB_ENGINE ?? 'chromium';
const kDrivers = { chromium: 'playwright-core', firefox: 'puppeteer-core', webkit: 'selenium-webdriver' };
if (!(engine in kDrivers)) {
  throw new Error(`SERINGUE_WEB_ENGINE=${engine}: the engines are ${Object.keys(kDrivers).join(', ')}`);
}

// A test that cannot run fails, and says why.
if (!existsSync(join(testsFolder, 'node_modules', kDrivers[engine], 'package.json'))) {
  throw new Error(
    `${join(testsFolder, 'node_modules')} is missing or incomplete: ` +
      'install the test tools with `PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web`',
  );
}

export const axeScript = join(testsFolder, 'node_modules', 'axe-core', 'axe.min.js');

// The site folder, checked before anything is served from it.
export function siteFolder() {
  const folder = process.env.SERINGUE_WEB_SITE;
  if (!folder) {
    throw new Error(
      'SERINGUE_WEB_SITE is not set: it names the folder of the built web page ' +
        '(index.html and the files beside it)',
    );
  }
  const index = join(folder, 'index.html');
  if (!existsSync(index)) {
    throw new Error(`SERINGUE_WEB_SITE=${folder} holds no index.html: build the web page first`);
  }
  return resolve(folder);
}

const escapeForRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The name a file of the site goes by in the folder `root`: those that
// change with a release carry their digest (seringue.css is served as
// seringue.<digest>.css), the others keep the name they are written with.
export function siteName(plain, root = siteFolder()) {
  if (existsSync(join(root, plain))) return plain;
  const dot = plain.lastIndexOf('.');
  const named = new RegExp(
    `^${escapeForRegExp(plain.slice(0, dot))}\\.[0-9a-f]{16}${escapeForRegExp(plain.slice(dot))}$`,
  );
  const found = readdirSync(root).filter((name) => named.test(name));
  if (found.length !== 1) throw new Error(`${root} holds ${found.length} files for ${plain}: ${found.join(', ')}`);
  return found[0];
}

const kMimeTypes = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.json', 'application/json'],
  ['.wasm', 'application/wasm'],
  ['.webmanifest', 'application/manifest+json'],
  ['.png', 'image/png'],
  ['.svg', 'image/svg+xml'],
  ['.ico', 'image/vnd.microsoft.icon'],
  ['.bmp', 'image/bmp'],
  ['.gif', 'image/gif'],
  ['.jpg', 'image/jpeg'],
  ['.jpeg', 'image/jpeg'],
  ['.webp', 'image/webp'],
  ['.woff2', 'font/woff2'],
  ['.woff', 'font/woff'],
  ['.txt', 'text/plain; charset=utf-8'],
]);

// The tag a web server gives a file (ETag), by which a browser asks whether
// its copy is still current: here its digest.
export function entityTag(body) {
  return `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
}

export function mimeTypeOf(path) {
  return kMimeTypes.get(extname(path).toLowerCase()) ?? 'application/octet-stream';
}

// The file a request path names inside the site folder, or null: no path
// leaves the folder, by "..", by an encoded separator or by a symbolic link,
// and a folder is never listed (its index.html is served, if it has one).
export async function fileForPath(root, pathname) {
  let decoded;
  try {
    decoded = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (decoded.includes('\0') || decoded.includes('\\')) return null;
  // Compared with an absolute folder: a relative one would refuse every path.
  const folder = resolve(root);
  const wanted = resolve(folder, `.${decoded.startsWith('/') ? decoded : `/${decoded}`}`);
  if (wanted !== folder && !wanted.startsWith(folder + sep)) return null;
  let file = wanted;
  try {
    if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
    const real = await realpath(file);
    const realRoot = await realpath(root);
    if (!real.startsWith(realRoot + sep)) return null;
    if (!(await stat(real)).isFile()) return null;
    return real;
  } catch {
    return null;
  }
}

// What the server answers for a path: the file, or what `override(pathname)`
// gives in its place, { status, type, body }, each optional. A body stands
// for the file (served with the path's type unless `type` says otherwise); a
// status without a body answers no file at all; a type alone serves the file
// as that type. Nothing (undefined) serves the file as it is. A promise of
// these holds the answer back until it is settled (see holdBack).
async function answerFor(root, pathname, override) {
  const given = (await override?.(pathname)) ?? {};
  if (given.body !== undefined) {
    return { status: given.status ?? 200, type: given.type ?? mimeTypeOf(pathname), body: given.body };
  }
  const file = given.status === undefined ? await fileForPath(root, pathname) : null;
  if (file === null) {
    return { status: given.status ?? 404, type: 'text/plain; charset=utf-8', body: 'not found\n' };
  }
  return { status: 200, type: given.type ?? mimeTypeOf(file), body: await readFile(file) };
}

// Serves the site on 127.0.0.1 at a free port. `requests` lists every request
// the server received, in order: { method, url, status }. `override` (see
// answerFor) serves a path otherwise than the folder holds it: missing, of
// another type, or another text. Each file has a tag, its digest, as a web
// server gives one: a browser that asks whether its copy is still current
// gets 304 and no body if it is.
export async function startSite(root = siteFolder(), { override = null } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const seen = { method: request.method, url: request.url, status: null };
    requests.push(seen);
    response.setHeader('X-Content-Type-Options', 'nosniff');
    response.setHeader('Cache-Control', 'no-cache');
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let pathname;
    try {
      pathname = new URL(request.url, 'http://127.0.0.1').pathname;
    } catch {
      response.writeHead(400).end();
      return;
    }
    const { status, type, body } = await answerFor(root, pathname, override);
    const tagged = status === 200 ? { ETag: entityTag(body) } : {};
    if (tagged.ETag !== undefined && request.headers['if-none-match'] === tagged.ETag) {
      seen.status = 304;
      response.writeHead(304, tagged).end();
      return;
    }
    seen.status = status;
    response.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(body), ...tagged });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((resolveListen, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolveListen);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  let stopped = false;
  return {
    root,
    origin,
    url: `${origin}/`,
    requests,
    // Cuts the network: the port refuses every connection from now on.
    async stop() {
      if (stopped) return;
      stopped = true;
      const closed = new Promise((resolveClose) => server.close(resolveClose));
      server.closeAllConnections();
      await closed;
    },
  };
}

// An override for startSite that holds back the answer for each path
// `holds(pathname)` picks, as a slow network would, until `release(answer)`
// gives it `answer` (see answerFor: nothing serves the file as it is).
export function holdBack(holds) {
  let release;
  const released = new Promise((resolveRelease) => {
    release = resolveRelease;
  });
  return { override: (pathname) => (holds(pathname) ? released : undefined), release };
}

// A program of the system: the variable's value, else the first of the
// names found on PATH or as an absolute path.
function systemProgram(variable, names, what) {
  if (process.env[variable]) return process.env[variable];
  for (const name of names) {
    const candidates = name.startsWith('/')
      ? [name]
      : (process.env.PATH ?? '').split(delimiter).filter(Boolean).map((folder) => join(folder, name));
    for (const candidate of candidates) {
      try {
        accessSync(candidate, fsConstants.X_OK);
        return candidate;
      } catch {
        // not there
      }
    }
  }
  throw new Error(`no ${what}: set ${variable} or install it (${names.join(', ')})`);
}

// The system's Chromium: SERINGUE_CHROMIUM, else `chromium` on PATH.
export function chromiumPath() {
  return systemProgram('SERINGUE_CHROMIUM', ['chromium'], 'Chromium (Debian package chromium)');
}

// Nothing of the browser's own reaches out: no update, sync or field trial
// fetches, and no QUIC that would bypass what the server records.
export const kChromiumArgs = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--disable-gpu',
];

// The browser of the engine the tests run in: Playwright's Browser for
// Chromium; for Firefox and WebKit, a launcher of one browser (or driver)
// for each language and colour scheme, started when first asked for.
export async function launchBrowser() {
  if (engine === 'firefox') {
    const { default: puppeteer } = await import('puppeteer-core');
    const firefox = systemProgram(
      'SERINGUE_FIREFOX',
      ['/usr/lib/firefox-esr/firefox-esr'],
      'Firefox ESR (Debian package firefox-esr)',
    );
    return new FirefoxBrowsers(puppeteer, firefox);
  }
  if (engine === 'webkit') {
    if (!process.env.DISPLAY) throw new Error('no DISPLAY: WebKitGTK runs under an X server (scripts/under-xvfb.sh)');
    const selenium = await import('selenium-webdriver');
    const remote = await import('selenium-webdriver/remote/index.js');
    const portprober = await import('selenium-webdriver/net/portprober.js');
    return new WebKitDrivers(
      { ...selenium, remote, portprober },
      {
        driverPath: systemProgram('SERINGUE_WEBKIT_DRIVER', ['WebKitWebDriver'], 'WebKitWebDriver (Debian package webkit2gtk-driver)'),
        browserPath: systemProgram(
          'SERINGUE_MINIBROWSER',
          ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'],
          'MiniBrowser (Debian package webkit2gtk-driver)',
        ),
      },
    );
  }
  const { chromium } = await import('playwright-core');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: kChromiumArgs });
}

// A fresh session (an empty profile) in the browser language `locale` and
// the colour scheme `colorScheme`, closed when the test `t` ends.
// `browserRequests` lists every URL the browser asks for, from the page or
// its service worker, as far as the engine tells: Firefox tells only the
// page's own, WebKit's WebDriver none (null: read the server's record).
// Uncaught page errors land in `pageErrors` (WebKit: those after the page
// loaded). `newPage()` opens a second page of the same profile (a tab; in
// WebKit a window, as its tabs stay hidden). `cookies()` gives the
// profile's cookies. `bypassCSP`
// lets Chromium put a script of the test's own into the page past its
// Content Security Policy; addAxe does it in every engine. `context` is
// Playwright's, in Chromium only.
export async function newSession(
  t,
  browser,
  { locale = 'fr-FR', viewport = { width: 1024, height: 768 }, colorScheme = 'light', bypassCSP = false } = {},
) {
  if (engine !== 'chromium') return browser.newSession(t, { locale, viewport, colorScheme });
  const context = await browser.newContext({ locale, viewport, colorScheme, bypassCSP, serviceWorkers: 'allow' });
  t.after(() => context.close());
  const browserRequests = [];
  const pageErrors = [];
  context.on('request', (request) => browserRequests.push(request.url()));
  context.on('page', (page) => page.on('pageerror', (error) => pageErrors.push(String(error))));
  const page = await context.newPage();
  return {
    context,
    page,
    browserRequests,
    pageErrors,
    newPage: () => context.newPage(),
    cookies: () => context.cookies(),
  };
}

// MiniBrowser's toolbar keeps its window, and so the page, 447 px wide at
// the least (as measured under Xvfb with GTK's default theme).
const kNarrowestPage = { webkit: 447 };

// Why the engine cannot show a page of that size, or false when it can: a
// test of a narrower screen is skipped with that reason.
export function viewportNotShown({ width }) {
  const narrowest = kNarrowestPage[engine] ?? 0;
  return width < narrowest && `${engine} shows no page narrower than ${narrowest} px`;
}

// axe-core put into the page, as a script of the page's own: in Chromium
// through a session opened with bypassCSP, elsewhere by the driver, whose
// scripts the page's CSP does not hold.
export async function addAxe(page) {
  if (engine === 'chromium') await page.addScriptTag({ path: axeScript });
  else await page.addScript(await readFile(axeScript, 'utf8'));
}

// The clipboard open to the page's script, as a nurse's paste and copy
// reach it: Chromium grants the permission to the session; Firefox opens it
// in its prefs (engines.mjs).
export async function allowClipboard(session, origin) {
  if (engine === 'chromium') {
    await session.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  }
}

// Waits for the page to say the form is ready: the core loaded, the form
// drawn, "Calculer" focused.
export async function waitForForm(page, timeout = 15000) {
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true', null, { timeout });
}

// A fresh session with the form loaded and ready.
export async function openForm(t, browser, site, options = {}) {
  const session = await newSession(t, browser, options);
  await session.page.goto(site.url);
  await waitForForm(session.page);
  return session;
}

// For the test file that calls it: one server of the site and one browser,
// started before its first test and stopped after its last, and a fresh
// session on the form for each test.
export function sharedSiteAndBrowser() {
  const shared = {
    site: null,
    browser: null,
    openForm: (t, options = {}) => openForm(t, shared.browser, shared.site, options),
  };
  before(async () => {
    shared.site = await startSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.stop();
  });
  return shared;
}

// The four fields, named by the quantity each holds, as the core names them.
export const kFieldIds = {
  dose: 'txtDosage',
  ampoule_volume: 'txtVolume',
  hourly_dose: 'txtPoso',
  syringe_volume: 'txtVS',
};
export const kFieldNames = Object.keys(kFieldIds);

// The cases of "Calculer" the core's tests read too: each row's four field
// texts, the box each browser language gives, and for some what the
// calculation gives under one language, written out.
export const kCalculerCases = JSON.parse(readFileSync(new URL('../calc/calculer_cases.json', import.meta.url), 'utf8'));

// The texts of a row of kCalculerCases, by field.
export function caseTexts(row) {
  return Object.fromEntries(kFieldNames.map((name) => [name, row[name]]));
}

// The worked example: the four field texts.
export const kWorkedExample = caseTexts(kCalculerCases.find((row) => row.name === 'WorkedExample'));

// Puts each text in its field as a paste would, whatever its characters, and
// gives back the texts the fields then hold (a text field drops CR and LF).
export async function setFields(page, texts) {
  return page.evaluate(
    ({ ids, texts: wanted }) => {
      const held = {};
      for (const [name, id] of Object.entries(ids)) {
        const field = document.getElementById(id);
        if (name in wanted) {
          field.value = wanted[name];
          field.dispatchEvent(new Event('input', { bubbles: true }));
        }
        held[name] = field.value;
      }
      return held;
    },
    { ids: kFieldIds, texts },
  );
}

// Types each text into its field with the keyboard, after clearing it.
export async function typeFields(page, texts) {
  for (const [name, text] of Object.entries(texts)) {
    const field = page.locator(`#${kFieldIds[name]}`);
    await field.fill('');
    await field.pressSequentially(text);
  }
}

export async function fieldTexts(page) {
  return page.evaluate(
    (ids) => Object.fromEntries(Object.entries(ids).map(([name, id]) => [name, document.getElementById(id).value])),
    kFieldIds,
  );
}

export async function focusedId(page) {
  return page.evaluate(() => document.activeElement?.id ?? null);
}

// The box a click of "Calculer" opened: which one, its title, its lines as
// the DOM holds them and as they are drawn, its buttons and who has the
// focus. Null when no dialog is open.
export async function openBox(page) {
  return page.evaluate(() => {
    const open = [...document.querySelectorAll('dialog')].filter((dialog) => dialog.open);
    if (open.length === 0) return null;
    const box = open[0];
    const text = box.querySelector('#resultText, #errorText');
    const lines = text ? [...text.querySelectorAll(':scope > div.line')] : [];
    return {
      id: box.id,
      openBoxes: open.map((dialog) => dialog.id),
      modal: box.matches(':modal'),
      title: box.querySelector('.box-title')?.textContent ?? null,
      textId: text?.id ?? null,
      lines: lines.map((line) => line.textContent),
      drawnLines: lines.map((line) => line.innerText),
      linesOutsideDivs: text ? text.childElementCount - lines.length : null,
      buttons: [...box.querySelectorAll('button')].map((button) => ({ id: button.id, text: button.textContent.trim() })),
      focused: document.activeElement?.id ?? null,
    };
  });
}

// Waits for a box to be open and gives it.
export async function waitForBox(page, timeout = 5000) {
  await page.waitForFunction(() => [...document.querySelectorAll('dialog')].some((dialog) => dialog.open), null, {
    timeout,
  });
  return openBox(page);
}

// Clicks "Calculer" and gives the box it opened.
export async function calculer(page) {
  await page.locator('#Command1').click();
  return waitForBox(page);
}

// Waits for every box to be closed and the page to have handled the
// closing: a dialog's close event, on which the page moves the focus, comes
// a task after the dialog is shut.
export async function waitForNoBox(page, timeout = 5000) {
  await page.waitForFunction(() => ![...document.querySelectorAll('dialog')].some((dialog) => dialog.open), null, {
    timeout,
  });
  await settle(page);
}

// The separators the page's browser language gives, as Intl spells them.
export async function pageSeparators(page) {
  return page.evaluate(() => {
    const parts = new Intl.NumberFormat(navigator.language).formatToParts(1234567.5);
    return {
      decimal: parts.find((part) => part.type === 'decimal')?.value ?? '',
      grouping: parts.find((part) => part.type === 'group')?.value ?? '',
    };
  });
}

// The page's service worker once active, and the one that controls the
// page (null if none yet); fails rather than wait for ever when the page
// registered none.
export async function serviceWorkerState(page, timeout = 10000) {
  return page.evaluate(async (ms) => {
    if (!('serviceWorker' in navigator)) throw new Error('no navigator.serviceWorker');
    const ready = await Promise.race([
      navigator.serviceWorker.ready,
      new Promise((_, reject) => setTimeout(() => reject(new Error(`no active service worker after ${ms} ms`)), ms)),
    ]);
    return {
      script: ready.active?.scriptURL ?? null,
      controller: navigator.serviceWorker.controller?.scriptURL ?? null,
    };
  }, timeout);
}

// A few milliseconds for anything a key or click set off to show.
export async function settle(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50))));
}

function nativeTool() {
  const tool = process.env.SERINGUE_CALCULER_CASES;
  if (!tool) throw new Error('SERINGUE_CALCULER_CASES is not set: it names the calculer_cases program');
  if (!existsSync(tool)) throw new Error(`SERINGUE_CALCULER_CASES=${tool} does not exist: build calculer_cases`);
  return tool;
}

const hex = (text) => Buffer.from(text, 'utf8').toString('hex');
const unhex = (digits) => Buffer.from(digits, 'hex');

// What the desktops show for each case, from the native core (the
// calculer_cases program): [{ kind, title, text, field }], the title and text
// as bytes, the field to correct as kFieldIds names fields ('' after a
// result).
export function desktopBoxes(separators, cases) {
  const input = cases
    .map((texts) =>
      [separators.decimal, separators.grouping, texts.dose, texts.ampoule_volume, texts.hourly_dose, texts.syringe_volume]
        .map(hex)
        .join('\t'),
    )
    .join('\n');
  const output = execFileSync(nativeTool(), { input: `${input}\n` }).toString('latin1');
  const lines = output.split('\n');
  assert.equal(lines.pop(), '', 'the tool ends its last line');
  assert.equal(lines.length, cases.length, 'one answer a case');
  return lines.map((line) => {
    const [kind, title, text, field, extra] = line.split('\t');
    assert.equal(extra, undefined, line);
    return { kind, title: unhex(title), text: unhex(text), field };
  });
}

// The native core's box for one set of field texts, its title and text as
// strings, under the separators the page's browser language gives.
export async function desktopBox(page, texts) {
  const [box] = desktopBoxes(await pageSeparators(page), [texts]);
  return { ...box, title: box.title.toString('utf8'), text: box.text.toString('utf8') };
}

// Runs `question(core, arg)` in the page on a core of its own, loaded from
// the site as the page loads its own, and gives back what it returns: what
// the page's core answers, for a test to hold the page against.
export async function askCore(page, question, arg = null) {
  return page.evaluate(`(async () => {
    const { default: load } = await import(new URL(${JSON.stringify(siteName('seringue-core.js'))}, document.baseURI).href);
    const core = await load();
    return (${question.toString()})(core, ${JSON.stringify(arg)});
  })()`);
}

// The box the page's core gives for what the fields hold now, under the
// separators of the page's browser language: { kind, title, text,
// fieldToCorrect }, what the page must show for a click of "Calculer".
export async function coreBox(page) {
  const question = { texts: await fieldTexts(page), separators: await pageSeparators(page) };
  return askCore(
    page,
    (core, { texts, separators }) =>
      core.calculer(
        texts.dose,
        texts.ampoule_volume,
        texts.hourly_dose,
        texts.syringe_volume,
        separators.decimal,
        separators.grouping,
      ),
    question,
  );
}

// A box's lines, as the core joins them with CR LF.
export function linesOf(box) {
  return box.text.split('\r\n');
}

// Where the focus is and whether the focused field's text is selected whole.
export async function focusAndSelection(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    const whole =
      focused instanceof HTMLInputElement &&
      focused.selectionStart === 0 &&
      focused.selectionEnd === focused.value.length;
    return { id: focused?.id ?? null, whole };
  });
}
