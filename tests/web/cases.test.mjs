// The web page shows what the desktop windows show: every case of
// calculer_cases.json typed into the page under a French and an English
// browser, "Calculer" clicked, and the box's title and text held byte for
// byte against what the native core gives for the same field texts (as the
// fields hold them) and the same separators (as the page's Intl gives them).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';

import * as h from './harness.mjs';

const kCases = JSON.parse(await readFile(new URL('./calculer_cases.json', import.meta.url), 'utf8'));

const shared = h.sharedSiteAndBrowser();

function nativeTool() {
  const tool = process.env.SERINGUE_CALCULER_CASES;
  if (!tool) throw new Error('SERINGUE_CALCULER_CASES is not set: it names the calculer_cases program');
  if (!existsSync(tool)) throw new Error(`SERINGUE_CALCULER_CASES=${tool} does not exist: build calculer_cases`);
  return tool;
}

const hex = (text) => Buffer.from(text, 'utf8').toString('hex');
const unhex = (digits) => Buffer.from(digits, 'hex');

// What the desktops show for each case: [{ kind, title, text }], as bytes.
function desktopBoxes(separators, cases) {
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
    const [kind, title, text, extra] = line.split('\t');
    assert.equal(extra, undefined, line);
    return { kind, title: unhex(title), text: unhex(text) };
  });
}

test('the native tool gives the worked example', () => {
  const [box] = desktopBoxes({ decimal: ',', grouping: '\u202F' }, [
    { dose: '500', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' },
  ]);
  assert.equal(box.kind, 'result');
  assert.equal(box.title.toString('utf8'), 'Calcul de la PIV');
  assert.equal(
    box.text.toString('utf8'),
    'Calcul du débit en ml/h\r\n' +
      'Dose ampoule(s): 500 mg\r\n' +
      'Diluer la ou les ampoules dans 40 ml de sérum Phy ou Glc\r\n' +
      'Débit =  2ml/h\r\n' +
      'Equivalent à: 20 mg/h',
  );
});

// The box a click of "Calculer" opens for the texts, then closed by its OK;
// a page left with a box open is reloaded so that the next case starts anew.
async function pageBox(page, texts) {
  const held = await h.setFields(page, texts);
  try {
    const box = await h.calculer(page);
    await page.locator(`#${box.id} button`).click();
    await h.waitForNoBox(page);
    return { held, box };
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
        const texts = Object.fromEntries(h.kFieldNames.map((name) => [name, row[name]]));
        const { held, box } = await pageBox(page, texts);
        const [desktop] = desktopBoxes(separators, [held]);
        assert.equal(box.id === 'resultBox' ? 'result' : 'error', desktop.kind, 'which box');
        assert.equal(hex(box.title), desktop.title.toString('hex'), `title "${box.title}"`);
        const text = box.lines.join('\r\n');
        assert.equal(
          hex(text),
          desktop.text.toString('hex'),
          `text:\n${JSON.stringify(text)}\nexpected:\n${JSON.stringify(desktop.text.toString('utf8'))}`,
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
