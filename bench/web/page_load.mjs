// What the web page costs a ward tablet, against a plain-JavaScript page of
// the same four fields and formula (bench/web/yardstick/), which sets the
// floor: the bytes each needs before it answers the keyboard (each file it
// had fetched by then held back in turn: those without which it does not
// answer), those it had fetched by then, and those of the whole first
// visit (the service worker's install included, a file fetched twice
// counted twice), brotli-compressed as a compressing web server sends them
// with a tag on each, and how long headless
// Chromium takes from the start of navigation until the form answers (the
// page's mark, "seringue-interactive"), with the processor as it is and
// slowed four times, as a ward tablet's may be. Page and yardstick take
// turns within each run, so that the machine's load weighs on both alike.
//
//   node bench/web/page_load.mjs [SITE_DIR] [RUNS]
//
// SITE_DIR defaults to build/web/site; RUNS to 15. Needs tests/web's
// node_modules (npm ci --prefix tests/web) and Debian's chromium.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

import { entityTag, fileForPath, launchBrowser, mimeTypeOf } from '../../tests/web/harness.mjs';

const site = process.argv[2] ?? 'build/web/site';
const runs = Number(process.argv[3] ?? 15);
const yardstick = fileURLToPath(new URL('yardstick/', import.meta.url));
// seringue.css as the site serves it, seringue.<digest>.css.
const kDigestNamed = /\.[0-9a-f]{16}\.[a-z]+$/;

// Serves `root` brotli-compressed at the highest quality, whatever the
// browser says it accepts (Chromium asks for brotli over HTTPS only, and a
// ward's server would speak HTTPS), with the caching headers the README asks
// of a server (a name that carries a digest kept for ever, any other
// revalidated), and records each response: its path and the bytes of its
// body as sent.
// `holdBack(pathname)` keeps the answers for that path until the function
// it gives back is called.
async function startCompressingServer(root) {
  const compressed = new Map();
  const responses = [];
  let held = { pathname: null, released: null };
  const server = createServer(async (request, response) => {
    const pathname = new URL(request.url, 'http://127.0.0.1').pathname;
    if (pathname === held.pathname) await held.released;
    const file = await fileForPath(root, pathname);
    if (file === null) {
      response.writeHead(404).end();
      responses.push({ pathname, bytes: 0 });
      return;
    }
    if (!compressed.has(file)) {
      compressed.set(file, brotliCompressSync(await readFile(file), {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
      }));
    }
    const body = compressed.get(file);
    const caching = {
      'Cache-Control': kDigestNamed.test(pathname) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: entityTag(body),
    };
    // A copy the browser asks about, still current: no body again.
    if (request.headers['if-none-match'] === caching.ETag) {
      response.writeHead(304, caching).end();
      responses.push({ pathname, bytes: 0 });
      return;
    }
    response.writeHead(200, {
      'Content-Type': mimeTypeOf(file),
      'Content-Encoding': 'br',
      'Content-Length': body.length,
      ...caching,
    });
    response.end(body);
    responses.push({ pathname, bytes: body.length });
  });
  await new Promise((resolveListen) => server.listen(0, '127.0.0.1', resolveListen));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    responses,
    holdBack(pathname) {
      let release;
      held = { pathname, released: new Promise((resolveRelease) => { release = resolveRelease; }) };
      return () => {
        held = { pathname: null, released: null };
        release();
      };
    },
    stop: () => new Promise((resolveClose) => {
      server.closeAllConnections();
      server.close(resolveClose);
    }),
  };
}

// Until the server has sent nothing for half a second.
async function networkIdle(server) {
  for (let count = -1; count !== server.responses.length;) {
    count = server.responses.length;
    await new Promise((resolveWait) => setTimeout(resolveWait, 500));
  }
}

const answered = () => performance.getEntriesByName('seringue-interactive').length > 0;

// One first visit in a fresh profile: the time to interactive, the paths
// the page had fetched when it answered and their bytes, and every byte the
// visit fetched once the service worker, if any, is installed.
async function firstVisit(browser, server, { slowdown, worker }) {
  const context = await browser.newContext({ serviceWorkers: 'allow' });
  try {
    const page = await context.newPage();
    if (slowdown !== 1) {
      const devtools = await context.newCDPSession(page);
      await devtools.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    }
    server.responses.length = 0;
    await page.goto(server.url);
    await page.waitForFunction(answered, null, { timeout: 30000 });
    const { interactive, arrived } = await page.evaluate(() => {
      const mark = performance.getEntriesByName('seringue-interactive')[0].startTime;
      return {
        interactive: mark,
        arrived: performance.getEntriesByType('resource')
            .filter((entry) => entry.responseEnd <= mark)
            .map((entry) => new URL(entry.name).pathname),
      };
    });
    if (worker) await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await networkIdle(server);
    return {
      interactive,
      arrived: ['/', ...new Set(arrived)],
      totalBytes: server.responses.reduce((sum, r) => sum + r.bytes, 0),
      fetched: server.responses.map((r) => [r.pathname, r.bytes]),
    };
  } finally {
    await context.close();
  }
}

