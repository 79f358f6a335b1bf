// The form answers before its core has arrived: drawn and wired from the
// core's answers the build wrote into the page, which are held here against
// what the loaded core answers. While the server holds the WebAssembly
// back, Tab and typing work and the start "0" is selected whole; a click of
// "Calculer" or an edit too long waits for the core and then shows the
// core's box, nothing typed lost; a core that never comes takes the form
// away and the page says why.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

const kNotice =
  "Le programme n'a pas pu démarrer dans ce navigateur : aucun calcul n'est possible. " +
  'Rechargez la page ; si cela ne suffit pas, utilisez un navigateur à jour.';

// The answers the page was built with.
const builtAnswers = (page) =>
  page.evaluate(() => JSON.parse(document.getElementById('coreAnswers').textContent));

test("the answers written into the page are the loaded core's", async (t) => {
  const { page } = await shared.openForm(t);
  const built = await builtAnswers(page);
  const core = await h.askCore(page, (core) => {
    const form1 = core.form1();
    const fields = form1.controls.filter((control) => control.kind === 'field');
    return {
      // What the script wires the controls by; the layout is the markup's.
      form1: {
        fontFamily: form1.fontFamily,
        tabCycle: form1.tabCycle,
        controls: form1.controls.map((control) => ({
          name: control.name, kind: control.kind, field: control.field, role: control.role,
        })),
      },
      Field: core.Field,
      fieldLengthLimit: core.fieldLengthLimit,
      fields: Object.fromEntries(fields.map((control) => [control.field, {
        accessibleDescription: core.accessibleDescription(core.Field[control.field]),
        startText: control.text,
        startTextSelectsWhole: core.selectsWholeOnFocus(control.text),
      }])),
    };
  });
  for (const part of ['form1', 'Field', 'fieldLengthLimit', 'fields']) {
    await t.test(part, () => assert.deepEqual(built[part], core[part]));
  }
  await t.test('nothing else', () => assert.deepEqual(Object.keys(built).sort(), Object.keys(core).sort()));
});

// A session on a server of its own that holds the core's WebAssembly back
// until `release(answer)`, the form ready before it comes.
async function openWithoutCore(t) {
  const held = h.holdBack((pathname) => pathname.endsWith('.wasm'));
  const site = await h.startSite(h.siteFolder(), { override: held.override });
  t.after(async () => {
    held.release();
    await site.stop();
  });
  const session = await h.newSession(t, shared.browser);
  await session.page.goto(site.url);
  await h.waitForForm(session.page);
  const wasmAsked = () => site.requests.filter((request) => request.url.endsWith('.wasm')).length;
  assert.ok(wasmAsked() > 0, 'the page asked for its core');
  return { ...session, origin: site.origin, release: held.release };
}

test('before the core has arrived, Tab and typing work', async (t) => {
  const { page, release, pageErrors } = await openWithoutCore(t);
  assert.equal(await h.focusedId(page), 'Command1');
  const stops = [];
  for (const text of ['500', '20', '10', null, '50', null]) {
    await page.keyboard.press('Tab');
    stops.push(await h.focusAndSelection(page));
    if (text !== null) await page.keyboard.type(text);
  }
  assert.deepEqual(stops, [
    { id: 'txtDosage', whole: true },
    { id: 'txtPoso', whole: true },
    { id: 'txtVolume', whole: true },
    { id: 'Command2', whole: false },
    { id: 'txtVS', whole: true },
    { id: 'Command1', whole: false },
  ]);
  assert.deepEqual(await h.fieldTexts(page), h.kWorkedExample);
  await page.keyboard.press('Space');
  await h.settle(page);
  assert.equal(await h.openBox(page), null, 'a box before the core has arrived');
  release();
  const box = await h.waitForBox(page);
  const expected = await h.coreBox(page);
  assert.deepEqual({ id: box.id, lines: box.lines }, { id: 'resultBox', lines: h.linesOf(expected) });
  assert.deepEqual(pageErrors, []);
});

