// The web page shows what the desktop windows show: every case of
// tests/calc/calculer_cases.json, the core's own cases, typed into the page
// under a French and an English browser, "Calculer" clicked, and the box's
// title and text held byte for byte against what the native core gives for
// the same field texts (as the fields hold them) and the same separators (as
// the page's Intl gives them); the box is the one the case names for that
// language, its title and lines those the case writes out for the language
// it names, and once it is closed the focus is where the native core puts
// it: on the field a report names, its text selected, or back on "Calculer"
// after a result.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';

const kCases = h.kCalculerCases;

const shared = h.sharedSiteAndBrowser();

const hex = (text) => Buffer.from(text, 'utf8').toString('hex');

test('the native tool gives the worked example', () => {
  const [box] = h.desktopBoxes({ decimal: ',', grouping: '\u202F' }, [h.kWorkedExample]);
  const row = kCases.find((c) => c.name === 'WorkedExample');
  assert.equal(box.kind, 'result');
  assert.equal(box.field, '');
  assert.equal(box.title.toString('utf8'), row.calculation.result.title);
  assert.deepEqual(box.text.toString('utf8').split('\r\n'), row.calculation.result.lines);
});

// The box a click of "Calculer" opens for the texts, then closed by its OK,
// and the focus once it is closed; a page left with a box open is reloaded
// so that the next case starts anew.
async function pageBox(page, texts) {
  const held = await h.setFields(page, texts);
  try {
    const box = await h.calculer(page);
    await page.locator(`#${box.id} button`).click();
    await h.waitForNoBox(page);
    return { held, box, focus: await h.focusAndSelection(page) };
  } catch (error) {
    await page.reload();
    await h.waitForForm(page);
    throw error;
  }
}

let compared = 0;
for (const locale of ['fr-FR', 'en-US']) {
  test(`every case under ${locale}: the page's box is the desktops'`, async (t) => {
    const { page } = await shared.openForm(t, { locale });
    const separators = await h.pageSeparators(page);
    t.diagnostic(`separators: ${JSON.stringify(separators)}`);
    for (const row of kCases) {
      await t.test(row.name, async () => {
        const { held, box, focus } = await pageBox(page, h.caseTexts(row));
        const [desktop] = h.desktopBoxes(separators, [held]);
        const expected = row.boxes[locale];
        assert.equal(box.id, expected === 'result' ? 'resultBox' : 'errorReport', `the case's box: ${expected}`);
        assert.equal(box.id === 'resultBox' ? 'result' : 'error', desktop.kind, 'which box');
        assert.equal(hex(box.title), desktop.title.toString('hex'), `title "${box.title}"`);
        const text = box.lines.join('\r\n');
        assert.equal(
          hex(text),
          desktop.text.toString('hex'),
          `text:\n${JSON.stringify(text)}\nexpected:\n${JSON.stringify(desktop.text.toString('utf8'))}`,
        );
        const written = row.calculation?.language === locale ? row.calculation.result : undefined;
        if (written?.title) assert.equal(box.title, written.title, 'the title the case writes');
        if (written?.lines) assert.deepEqual(box.lines, written.lines, 'the lines the case writes');
        assert.deepEqual(
          focus,
          desktop.field ? { id: h.kFieldIds[desktop.field], whole: true } : { id: 'Command1', whole: false },
          `the focus once the box is closed (field to correct: "${desktop.field}")`,
        );
        compared += 1;
      });
    }
  });
}

test('how many cases were compared', (t) => {
  t.diagnostic(`${compared} of ${2 * kCases.length} cases identical (${kCases.length} field texts, 2 languages)`);
  assert.equal(compared, 2 * kCases.length);
});

// Values that no syringe can be: ampoules larger than the syringe, an empty
// syringe, an hourly dose of 0, a minus in a field. Each is refused with the
// error report, never a result, whose title and text are the core's.
const kRefusedValues = ['AmpoulesDoNotFit', 'SyringeVolumeZero', 'ZeroHourlyDose', 'NegativeDose'];

test('values no syringe can be are refused with the core\'s report', async (t) => {
  const { page } = await shared.openForm(t, { locale: 'fr-FR' });
  for (const name of kRefusedValues) {
    await t.test(name, async () => {
      const row = kCases.find((c) => c.name === name);
      assert.ok(row, `${name} is a case of calculer_cases.json`);
      const texts = h.caseTexts(row);
      const { box } = await pageBox(page, texts);
      const desktop = await h.desktopBox(page, texts);
      assert.equal(desktop.kind, 'error', 'the core refuses them');
      assert.equal(box.id, 'errorReport');
      assert.equal(box.title, desktop.title);
      assert.deepEqual(box.lines, desktop.text.split('\r\n'));
    });
  }
});
