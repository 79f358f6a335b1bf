// What the web page costs a ward tablet: the bytes it transfers, compressed
// as a web server sends them, and how long headless Chromium takes from the
// start of navigation until the form answers the keyboard (the core loaded,
// the form drawn, "Calculer" focused), on a first visit, on a visit that
// the service worker serves, and on a first visit with the processor slowed
// four times, as a ward tablet's may be.
//
//   node bench/web/page_load.mjs [SITE_DIR] [RUNS]
//
// SITE_DIR defaults to build/web/site; RUNS to 15. Needs tests/web's
// node_modules (npm ci --prefix tests/web) and Debian's chromium.
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { launchBrowser, siteName, startSite, waitForForm } from '../../tests/web/harness.mjs';

const site = process.argv[2] ?? 'build/web/site';
const runs = Number(process.argv[3] ?? 15);
// What the page needs before it answers: its document, its script, the
// core's script and its WebAssembly (the style, the images and the
// service worker come beside them). Named as they are written: those that
// change with a release carry their digest in the site.
const kPageFiles = ['index.html', 'seringue.js', 'seringue-core.js', 'seringue-core.wasm'];
const kOtherFiles = ['seringue.css', 'sw.js', 'manifest.webmanifest', 'picture.png',
                     'icons/seringue-16.png'];

async function sizes(file) {
  const body = await readFile(join(site, siteName(file, site)));
  return {
    file,
    raw: body.length,
    gzip: gzipSync(body, { level: 9 }).length,
    brotli: brotliCompressSync(body, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
    }).length,
  };
}

function total(rows) {
  return rows.reduce((sum, row) => ({
    file: 'total', raw: sum.raw + row.raw, gzip: sum.gzip + row.gzip,
    brotli: sum.brotli + row.brotli,
  }), { raw: 0, gzip: 0, brotli: 0 });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Milliseconds from the start of navigation to the page's own mark.
async function timeToInteractive(page, url) {
  await page.goto(url);
  await waitForForm(page);
  return page.evaluate(() => performance.getEntriesByName('seringue-interactive')[0].startTime);
}

const pageRows = await Promise.all(kPageFiles.map(sizes));
const otherRows = await Promise.all(kOtherFiles.map(sizes));
console.log('bytes: file, as stored, gzip -9, brotli -q 11');
for (const row of [...pageRows, total(pageRows), ...otherRows, total([...pageRows, ...otherRows])]) {
  console.log(`  ${row.file.padEnd(24)} ${String(row.raw).padStart(7)} ${String(row.gzip).padStart(7)} ${String(row.brotli).padStart(7)}`);
}

const server = await startSite(site);
const browser = await launchBrowser();
const first = [];
const kept = [];
const slowed = [];
for (let run = 0; run < runs; ++run) {
  const context = await browser.newContext({ serviceWorkers: 'allow' });
  const page = await context.newPage();
  first.push(await timeToInteractive(page, server.url));
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  kept.push(await timeToInteractive(page, server.url));
  await context.close();

  const slowContext = await browser.newContext({ serviceWorkers: 'allow' });
  const slowPage = await slowContext.newPage();
  const devtools = await slowContext.newCDPSession(slowPage);
  await devtools.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  slowed.push(await timeToInteractive(slowPage, server.url));
  await slowContext.close();
}
await browser.close();
await server.stop();
const format = (values) => `median ${median(values).toFixed(1)} ms (min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)})`;
console.log(`time to interactive over ${runs} runs, headless Chromium:`);
console.log(`  first visit:                 ${format(first)}`);
console.log(`  from the service worker:     ${format(kept)}`);
console.log(`  first visit, processor / 4: ${format(slowed)}`);
