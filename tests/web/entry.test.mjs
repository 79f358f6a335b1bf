// What the nurse types, kept safe: the start "0" selected whole whenever its
// field takes the focus, so that a first digit replaces it; after a report,
// the focus on the field it names, its text selected; and an edit that would
// make a field longer than the core takes refused whole, the field as it
// was, the core's report shown at once, whatever its size.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

// Points of the page around the first character of the field: just inside
// its left edge, on the glyph's left and right halves, well right of it.
async function pointsAroundFirstGlyph(page, id) {
  return page.evaluate((fieldId) => {
    const field = document.getElementById(fieldId);
    const style = getComputedStyle(field);
    const context = document.createElement('canvas').getContext('2d');
    context.font = style.font;
    const glyph = context.measureText(field.value[0]).width;
    const box = field.getBoundingClientRect();
    const start = box.left + field.clientLeft + parseFloat(style.paddingLeft);
    const y = box.top + box.height / 2;
    return {
      'just inside the left edge': { x: box.left + field.clientLeft + 0.5, y },
      "on the glyph's left half": { x: start + glyph * 0.25, y },
      "on the glyph's right half": { x: start + glyph * 0.75, y },
      'well right of the glyph': { x: start + glyph + 12, y },
    };
  }, id);
}

test('the core selects the start text whole, and no other', async (t) => {
  const { page } = await shared.openForm(t);
  const answers = await h.askCore(page, (core) =>
    ['0', '12', '05', ''].map((text) => core.selectsWholeOnFocus(text)),
  );
  assert.deepEqual(answers, [true, false, false, false]);
});

test('a click anywhere in a field holding the start 0 selects it whole', async (t) => {
  const { page } = await shared.openForm(t);
  for (const [where, point] of Object.entries(await pointsAroundFirstGlyph(page, 'txtDosage'))) {
    await t.test(where, async (t) => {
      const { page } = await shared.openForm(t);
      await page.mouse.click(point.x, point.y);
      assert.deepEqual(await h.focusAndSelection(page), { id: 'txtDosage', whole: true });
      await page.keyboard.type('5');
      assert.equal((await h.fieldTexts(page)).dose, '5', 'the digit replaces the 0');
    });
  }
});

test('a click in a field holding another text puts the caret where it falls', async (t) => {
  const { page } = await shared.openForm(t);
  await h.setFields(page, { dose: '12' });
  const points = await pointsAroundFirstGlyph(page, 'txtDosage');
  await page.mouse.click(points['well right of the glyph'].x, points['well right of the glyph'].y);
  await page.keyboard.type('5');
  assert.equal((await h.fieldTexts(page)).dose, '125');
});

// Every other way a field holding the 0 takes the focus than a click in it.
const kFocusings = {
  'Tab from Calculer': async (page) => page.keyboard.press('Tab'),
  'Shift+Tab from the next field': async (page) => {
    await page.locator('#txtPoso').focus();
    await page.keyboard.press('Shift+Tab');
  },
  'a click on its caption': async (page) => page.locator('#Label4').click(),
  "a screen reader's focus (DOM.focus)": async (page) => {
    const cdp = await page.context().newCDPSession(page);
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#txtDosage' });
    await cdp.send('DOM.focus', { nodeId });
  },
};

// Ways of editing only the DevTools protocol has, in Chromium alone.
const kThroughCdp = h.engine !== 'chromium' && "only Chromium's DevTools protocol edits a field this way";

test('the start 0 is selected whole however its field takes the focus', async (t) => {
  for (const [how, focus] of Object.entries(kFocusings)) {
    await t.test(how, { skip: how.includes('DOM.focus') && kThroughCdp }, async (t) => {
      const { page } = await shared.openForm(t);
      await focus(page);
      assert.deepEqual(await h.focusAndSelection(page), { id: 'txtDosage', whole: true });
      await page.keyboard.type('7');
      assert.equal((await h.fieldTexts(page)).dose, '7');
    });
  }
});

