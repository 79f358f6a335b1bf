// The page works where the ward's network does not: after one visit its
// service worker serves the whole site, and the browser can install it as an
// app from its manifest.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, rm } from 'node:fs/promises';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import * as h from './harness.mjs';
import { kWorkedExample } from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

function fetchFromSite(server, url) {
  return new Promise((resolve, reject) => {
    get(new URL(url, server.url), (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({ status: response.statusCode, type: response.headers['content-type'], body: Buffer.concat(chunks) }),
      );
    }).on('error', reject);
  });
}

// Width and height from a PNG's header, or null for anything else.
function pngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature)) return null;
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

const kNoManifestReading = h.engine !== 'chromium' && "reads Chromium's parse of the manifest through the DevTools protocol";

test('the manifest makes the page an installable app', async (t) => {
  const session = await shared.openForm(t);
  const { page } = session;
  const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href ?? null);
  assert.equal(href, `${shared.site.origin}/manifest.webmanifest`);

  await t.test("the browser's own reading of it", { skip: kNoManifestReading }, async () => {
    const cdp = await session.context.newCDPSession(page);
    const parsed = await cdp.send('Page.getAppManifest');
    assert.equal(parsed.url, href);
    assert.deepEqual(parsed.errors, [], 'the browser found errors in the manifest');
  });

  const served = await fetchFromSite(shared.site, href);
  assert.equal(served.status, 200);
  const manifest = JSON.parse(served.body.toString('utf8'));
  for (const key of ['name', 'short_name']) {
    assert.equal(typeof manifest[key], 'string', key);
    assert.ok(manifest[key].trim().length > 0, `${key} is empty`);
  }
  assert.equal(manifest.display, 'standalone');
  const start = new URL(manifest.start_url, href);
  assert.equal(start.origin, shared.site.origin, 'start_url stays on the site');
  assert.ok(['/', '/index.html'].includes(start.pathname), `start_url is the form: ${start.pathname}`);

  assert.ok(Array.isArray(manifest.icons), 'icons');
  for (const size of ['192x192', '512x512']) {
    await t.test(`the ${size} icon`, async () => {
      const icon = manifest.icons.find((entry) => String(entry.sizes).split(/\s+/).includes(size));
      assert.ok(icon, `no icon of ${size}`);
      const url = new URL(icon.src, href);
      assert.equal(url.origin, shared.site.origin);
      const image = await fetchFromSite(shared.site, url.href);
      assert.equal(image.status, 200, `${url.pathname} is not served`);
      if (icon.type === 'image/png' || url.pathname.endsWith('.png')) {
        assert.equal(pngSize(image.body), size, `${url.pathname} is not a ${size} PNG`);
      }
    });
  }
});

async function assertWorkedExample(page) {
  await h.typeFields(page, kWorkedExample);
  const expected = await h.coreBox(page);
  const box = await h.calculer(page);
  assert.equal(box.id, 'resultBox');
  assert.deepEqual(box.lines, h.linesOf(expected));
}

test('after one visit the form works with the network cut', async (t) => {
  // A server of this test's own, so that cutting it leaves the others alone.
  const ownSite = await h.startSite();
  t.after(() => ownSite.stop());
  const { page, pageErrors, newPage } = await h.openForm(t, shared.browser, ownSite);
  let worker = await h.serviceWorkerState(page);
  assert.equal(worker.script, `${ownSite.origin}/sw.js`);
  if (worker.controller === null) {
    await page.reload();
    await h.waitForForm(page);
    worker = await h.serviceWorkerState(page);
  }
  assert.equal(worker.controller, `${ownSite.origin}/sw.js`, 'the page is controlled by its service worker');

  await ownSite.stop();

  await t.test('a reload shows the form and the worked example works', async () => {
    await page.reload();
    await h.waitForForm(page);
    assert.equal(await h.focusedId(page), 'Command1');
    await assertWorkedExample(page);
  });
  await t.test('so does a new tab', async () => {
    const tab = await newPage();
    await tab.goto(ownSite.url);
    await h.waitForForm(tab);
    await assertWorkedExample(tab);
  });
  assert.deepEqual(pageErrors, []);
});

// What the worker keeps costs a first visit nothing more than the page
// loaded: the files named after their content come from the browser's
// cache, and the worker asks the server whether the page the browser has
// just loaded is still its own, and is told so without the page again.
// WebKit's worker fetches the files named after their digest a second time,
// and the page whole, past the copies the page's own loading left in the
// browser's cache.
const kFetchedTwice = h.engine === 'webkit' && "WebKit's worker fetches the page's files again";

