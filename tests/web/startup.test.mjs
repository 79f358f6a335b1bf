// The page starts in any browser, or says it cannot: whatever file fails to
// load (a script or the stylesheet missing, served as the wrong type, in a
// syntax the browser lacks), the form is not shown and the notice says why,
// never a blank page nor a form that calculates nothing. And a browser whose
// language tag Intl refuses still starts, with its default number format.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

// A file of the site by its plain name: the release names it after its
// content (seringue.js becomes seringue.<digest>.js).
const sitePath = (plain) => `/${h.siteName(plain)}`;
const siteText = (plain) => readFile(join(h.siteFolder(), h.siteName(plain)), 'utf8');

// A syntax no browser has yet, as a browser too old for the page meets ours.
const kUnknownSyntax = '\nexport const next = 1 |> Math.abs(%);\n';
const asText = { type: 'text/plain; charset=utf-8' };

// Each row: the file refused and how the server answers for it.
const kRefusals = [
  { name: 'the module missing', path: sitePath('seringue.js'), answer: { status: 404 } },
  { name: 'the module served as text/plain', path: sitePath('seringue.js'), answer: asText },
  {
    name: 'the module in a syntax the browser lacks',
    path: sitePath('seringue.js'),
    answer: { body: (await siteText('seringue.js')) + kUnknownSyntax },
  },
  { name: "the core's loader missing", path: sitePath('seringue-core.js'), answer: { status: 404 } },
  { name: "the core's loader served as text/plain", path: sitePath('seringue-core.js'), answer: asText },
  {
    name: "the core's loader in a syntax the browser lacks",
    path: sitePath('seringue-core.js'),
    answer: { body: (await siteText('seringue-core.js')) + kUnknownSyntax },
  },
  { name: 'the stylesheet missing', path: sitePath('seringue.css'), answer: { status: 404 } },
  { name: 'the stylesheet served as text/plain', path: sitePath('seringue.css'), answer: asText },
];

// Once the page has loaded, or failed to, and the guard has looked: whether
// the notice and the form are shown, and what the notice says.
async function startState(page) {
  await page.waitForFunction(() => document.readyState === 'complete', null, { timeout: 15000 });
  await h.settle(page);
  const notice = page.locator('#startFailure');
  const noticeShown = await notice.isVisible();
  return {
    noticeShown,
    notice: noticeShown ? (await notice.innerText()).replace(/\s+/g, ' ').trim() : null,
    formShown: await page.locator('#Form1').isVisible(),
  };
}

async function openOn(t, override) {
  const site = await h.startSite(h.siteFolder(), { override });
  t.after(() => site.stop());
  const session = await h.newSession(t, shared.browser);
  await session.page.goto(site.url);
  return session;
}

test('whatever fails to load, the notice shows and the form does not', async (t) => {
  for (const row of kRefusals) {
    await t.test(row.name, async (t) => {
      const { page } = await openOn(t, (pathname) => (pathname === row.path ? row.answer : undefined));
      assert.deepEqual(await startState(page), {
        noticeShown: true,
        notice:
          "Le programme n'a pas pu démarrer dans ce navigateur : aucun calcul n'est possible. " +
          'Rechargez la page ; si cela ne suffit pas, utilisez un navigateur à jour.',
        formShown: false,
      });
    });
  }
  await t.test('nothing refused: the form and no notice', async (t) => {
    const { page } = await openOn(t, () => undefined);
    await h.waitForForm(page);
    assert.deepEqual(await startState(page), { noticeShown: false, notice: null, formShown: true });
  });
});

// WebKitGTK under LANG=C.UTF-8 says its language is "C", which Intl refuses.
// A script of the page's own origin, run before the module, makes the
// browser say so.
const kLanguageC =
  "Object.defineProperty(Navigator.prototype, 'language', { configurable: true, get: function () { return 'C'; } });\n" +
  "Object.defineProperty(Navigator.prototype, 'languages', { configurable: true, get: function () { return ['C']; } });\n";

async function indexSayingC() {
  const index = await siteText('index.html');
  const module = '<script type="module"';
  assert.ok(index.includes(module), 'index.html loads a module');
  return index.replace(module, `<script src="language-c.js"></script>\n${module}`);
}

test('a language tag Intl refuses: the form works with the default format', async (t) => {
  const index = await indexSayingC();
  const { page, pageErrors } = await openOn(t, (pathname) => {
    if (pathname === '/' || pathname === '/index.html') return { type: 'text/html; charset=utf-8', body: index };
    if (pathname === '/language-c.js') return { body: kLanguageC };
    return undefined;
  });
  const language = await page.evaluate(() => {
    let refused = null;
    try {
      new Intl.NumberFormat(navigator.language);
    } catch (error) {
      refused = error.name;
    }
    return { tag: navigator.language, tags: [...navigator.languages], refused };
  });
  assert.deepEqual(language, { tag: 'C', tags: ['C'], refused: 'RangeError' }, 'the browser says "C", which Intl refuses');
  await h.waitForForm(page);

  const separators = await page.evaluate(() => {
    const parts = new Intl.NumberFormat().formatToParts(1234567.5);
    const part = (type) => parts.find((p) => p.type === type)?.value ?? '';
    return { decimal: part('decimal'), grouping: part('group') };
  });
  t.diagnostic(`the default format's separators: ${JSON.stringify(separators)}`);
  const texts = { dose: '500', ampoule_volume: '10', hourly_dose: `2${separators.decimal}5`, syringe_volume: '50' };
  const [desktop] = h.desktopBoxes(separators, [texts]);
  assert.equal(desktop.kind, 'result', `the core calculates ${JSON.stringify(texts)} under these separators`);
  const expected = desktop.text.toString('utf8').split('\r\n');

  const calculate = async () => {
    await h.typeFields(page, texts);
    const box = await h.calculer(page);
    await page.locator(`#${box.id} button`).click();
    await h.waitForNoBox(page);
    return { id: box.id, lines: box.lines };
  };
  await t.test('on loading', async () => {
    assert.deepEqual(await calculate(), { id: 'resultBox', lines: expected });
  });
  await t.test('after the browser says its language changed', async () => {
    await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
    assert.deepEqual(await calculate(), { id: 'resultBox', lines: expected });
    assert.deepEqual(pageErrors, []);
  });
});