// A report of each kind, and the field the core says it names: the focus
// goes there once the report is closed, its text selected, so that the next
// key typed replaces it.
const kReports = [
  {
    name: 'a text that is not a number',
    fields: { dose: '500', ampoule_volume: '10', hourly_dose: '20', syringe_volume: 'abc' },
  },
  {
    name: 'a division by a dose of 0',
    fields: { dose: '0', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
  },
  { name: 'the start-up zeros', fields: {} },
  {
    name: 'ampoules that do not fit in the syringe',
    fields: { dose: '500', ampoule_volume: '60', hourly_dose: '20', syringe_volume: '50' },
  },
];

test('after a report the focus is on the field it names, its text selected', async (t) => {
  for (const row of kReports) {
    await t.test(row.name, async (t) => {
      const { page } = await shared.openForm(t);
      await h.setFields(page, row.fields);
      const held = await h.fieldTexts(page);
      const desktop = await h.desktopBox(page, held);
      assert.equal(desktop.kind, 'error', 'the core reports');
      assert.equal((await h.calculer(page)).id, 'errorReport');
      await page.keyboard.press('Enter');
      await h.waitForNoBox(page);
      assert.deepEqual(await h.focusAndSelection(page), { id: h.kFieldIds[desktop.field], whole: true });
      assert.deepEqual(await h.fieldTexts(page), held, 'nothing typed is lost');
      await page.keyboard.type('7');
      assert.equal((await h.fieldTexts(page))[desktop.field], '7', 'the next key replaces the text');
    });
  }
  await t.test('an edit too long', async (t) => {
    const session = await shared.openForm(t);
    const { page } = session;
    await h.allowClipboard(session, shared.site.origin);
    const limit = await h.askCore(page, (core) => core.fieldLengthLimit);
    await h.setFields(page, { hourly_dose: '20' });
    await page.locator('#txtPoso').focus();
    await page.keyboard.press('End');
    // Pasted where no driver but Chromium's inserts text as an input method.
    if (h.engine === 'chromium') await insertText(page, '1'.repeat(limit));
    else await pasteText(page, '1'.repeat(limit));
    const expected = await h.askCore(page, (core, length) => core.boxForEdit(core.Field.hourlyDose, length), limit + 2);
    assert.equal(expected.fieldToCorrect, 'hourlyDose');
    const box = await h.waitForBox(page);
    assert.equal(box.id, 'errorReport');
    assert.deepEqual(box.lines, expected.text.split('\r\n'));
    await page.keyboard.press('Enter');
    await h.waitForNoBox(page);
    assert.deepEqual(await h.focusAndSelection(page), { id: 'txtPoso', whole: true });
    assert.equal((await h.fieldTexts(page)).hourly_dose, '20');
  });
});

// Text put into the focused field as the keyboard or an input method would.
async function insertText(page, text) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.insertText', { text });
  await cdp.detach();
}

async function pasteText(page, text) {
  await page.evaluate((wanted) => navigator.clipboard.writeText(wanted), text);
  await page.keyboard.press('Control+KeyV');
}

// A real drop of text on the field, as from another program.
async function dropText(page, text) {
  const box = await page.locator('#txtDosage').boundingBox();
  const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const data = { items: [{ mimeType: 'text/plain', data: text }], dragOperationsMask: 1 };
  const cdp = await page.context().newCDPSession(page);
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await cdp.send('Input.dispatchDragEvent', { type, ...at, data });
  }
  await cdp.detach();
}

// Each way a long text arrives, made ready first (the clipboard filled)
// so that only the edit itself is timed.
const kWays = {
  'pasted (Ctrl+V)': async (page, text) => {
    await page.evaluate((wanted) => navigator.clipboard.writeText(wanted), text);
    return () => page.keyboard.press('Control+KeyV');
  },
  'inserted (Input.insertText)': async (page, text) => () => insertText(page, text),
  dropped: async (page, text) => () => dropText(page, text),
};

// A field's text is refused whole past the limit, however large: the field
// keeps its "0", the core's report for that length is shown, and nothing of
// the text reaches the field. How long the report takes is told, not held
// to a bound: a loaded machine must not fail a sound page.
const kLongTexts = [
  { name: '1 MB', way: 'pasted (Ctrl+V)', text: () => '5'.repeat(1 << 20), length: 1 << 20 },
  { name: '10 MB', way: 'pasted (Ctrl+V)', text: () => '5'.repeat(10 << 20), length: 10 << 20 },
  { name: '10 MB', way: 'inserted (Input.insertText)', text: () => '5'.repeat(10 << 20), length: 10 << 20 },
  // Each line break but the last held as a space.
  {
    name: '10 MB of line breaks then a digit',
    way: 'pasted (Ctrl+V)',
    text: () => `${'\n'.repeat(10 << 20)}5`,
    length: (10 << 20) + 1,
  },
  // A drop inserts where it falls, beside the 0.
  { name: '1 MB', way: 'dropped', text: () => '5'.repeat(1 << 20), length: (1 << 20) + 1 },
];

test('a text longer than a field takes is refused whole', async (t) => {
  for (const row of kLongTexts) {
    const cdpOnly = (row.way.includes('insertText') || row.way === 'dropped') && kThroughCdp;
    await t.test(`${row.name} ${row.way}`, { skip: cdpOnly }, async (t) => {
      const session = await shared.openForm(t);
      const { page } = session;
      await h.allowClipboard(session, shared.site.origin);
      const expected = await h.askCore(page, (core, length) => core.boxForEdit(core.Field.dose, length), row.length);
      assert.ok(expected, 'the core refuses that length');
      await page.locator('#txtDosage').focus();
      const edit = await kWays[row.way](page, row.text());
      const started = Date.now();
      await edit();
      const box = await h.waitForBox(page);
      const elapsed = Date.now() - started;
      assert.equal(box.id, 'errorReport');
      assert.equal(box.title, expected.title);
      assert.deepEqual(box.lines, expected.text.split('\r\n'));
      assert.equal((await h.fieldTexts(page)).dose, '0', 'the field keeps its text');
      t.diagnostic(`report shown after ${elapsed} ms`);
    });
  }
});

