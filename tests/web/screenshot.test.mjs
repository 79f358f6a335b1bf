// Pictures of the page as a nurse sees it, French browser, for a person to
// look at: the form with the worked example typed, the result box over it,
// and the error report for ampoules that do not fit in the syringe, under
// the system's light theme and its dark one, in the engine the tests run
// in. Written to SERINGUE_WEB_SCREENSHOT_DIR, or the current folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

const kViewport = { width: 480, height: 320 };

function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.ok(bytes.subarray(0, 8).equals(signature), 'not a PNG');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// Each picture named by the engine that drew it, then by the scheme (the
// light one adds nothing).
const kSchemes = { light: '', dark: '-dark' };
const kPrefix = `seringue-web-${h.engine}-fr`;

for (const [colorScheme, suffix] of Object.entries(kSchemes)) {
  test(`screenshots of the form and of the result box (fr-FR, worked example, ${colorScheme})`, async (t) => {
    const folder = resolve(process.env.SERINGUE_WEB_SCREENSHOT_DIR || '.');
    await mkdir(folder, { recursive: true });
    const { page } = await shared.openForm(t, { locale: 'fr-FR', viewport: kViewport, colorScheme });
    await h.typeFields(page, { dose: '500', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' });
    await page.locator('#Command1').focus();

    const form = join(folder, `${kPrefix}${suffix}.png`);
    await page.screenshot({ path: form });
    assert.deepEqual(pngSize(await readFile(form)), kViewport);

    assert.equal((await h.calculer(page)).id, 'resultBox');
    const box = join(folder, `${kPrefix}${suffix}-result.png`);
    await page.screenshot({ path: box });
    assert.deepEqual(pngSize(await readFile(box)), kViewport);
    t.diagnostic(`screenshots: ${form} ${box}`);
  });

  test(`screenshot of the error report for values no syringe can be (fr-FR, ${colorScheme})`, async (t) => {
    const folder = resolve(process.env.SERINGUE_WEB_SCREENSHOT_DIR || '.');
    await mkdir(folder, { recursive: true });
    const { page } = await shared.openForm(t, { locale: 'fr-FR', viewport: kViewport, colorScheme });
    await h.typeFields(page, { dose: '500', ampoule_volume: '60', hourly_dose: '20', syringe_volume: '50' });
    assert.equal((await h.calculer(page)).id, 'errorReport');
    const report = join(folder, `${kPrefix}${suffix}-report.png`);
    await page.screenshot({ path: report });
    assert.deepEqual(pngSize(await readFile(report)), kViewport);
    t.diagnostic(`screenshot: ${report}`);
  });
}