// Whether the page answers with `pathname` held back by the server: once
// everything else has arrived, it has two seconds more, many times what it
// takes to answer once its files are there.
async function answersWithout(browser, server, pathname) {
  const release = server.holdBack(pathname);
  const context = await browser.newContext({ serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    await page.goto(server.url, { waitUntil: 'commit' });
    await networkIdle(server);
    return await page.waitForFunction(answered, null, { timeout: 2000 }).then(() => true, () => false);
  } finally {
    release();
    await context.close();
  }
}

// The files of `arrived` (the page's own address first, which it cannot
// answer without) the page does not answer without.
async function neededToAnswer(browser, server, arrived) {
  const needed = [arrived[0]];
  for (const pathname of arrived.slice(1)) {
    if (!(await answersWithout(browser, server, pathname))) needed.push(pathname);
  }
  return needed;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const sides = [
  { name: 'page', server: await startCompressingServer(site), worker: true },
  { name: 'yardstick', server: await startCompressingServer(yardstick), worker: false },
];
const slowdowns = [1, 4];
const browser = await launchBrowser();
const visits = new Map();
for (let run = 0; run < runs; ++run) {
  // Each run starts with the other side, so that neither always goes first.
  const order = run % 2 ? [...sides].reverse() : sides;
  for (const slowdown of slowdowns) {
    for (const side of order) {
      const key = `${side.name} ${slowdown}`;
      if (!visits.has(key)) visits.set(key, []);
      visits.get(key).push(await firstVisit(browser, side.server, { slowdown, worker: side.worker }));
    }
  }
}
const needed = new Map();
for (const side of sides) {
  needed.set(side.name, await neededToAnswer(browser, side.server, visits.get(`${side.name} 1`)[0].arrived));
}
await browser.close();
for (const side of sides) await side.server.stop();

const of = (name, slowdown) => visits.get(`${name} ${slowdown}`);
const kb = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
const column = (text) => String(text).padStart(30);
const row = (label, page, yard, ratio) =>
  console.log(`${label.padEnd(40)}${column(page)}${column(yard)}${ratio ? column(ratio) : ''}`);

// The bytes of the paths, each counted once, as the first visit fetched them
// first.
const bytesOf = (visit, pathnames) => [...new Set(pathnames)].reduce(
    (sum, pathname) => sum + (visit.fetched.find(([fetched]) => fetched === pathname)?.[1] ?? 0), 0);
// Every byte the visit fetched, a path fetched twice counted twice.
const allBytesOf = (visit) => visit.fetched.reduce((sum, [, bytes]) => sum + bytes, 0);

const [firstPage] = of('page', 1);
console.log('what the page fetched on its first visit (brotli bytes; * needed to answer, + fetched by then):');
const neededByPage = new Set(needed.get('page'));
const arrivedForPage = new Set(firstPage.arrived);
for (const [pathname, bytes] of firstPage.fetched) {
  const mark = neededByPage.has(pathname) ? '*' : arrivedForPage.has(pathname) ? '+' : ' ';
  neededByPage.delete(pathname);
  arrivedForPage.delete(pathname);
  console.log(`  ${mark} ${pathname.padEnd(40)} ${String(bytes).padStart(7)}`);
}
console.log(`\nfirst visits over ${runs} interleaved runs, headless Chromium:`);
row('', 'page', 'yardstick', 'page / yardstick');
const bytes = (name, bytesOfVisit) => median(of(name, 1).map(bytesOfVisit));
for (const [label, bytesOfVisit] of [
  ['bytes needed to answer (brotli)', (name) => (visit) => bytesOf(visit, needed.get(name))],
  ['bytes fetched when it answers (brotli)', () => (visit) => bytesOf(visit, visit.arrived)],
  ['bytes of the whole visit (brotli)', () => allBytesOf],
]) {
  const page = bytes('page', bytesOfVisit('page'));
  const yard = bytes('yardstick', bytesOfVisit('yardstick'));
  row(label, kb(page), kb(yard), (page / yard).toFixed(2));
}
for (const slowdown of slowdowns) {
  const times = (name) => of(name, slowdown).map((visit) => visit.interactive);
  const text = (values) =>
    `${median(values).toFixed(1)} ms (${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)})`;
  row(`time to interactive, processor / ${slowdown}`, text(times('page')), text(times('yardstick')),
      (median(times('page')) / median(times('yardstick'))).toFixed(2));
}
