// Doses typed on the ward stay on the nurse's screen: the page asks nothing
// of any other origin, sends nothing typed anywhere, and keeps nothing typed
// in the browser's storage; the browser is told not to remember the fields.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

// Texts no file of the site holds, so that finding one anywhere means it
// was typed there.
const kTyped = {
  result: { dose: '487,13', ampoule_volume: '9,71', hourly_dose: '23,9', syringe_volume: '48,37' },
  report: { dose: '500', ampoule_volume: '10', hourly_dose: '20', syringe_volume: 'zq7Xv9w' },
};
const kMarkers = ['487,13', '487%2C13', '9,71', '9%2C71', '48,37', '48%2C37', 'zq7Xv9w'];

// Everything a nurse does with the form once: a result, an error report, a
// field cleared and retyped, both boxes closed, and the service worker given
// time to settle.
async function useTheForm(page) {
  await h.typeFields(page, kTyped.result);
  assert.equal((await h.calculer(page)).id, 'resultBox');
  await page.keyboard.press('Enter');
  await h.waitForNoBox(page);
  await h.typeFields(page, kTyped.report);
  assert.equal((await h.calculer(page)).id, 'errorReport');
  await page.keyboard.press('Escape');
  await h.waitForNoBox(page);
  await h.serviceWorkerState(page);
  await h.settle(page);
}

// WebKit's WebDriver tells nothing of the browser's requests: there, only
// what reached the server is seen, never a request to another origin.
const kNoRequestsSeen = h.engine === 'webkit' && "WebKit's WebDriver tells none of the browser's requests";

test('no request leaves the page origin', async (t) => {
  const { page, browserRequests } = await shared.openForm(t);
  await useTheForm(page);
  // A reload goes through the service worker, whose own requests count too.
  await page.reload();
  await h.waitForForm(page);
  await useTheForm(page);

  await t.test('every request the browser made went to the page origin', { skip: kNoRequestsSeen }, () => {
    assert.ok(browserRequests.length > 0, 'the browser made no request at all');
    const foreign = browserRequests.filter((url) => {
      const parsed = new URL(url);
      return parsed.origin !== shared.site.origin && parsed.protocol !== 'data:' && parsed.protocol !== 'blob:';
    });
    assert.deepEqual(foreign, []);
  });

  await t.test('nothing typed was sent', () => {
    const notGet = shared.site.requests.filter((request) => request.method !== 'GET' && request.method !== 'HEAD');
    assert.deepEqual(notGet, [], 'the page sent something to the server');
    const carrying = [...(browserRequests ?? []), ...shared.site.requests.map((request) => request.url)].filter(
      (url) => kMarkers.some((marker) => url.includes(marker)),
    );
    assert.deepEqual(carrying, [], 'a request carries a typed value');
  });
});

test('nothing typed is stored in the browser', async (t) => {
  const { page, cookies } = await shared.openForm(t);
  await useTheForm(page);
  const storage = await page.evaluate(async () => ({
    localStorage: localStorage.length,
    sessionStorage: sessionStorage.length,
    indexedDB: (await indexedDB.databases()).map((db) => db.name),
    cookie: document.cookie,
  }));
  assert.deepEqual(storage, { localStorage: 0, sessionStorage: 0, indexedDB: [], cookie: '' });
  assert.deepEqual(await cookies(), []);

  // The Cache Storage: the site's own files, each as the site serves it.
  const cached = await page.evaluate(async () => {
    const entries = [];
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        const response = await cache.match(request);
        const bytes = new Uint8Array(await response.arrayBuffer());
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        entries.push({
          cache: name,
          url: request.url,
          sha256: [...digest].map((b) => b.toString(16).padStart(2, '0')).join(''),
        });
      }
    }
    return entries;
  });
  for (const entry of cached) {
    await t.test(`cached ${new URL(entry.url).pathname}`, async () => {
      const url = new URL(entry.url);
      assert.equal(url.origin, shared.site.origin);
      assert.equal(url.search, '', 'a cached URL with a query');
      assert.ok(!kMarkers.some((marker) => entry.url.includes(marker)), 'the URL carries a typed value');
      const file = await h.fileForPath(shared.site.root, url.pathname);
      assert.ok(file, `${url.pathname} is no file of the site`);
      const bytes = await readFile(file);
      // Byte for byte the site's file: no typed value in the body.
      assert.equal(entry.sha256, createHash('sha256').update(bytes).digest('hex'), 'cached as the site serves it');
    });
  }
});

test('the fields ask the browser not to remember what is typed', async (t) => {
  const { page } = await shared.openForm(t);
  for (const [name, id] of Object.entries(h.kFieldIds)) {
    await t.test(name, async () => {
      assert.equal(await page.evaluate((field) => document.getElementById(field).getAttribute('autocomplete'), id), 'off');
    });
  }
});