test("a first visit fetches each file once, the worker's copies included", async (t) => {
  const ownSite = await h.startSite();
  t.after(() => ownSite.stop());
  const { page } = await h.openForm(t, shared.browser, ownSite);
  assert.equal((await h.serviceWorkerState(page)).script, `${ownSite.origin}/sw.js`);
  const fetched = (path) => ownSite.requests.filter((request) => request.url === path).length;
  await t.test('the page, by the page and by its worker', () => assert.equal(fetched('/'), 2));
  await t.test("the worker's copy of the page, not sent again", { todo: kFetchedTwice }, () => assert.deepEqual(
      ownSite.requests.filter((request) => request.url === '/').map((request) => request.status), [200, 304]));
  await t.test('the page, kept once: not again as its index.html', () => assert.equal(fetched('/index.html'), 0));
  for (const plain of ['seringue.js', 'seringue.css', 'seringue-core.js', 'seringue-core.wasm', 'picture.png', 'sw.js']) {
    await t.test(plain, { todo: plain !== 'sw.js' && kFetchedTwice }, () => assert.equal(fetched(`/${h.siteName(plain)}`), 1));
  }
});

// An intranet serves many tools, each from a folder of its own: there too
// the page works, online and offline, its worker's scope and cache its
// folder's alone.
test('served from a sub-folder the form works, then with the network cut', async (t) => {
  const top = await mkdtemp(join(tmpdir(), 'seringue-intranet-'));
  t.after(() => rm(top, { recursive: true, force: true }));
  await cp(h.siteFolder(), join(top, 'outils', 'seringue'), { recursive: true });
  const intranet = await h.startSite(top);
  t.after(() => intranet.stop());
  const place = `${intranet.origin}/outils/seringue/`;
  const { page, pageErrors } = await h.newSession(t, shared.browser);
  await page.goto(place);
  await h.waitForForm(page);
  await assertWorkedExample(page);
  let worker = await h.serviceWorkerState(page);
  if (worker.controller === null) {
    await page.reload();
    await h.waitForForm(page);
    worker = await h.serviceWorkerState(page);
  }
  assert.equal(worker.controller, `${place}sw.js`, 'the page is controlled by its service worker');
  const kept = await page.evaluate(async () => ({
    scope: (await navigator.serviceWorker.getRegistration()).scope,
    caches: await caches.keys(),
  }));
  assert.equal(kept.scope, place);
  assert.equal(kept.caches.length, 1, `caches: ${kept.caches.join(', ')}`);
  assert.match(kept.caches[0], new RegExp(`^seringue ${place.replace(/[.]/g, '\\.')} [0-9a-f]{16}$`));

  await intranet.stop();

  const visits = [
    { name: 'a reload', open: () => page.reload() },
    { name: 'its index.html', open: () => page.goto(`${place}index.html`) },
    { name: 'its folder', open: () => page.goto(place) },
  ];
  for (const visit of visits) {
    await t.test(`offline, ${visit.name} shows the form and the worked example works`, async () => {
      await visit.open();
      await h.waitForForm(page);
      await assertWorkedExample(page);
    });
  }
  assert.deepEqual(pageErrors, []);
});

// An intranet serves many pages from one origin, each with caches of its
// own. Once the worker has taken the page over, an older release's cache of
// this page is gone; any other cache of the origin is as it was.
test('the worker replaces only its own older cache', async (t) => {
  const ownSite = await h.startSite();
  t.after(() => ownSite.stop());
  const { page } = await h.newSession(t, shared.browser);
  const older = `seringue ${ownSite.origin}/ 0000000000000000`;
  const others = ['intranet-annuaire-v3', `seringue ${ownSite.origin}/autre-service/ 0000000000000000`];
  // Any document of the origin can open its caches: the server's "not
  // found" is one that every engine shows, and that runs none of the page.
  await page.goto(`${ownSite.origin}/aucune-page`);
  await page.evaluate(async (names) => {
    for (const name of names) await (await caches.open(name)).put('/kept', new Response(name));
  }, [older, ...others]);

  await page.goto(ownSite.url);
  await h.waitForForm(page);
  let worker = await h.serviceWorkerState(page);
  if (worker.controller === null) {
    await page.reload();
    await h.waitForForm(page);
    worker = await h.serviceWorkerState(page);
  }
  assert.equal(worker.controller, `${ownSite.origin}/sw.js`, 'the page is controlled by its service worker');

  const names = await page.evaluate(() => caches.keys());
  assert.ok(!names.includes(older), `the older release's cache is still there: ${names.join(', ')}`);
  for (const other of others) {
    assert.ok(names.includes(other), `${other} was deleted: ${names.join(', ')}`);
    assert.equal(await page.evaluate(async (name) => (await (await caches.open(name)).match('/kept')).text(), other), other);
  }
  assert.equal(names.filter((name) => name.startsWith(`seringue ${ownSite.origin}/ `)).length, 1,
               `one cache of this page's: ${names.join(', ')}`);
});