// At the limit itself: what fits is taken as it is, one code unit more is
// refused whole, and the report a key opened stays open when the key comes
// up.
const kAtTheLimit = [
  {
    name: 'a digit typed up to the limit is taken',
    held: (limit) => '4'.repeat(limit - 1),
    edit: (page) => page.keyboard.type('5'),
    after: (limit) => `${'4'.repeat(limit - 1)}5`,
  },
  {
    name: 'a digit typed past the limit is refused',
    held: (limit) => '4'.repeat(limit),
    edit: (page) => page.keyboard.type('5'),
  },
  {
    name: 'a space typed past the limit is refused',
    held: (limit) => '4'.repeat(limit),
    edit: (page) => page.keyboard.press('Space'),
  },
  {
    name: 'a paste over the whole selected text is taken',
    held: (limit) => '4'.repeat(limit),
    edit: async (page) => {
      await page.keyboard.press('Control+KeyA');
      await pasteText(page, '42');
    },
    after: () => '42',
  },
  {
    name: 'digits composed up to the limit are taken',
    held: (limit) => '4'.repeat(limit - 2),
    edit: (page) => composeText(page, '\uFF15\uFF16'),
    after: (limit) => `${'4'.repeat(limit - 2)}\uFF15\uFF16`,
  },
  {
    name: 'digits composed past the limit are refused once committed',
    held: (limit) => '4'.repeat(limit - 1),
    edit: (page) => composeText(page, '\uFF15\uFF16'),
  },
  {
    name: 'a paste whose CR LF the field holds as one space is taken',
    held: () => '',
    edit: async (page, limit) => pasteText(page, `${'4'.repeat(limit - 2)}\r\n4`),
    after: (limit) => `${'4'.repeat(limit - 2)} 4`,
  },
  {
    name: 'a paste whose last line break the field drops is taken',
    held: () => '',
    edit: async (page, limit) => pasteText(page, `${'4'.repeat(limit)}\r\n`),
    after: (limit) => '4'.repeat(limit),
  },
];

// An input method's text, composed then committed, as a Japanese keyboard
// gives full-width digits.
async function composeText(page, text) {
  const cdp = await page.context().newCDPSession(page);
  for (let end = 1; end <= text.length; ++end) {
    await cdp.send('Input.imeSetComposition', { text: text.slice(0, end), selectionStart: end, selectionEnd: end });
  }
  await cdp.send('Input.insertText', { text });
  await cdp.detach();
}

test('at the limit a field takes what fits and refuses the rest', async (t) => {
  for (const row of kAtTheLimit) {
    await t.test(row.name, { skip: row.name.includes('composed') && kThroughCdp }, async (t) => {
      const session = await shared.openForm(t);
      const { page } = session;
      await h.allowClipboard(session, shared.site.origin);
      const limit = await h.askCore(page, (core) => core.fieldLengthLimit);
      const before = row.held(limit);
      await h.setFields(page, { dose: before });
      await page.locator('#txtDosage').focus();
      await page.keyboard.press('End');
      await row.edit(page, limit);
      await h.settle(page);
      const dose = (await h.fieldTexts(page)).dose;
      if (row.after) {
        assert.equal(await h.openBox(page), null, 'no report');
        assert.equal(dose, row.after(limit));
      } else {
        assert.equal((await h.openBox(page))?.id, 'errorReport', 'the report is open');
        assert.equal(dose, before, 'the field keeps its text');
      }
    });
  }
});

test('Ctrl+C in the report for a text too long copies its text', async (t) => {
  const session = await shared.openForm(t);
  const { page } = session;
  await h.allowClipboard(session, shared.site.origin);
  const limit = await h.askCore(page, (core) => core.fieldLengthLimit);
  const expected = await h.askCore(page, (core, length) => core.boxForEdit(core.Field.dose, length), limit + 1);
  await page.locator('#txtDosage').focus();
  await pasteText(page, '5'.repeat(limit + 1));
  assert.equal((await h.waitForBox(page)).id, 'errorReport');
  await page.keyboard.press('Control+KeyC');
  await h.settle(page);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), expected.text.replaceAll('\r\n', '\n'));
  assert.equal((await h.openBox(page))?.id, 'errorReport', 'copying leaves the box open');
});