// The start text is selected whole on focus before the core can say so,
// as the core said when the page was built; no other text is.
const kFocusedTexts = [
  { text: '0', whole: true },
  { text: '12', whole: false },
  { text: '05', whole: false },
  { text: ' 0', whole: false },
];

test('before the core has arrived, only the start text is selected on focus', async (t) => {
  for (const row of kFocusedTexts) {
    await t.test(JSON.stringify(row.text), async (t) => {
      const { page } = await openWithoutCore(t);
      await h.setFields(page, { dose: row.text });
      await page.keyboard.press('Tab');
      assert.deepEqual(await h.focusAndSelection(page), { id: 'txtDosage', whole: row.whole });
    });
  }
});

// A click of "Calculer" before the core has arrived shows, once it has, the
// box the desktops show for the texts the fields held, which stay as typed.
const kClicks = [
  { name: 'the worked example', texts: h.kWorkedExample, box: 'resultBox' },
  { name: 'a dose that is no number', texts: { ...h.kWorkedExample, dose: '5OO' }, box: 'errorReport' },
  { name: 'an empty syringe volume', texts: { ...h.kWorkedExample, syringe_volume: '' }, box: 'errorReport' },
];

test('Calculer clicked before the core has arrived shows its box once it has', async (t) => {
  for (const row of kClicks) {
    await t.test(row.name, async (t) => {
      const { page, release, pageErrors } = await openWithoutCore(t);
      await h.typeFields(page, row.texts);
      await page.locator('#Command1').click();
      await h.settle(page);
      assert.equal(await h.openBox(page), null, 'a box before the core has arrived');
      release();
      const box = await h.waitForBox(page);
      const desktop = await h.desktopBox(page, row.texts);
      assert.deepEqual({ id: box.id, title: box.title, lines: box.lines },
                       { id: row.box, title: desktop.title, lines: desktop.text.split('\r\n') });
      assert.deepEqual(await h.fieldTexts(page), row.texts, 'nothing typed is lost or changed');
      await page.keyboard.press('Enter');
      await h.waitForNoBox(page);
      const back = row.box === 'resultBox' ? 'Command1' : h.kFieldIds[desktop.field];
      assert.equal(await h.focusedId(page), back);
      assert.deepEqual(pageErrors, []);
    });
  }
});

// The page's own record of the limit, which the first test holds against
// the core's.
const builtLimit = async (page) => (await builtAnswers(page)).fieldLengthLimit;

// Each way an edit beyond the limit reaches a field full up to it.
const kTooLong = [
  {
    name: 'a digit typed',
    edit: (page) => page.keyboard.type('5'),
    length: (limit) => limit + 1,
  },
  {
    name: 'a paste',
    edit: async (page, session) => {
      await h.allowClipboard(session, session.origin);
      await page.evaluate(() => navigator.clipboard.writeText('123'));
      await page.keyboard.press('Control+KeyV');
    },
    length: (limit) => limit + 3,
  },
];

test('an edit too long before the core has arrived is refused at once, its report shown once it has',
     async (t) => {
  for (const row of kTooLong) {
    await t.test(row.name, async (t) => {
      const session = await openWithoutCore(t);
      const { page, release, pageErrors } = session;
      const limit = await builtLimit(page);
      const full = '4'.repeat(limit);
      await h.setFields(page, { dose: full });
      await page.locator('#txtDosage').focus();
      await page.keyboard.press('End');
      await row.edit(page, session);
      await h.settle(page);
      assert.equal((await h.fieldTexts(page)).dose, full, 'the field keeps its text');
      assert.equal(await h.openBox(page), null, 'a box before the core has arrived');
      release();
      const box = await h.waitForBox(page);
      const expected = await h.askCore(page, (core, length) => core.boxForEdit(core.Field.dose, length),
                                       row.length(limit));
      assert.deepEqual({ id: box.id, title: box.title, lines: box.lines },
                       { id: 'errorReport', title: expected.title, lines: expected.text.split('\r\n') });
      await page.keyboard.press('Enter');
      await h.waitForNoBox(page);
      assert.deepEqual(await h.focusAndSelection(page), { id: 'txtDosage', whole: true });
      assert.equal((await h.fieldTexts(page)).dose, full);
      assert.deepEqual(pageErrors, []);
    });
  }
});

