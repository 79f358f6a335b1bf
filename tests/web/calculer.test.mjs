// "Calculer" on the web page: the result box and the error report, each
// with the title and lines the page's core gives for the fields (the core's
// own tests write those out), the separators the browser language brings,
// and the form as the nurse left it once a box is closed.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';
import { kWorkedExample } from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

const NBSP = '\u00A0';

// The box shown is the core's, whole: its title and every line.
function assertResultBox(box, expected) {
  assert.equal(expected.kind, 'result', expected.text);
  assert.ok(box, 'no box opened');
  assert.deepEqual(box.openBoxes, ['resultBox'], 'the one box open');
  assert.ok(box.modal, 'the result box is modal (showModal)');
  assert.equal(box.title, expected.title);
  assert.equal(box.textId, 'resultText');
  assert.deepEqual(box.lines, h.linesOf(expected));
  assert.equal(box.linesOutsideDivs, 0, 'every child of #resultText is a div.line');
  assert.deepEqual(box.buttons, [{ id: 'resultOk', text: 'OK' }]);
  assert.equal(box.focused, 'resultOk');
}

function assertErrorReport(box, expected) {
  assert.equal(expected.kind, 'error', expected.text);
  assert.ok(box, 'no box opened');
  assert.deepEqual(box.openBoxes, ['errorReport'], 'the one box open');
  assert.ok(box.modal, 'the error report is modal (showModal)');
  assert.equal(box.title, expected.title);
  assert.equal(box.textId, 'errorText');
  assert.deepEqual(box.lines, h.linesOf(expected));
  assert.equal(box.linesOutsideDivs, 0, 'every child of #errorText is a div.line');
  assert.deepEqual(box.buttons, [{ id: 'errorOk', text: 'OK' }]);
  assert.equal(box.focused, 'errorOk');
}

test('the worked example gives its five lines under either browser language', async (t) => {
  for (const locale of ['fr-FR', 'en-US']) {
    await t.test(locale, async (t) => {
      const { page, pageErrors } = await shared.openForm(t, { locale });
      await h.typeFields(page, kWorkedExample);
      assert.deepEqual(await h.fieldTexts(page), kWorkedExample);
      const expected = await h.coreBox(page);
      const box = await h.calculer(page);
      assertResultBox(box, expected);
      // Drawn as written: the two spaces after "=" stay two on screen.
      assert.deepEqual(box.drawnLines, h.linesOf(expected));
      assert.deepEqual(pageErrors, []);
    });
  }
});

test('Ctrl+C in the result box with nothing selected copies its five lines', async (t) => {
  const session = await shared.openForm(t, { locale: 'fr-FR' });
  const { page } = session;
  await h.allowClipboard(session, shared.site.origin);
  await h.typeFields(page, kWorkedExample);
  const expected = await h.coreBox(page);
  await h.calculer(page);
  await page.evaluate(() => navigator.clipboard.writeText('rien'));
  assert.equal(await page.evaluate(() => String(getSelection())), '');
  await page.keyboard.press('Control+KeyC');
  await h.settle(page);
  assert.equal(
    await page.evaluate(() => navigator.clipboard.readText()),
    h.linesOf(expected).join('\n'),
  );
  assert.equal((await h.openBox(page))?.id, 'resultBox', 'copying leaves the box open');
});

// A report copies as the result does: Ctrl+C with nothing selected puts its
// lines on the clipboard, one a line, as the core writes them.
const kCopiedReports = [
  { name: 'a text that is not a number', fields: { dose: '500', ampoule_volume: '10', hourly_dose: '20', syringe_volume: 'abc' } },
  {
    name: 'ampoules that do not fit in the syringe',
    fields: { dose: '500', ampoule_volume: '60', hourly_dose: '20', syringe_volume: '50' },
  },
];

// The report's text as the clipboard holds it, one line a line. WebKit puts
// a no-break space on the clipboard as a plain space, whatever the page
// gives it.
function copiedText(text) {
  const lines = text.replaceAll('\r\n', '\n');
  return h.engine === 'webkit' ? lines.replaceAll(NBSP, ' ') : lines;
}

test('Ctrl+C in the error report with nothing selected copies its lines', async (t) => {
  for (const row of kCopiedReports) {
    await t.test(row.name, async (t) => {
      const session = await shared.openForm(t, { locale: 'fr-FR' });
      const { page } = session;
      await h.allowClipboard(session, shared.site.origin);
      await h.typeFields(page, row.fields);
      const expected = await h.coreBox(page);
      assert.equal((await h.calculer(page)).id, 'errorReport');
      await page.evaluate(() => navigator.clipboard.writeText('rien'));
      assert.equal(await page.evaluate(() => String(getSelection())), '');
      await page.keyboard.press('Control+KeyC');
      await h.settle(page);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), copiedText(expected.text));
      assert.equal((await h.openBox(page))?.id, 'errorReport', 'copying leaves the box open');
    });
  }
});