// An edit that fits is taken at once, the core or not.
test('an edit up to the limit before the core has arrived is taken', async (t) => {
  const { page } = await openWithoutCore(t);
  const limit = await builtLimit(page);
  await h.setFields(page, { dose: '4'.repeat(limit - 1) });
  await page.locator('#txtDosage').focus();
  await page.keyboard.press('End');
  await page.keyboard.type('5');
  await h.settle(page);
  assert.equal((await h.fieldTexts(page)).dose, `${'4'.repeat(limit - 1)}5`);
  assert.equal(await h.openBox(page), null);
});

// A core the server will not give, or gives broken, after the form has
// answered: the form goes, the notice says why, and the click that waited
// for the core shows nothing.
const kFailures = [
  { name: 'missing', answer: { status: 404 } },
  { name: 'not WebAssembly', answer: { body: 'pas de noyau\n' } },
];

test('a core that fails to arrive takes the form away and the page says why', async (t) => {
  for (const row of kFailures) {
    await t.test(row.name, async (t) => {
      const { page, release } = await openWithoutCore(t);
      await page.locator('#Command1').click();
      release(row.answer);
      await page.waitForFunction(() => !document.getElementById('startFailure').hidden, null, { timeout: 15000 });
      await h.settle(page);
      const notice = page.locator('#startFailure');
      assert.deepEqual({
        notice: (await notice.innerText()).replace(/\s+/g, ' ').trim(),
        formShown: await page.locator('#Form1').isVisible(),
        ready: await page.evaluate(() => document.documentElement.dataset.ready ?? null),
        box: await h.openBox(page),
      }, { notice: kNotice, formShown: false, ready: null, box: null });
    });
  }
});

// What waited for the core while it was on its way, once it arrives: the
// first box alone, as a box shown at once would have kept the nurse from
// anything else; none once she has stopped the form.
test('what waited for the core is done once it arrives, the first box alone', async (t) => {
  await t.test('Calculer clicked twice: one result box', async (t) => {
    const { page, release } = await openWithoutCore(t);
    await h.typeFields(page, h.kWorkedExample);
    await page.locator('#Command1').click();
    await page.locator('#Command1').click();
    release();
    const box = await h.waitForBox(page);
    const expected = await h.coreBox(page);
    assert.deepEqual({ boxes: box.openBoxes, lines: box.lines }, { boxes: ['resultBox'], lines: h.linesOf(expected) });
    await page.keyboard.press('Enter');
    await h.waitForNoBox(page);
    assert.equal(await h.openBox(page), null, 'a second box once the first is closed');
  });
  await t.test('an edit too long, then Calculer: the report alone', async (t) => {
    const { page, release } = await openWithoutCore(t);
    const limit = await builtLimit(page);
    await h.setFields(page, { ...h.kWorkedExample, dose: '4'.repeat(limit) });
    await page.locator('#txtDosage').focus();
    await page.keyboard.press('End');
    await page.keyboard.type('5');
    await page.locator('#Command1').click();
    release();
    const box = await h.waitForBox(page);
    assert.deepEqual(box.openBoxes, ['errorReport']);
    await page.keyboard.press('Enter');
    await h.waitForNoBox(page);
    assert.equal(await h.openBox(page), null, 'a second box once the first is closed');
  });
  await t.test('Calculer, then Arrêt: no box over the stopped form', async (t) => {
    const { page, release } = await openWithoutCore(t);
    await h.typeFields(page, h.kWorkedExample);
    await page.locator('#Command1').click();
    await page.locator('#Command2').click();
    release();
    // The page registers its service worker once its core has arrived.
    await h.serviceWorkerState(page);
    await h.settle(page);
    assert.deepEqual({ box: await h.openBox(page), stopped: await page.locator('#stoppedNotice').isVisible() },
                     { box: null, stopped: true });
  });
});