// The decimal and grouping separators come from the browser language, never
// from the page: the same keys read differently under fr-FR and en-US.
const kSeparatorCases = [
  {
    name: 'fr-FR reads a comma as the decimal separator',
    locale: 'fr-FR',
    fields: { dose: '2,5', ampoule_volume: '10', hourly_dose: '0,5', syringe_volume: '50' },
    box: 'resultBox',
  },
  {
    name: 'en-US reads a period as the decimal separator',
    locale: 'en-US',
    fields: { dose: '2.5', ampoule_volume: '10', hourly_dose: '0.5', syringe_volume: '50' },
    box: 'resultBox',
  },
  {
    name: 'fr-FR refuses "2.5" and names the comma',
    locale: 'fr-FR',
    fields: { dose: '2.5', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
    box: 'errorReport',
  },
  {
    name: 'en-US refuses "2,5" and names the period',
    locale: 'en-US',
    fields: { dose: '2,5', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
    box: 'errorReport',
  },
  {
    name: 'en-US never reads "0,125" as 125',
    locale: 'en-US',
    fields: { dose: '0,125', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
    box: 'errorReport',
  },
  {
    name: 'fr-FR reads a typed space as the grouping separator',
    locale: 'fr-FR',
    fields: { dose: '1 250', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
    box: 'resultBox',
  },
  {
    name: 'en-US never reads "1,250" as 1250: both readings are written out',
    locale: 'en-US',
    fields: { dose: '1,250', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
    box: 'errorReport',
  },
];

test('the browser language decides the separators', async (t) => {
  await t.test('each browser language gives its separators', async (t) => {
    for (const [locale, separators] of [
      ['fr-FR', { decimal: ',', grouping: '\u202F' }],
      ['en-US', { decimal: '.', grouping: ',' }],
    ]) {
      const { page } = await shared.openForm(t, { locale });
      assert.equal(await page.evaluate(() => navigator.language), locale);
      assert.deepEqual(await h.pageSeparators(page), separators, locale);
    }
  });
  for (const row of kSeparatorCases) {
    await t.test(row.name, async (t) => {
      const { page } = await shared.openForm(t, { locale: row.locale });
      await h.typeFields(page, row.fields);
      const expected = await h.coreBox(page);
      const box = await h.calculer(page);
      if (row.box === 'resultBox') {
        assertResultBox(box, expected);
      } else {
        assertErrorReport(box, expected);
      }
    });
  }
});

// Each kind of error the calculation stops on, and the field the report
// names (the first that failed, in the order the calculation reads them:
// syringe volume, ampoule volume, hourly dose, dose).
const kErrorCases = [
  {
    name: 'text that is not a number',
    locale: 'fr-FR',
    fields: { dose: '500', ampoule_volume: '10', hourly_dose: '20', syringe_volume: 'abc' },
  },
  {
    name: 'letters in the hourly dose',
    locale: 'en-US',
    fields: { dose: '500', ampoule_volume: '10', hourly_dose: 'vingt', syringe_volume: '50' },
  },
  {
    name: 'empty field',
    locale: 'fr-FR',
    fields: { dose: '500', ampoule_volume: '', hourly_dose: '20', syringe_volume: '50' },
  },
  {
    name: 'blank field',
    locale: 'fr-FR',
    fields: { dose: '500', ampoule_volume: '10', hourly_dose: ' \t\u00A0', syringe_volume: '50' },
  },
  {
    name: 'French browser, period typed',
    locale: 'fr-FR',
    fields: { dose: '500', ampoule_volume: '12.5', hourly_dose: '20', syringe_volume: '50' },
  },
  {
    name: 'English browser, comma typed',
    locale: 'en-US',
    fields: { dose: '500', ampoule_volume: '-0,500', hourly_dose: '20', syringe_volume: '50' },
  },
  {
    name: 'no separator hint where mending does not help',
    locale: 'fr-FR',
    fields: { dose: '2.5.5', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
  },
  {
    name: 'a typed number too large',
    locale: 'fr-FR',
    fields: { dose: '1E400', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
  },
  {
    name: 'a dose of 0',
    locale: 'fr-FR',
    fields: { dose: '0', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
  },
  {
    name: 'dose and hourly dose at 0',
    locale: 'en-US',
    fields: { dose: '0', ampoule_volume: '10', hourly_dose: '0', syringe_volume: '50' },
  },
  {
    name: 'a quotient too large',
    locale: 'fr-FR',
    fields: { dose: '1E-300', ampoule_volume: '10', hourly_dose: '1E300', syringe_volume: '50' },
  },
  {
    name: 'a product too large',
    locale: 'en-US',
    fields: { dose: '1', ampoule_volume: '0', hourly_dose: '1E300', syringe_volume: '1E10' },
  },
  {
    name: 'a diluent volume too large',
    locale: 'en-US',
    fields: { dose: '1', ampoule_volume: '-1E308', hourly_dose: '1', syringe_volume: '1.5E308' },
  },
  {
    name: 'every field wrong names the syringe volume',
    locale: 'fr-FR',
    fields: { dose: 'a', ampoule_volume: 'b', hourly_dose: 'c', syringe_volume: 'd' },
  },
  {
    name: 'all but the syringe volume wrong names the ampoule volume',
    locale: 'fr-FR',
    fields: { dose: 'a', ampoule_volume: 'b', hourly_dose: 'c', syringe_volume: '50' },
  },
  {
    name: 'hourly dose and dose wrong names the hourly dose',
    locale: 'fr-FR',
    fields: { dose: 'a', ampoule_volume: '10', hourly_dose: 'c', syringe_volume: '50' },
  },
  {
    name: 'a wrong dose is named before its division by 0',
    locale: 'fr-FR',
    fields: { dose: 'abc', ampoule_volume: '10', hourly_dose: '0', syringe_volume: '50' },
  },
];

test('each error kind and the field its report names', async (t) => {
  for (const row of kErrorCases) {
    await t.test(`${row.name} (${row.locale})`, async (t) => {
      const { page } = await shared.openForm(t, { locale: row.locale });
      await h.setFields(page, row.fields);
      assert.deepEqual(await h.fieldTexts(page), row.fields, 'the fields hold the texts');
      const expected = await h.coreBox(page);
      const box = await h.calculer(page);
      assertErrorReport(box, expected);
    });
  }
});

test('the form at start-up: "Calculer" on the zeros reports 0 / 0', async (t) => {
  const { page } = await shared.openForm(t, { locale: 'fr-FR' });
  assert.deepEqual(await h.fieldTexts(page), {
    dose: '0',
    ampoule_volume: '0',
    hourly_dose: '0',
    syringe_volume: '0',
  });
  const expected = await h.coreBox(page);
  assertErrorReport(await h.calculer(page), expected);
});

// However a box was opened and closed, nothing typed is lost; the focus is
// back where the nurse stood after a result, and on the field to correct,
// its text selected, after a report.
const kBoxes = [
  {
    name: 'result box',
    fields: kWorkedExample,
    box: 'resultBox',
    ok: 'resultOk',
    focusAfter: { id: 'Command1', whole: false },
  },
  {
    name: 'error report',
    fields: { dose: '500', ampoule_volume: '10', hourly_dose: '2,5', syringe_volume: 'cinquante' },
    box: 'errorReport',
    ok: 'errorOk',
    focusAfter: { id: 'txtVS', whole: true },
  },
];
const kOpenings = {
  'a click on Calculer': async (page) => page.locator('#Command1').click(),
  'Space on Calculer': async (page) => {
    await page.locator('#Command1').focus();
    await page.keyboard.press('Space');
  },
};
const kClosings = {
  'a click on OK': async (page, ok) => page.locator(`#${ok}`).click(),
  'Enter on OK': async (page) => page.keyboard.press('Enter'),
  'Esc': async (page) => page.keyboard.press('Escape'),
};

test('the fields and the focus are kept after each box', async (t) => {
  for (const kind of kBoxes) {
    for (const [opening, open] of Object.entries(kOpenings)) {
      for (const [closing, close] of Object.entries(kClosings)) {
        await t.test(`${kind.name}, opened by ${opening}, closed by ${closing}`, async (t) => {
          const { page } = await shared.openForm(t, { locale: 'fr-FR' });
          await h.typeFields(page, kind.fields);
          await open(page);
          const box = await h.waitForBox(page);
          assert.equal(box.id, kind.box);
          assert.equal(box.focused, kind.ok);
          await close(page, kind.ok);
          await h.waitForNoBox(page);
          assert.deepEqual(await h.fieldTexts(page), kind.fields);
          assert.deepEqual(await h.focusAndSelection(page), kind.focusAfter);
          // And the form goes on: the same box again.
          assert.equal((await h.calculer(page)).id, kind.box);
        });
      }
    }
  }
});
