// A new release reaches the ward whole: served as the read-me serves it
// (python3 -m http.server, which sends Last-Modified and no Cache-Control,
// so that the browser may keep any file as fresh for days), the next
// release's service worker keeps that release's files, not the copies the
// browser still holds of the one before.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFile, cp, mkdir, mkdtemp, readdir, readFile, rm, utimes } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

const kWebSources = fileURLToPath(new URL('../../src/shell/web/', import.meta.url));
const kDay = 24 * 60 * 60;
const kStyleMark = '/* seconde version */';
const kCoreMark = '// seconde version';

// Every file under `folder` dated `days` ago, as a release copied onto a
// server long after it was built.
async function dateInThePast(folder, days) {
  const when = Date.now() / 1000 - days * kDay;
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) await utimes(join(entry.parentPath ?? entry.path, entry.name), when, when);
  }
}

// The next release: the built site with its style and its core changed by
// a comment, named afresh by the build's own step.
async function secondRelease(folder) {
  await cp(h.siteFolder(), folder, { recursive: true });
  await appendFile(join(folder, h.siteName('seringue.css', folder)), `${kStyleMark}\n`);
  await appendFile(join(folder, h.siteName('seringue-core.js', folder)), `${kCoreMark}\n`);
  execFileSync('cmake', [
    `-DSITE=${folder}`,
    `-DTEMPLATE=${join(kWebSources, 'sw.js.in')}`,
    '-P',
    join(kWebSources, 'site_names.cmake'),
  ]);
}

async function replaceContent(folder, release) {
  await rm(folder, { recursive: true, force: true });
  await mkdir(folder);
  await cp(release, folder, { recursive: true });
}

// python3 -m http.server on a free port, serving `folder`.
async function startPythonServer(t, folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  t.after(() => server.kill());
  const port = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = said.match(/ port (\d+) /);
      if (port) resolve(Number(port[1]));
    });
    server.once('error', reject);
    server.once('exit', (code) => reject(new Error(`python3 -m http.server ended with ${code}: ${said}`)));
  });
  return `http://127.0.0.1:${port}/`;
}

// The name the release's worker gives its cache, as its sw.js writes it,
// made smaller by the build or not.
async function cacheName(release, url) {
  const worker = await readFile(join(release, 'sw.js'), 'utf8');
  const digest = worker.match(/\bkCache ?= ?`\$\{kCachePrefix\}([0-9a-f]{16})`/);
  assert.ok(digest, 'sw.js names no cache');
  return `seringue ${url} ${digest[1]}`;
}

// This page's caches, once the browser has looked for a new worker and the
// one coming in (if any) is done. The browser looks on its own after a
// visit, but when it likes: the test asks it to look now.
async function pageCaches(page, url) {
  return page.evaluate(async (prefix) => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration?.update();
    const coming = registration?.installing ?? registration?.waiting;
    if (coming) {
      await new Promise((done) => {
        const settled = () => ['activated', 'redundant'].includes(coming.state);
        if (settled()) done();
        coming.addEventListener('statechange', () => settled() && done());
      });
    }
    return (await caches.keys()).filter((name) => name.startsWith(prefix));
  }, `seringue ${url} `);
}

// Reloads the page until the worker of the release that names its cache
// `name` is the one that serves it, and the page is of that release.
async function reloadUntilServedBy(page, url, name) {
  const seen = [];
  for (let reload = 0; reload < 5; ++reload) {
    await page.reload();
    await h.waitForForm(page);
    const names = await pageCaches(page, url);
    seen.push(names.join(', '));
    if (names.length === 1 && names[0] === name) {
      await page.reload();
      await h.waitForForm(page);
      return;
    }
  }
  assert.fail(`the new worker never took over; this page's caches after each reload: ${seen.join(' | ')}`);
}

// Each file a cache holds, by its path, with the SHA-256 of its bytes.
async function cachedFiles(page, name) {
  return page.evaluate(async (cacheName) => {
    const cache = await caches.open(cacheName);
    const files = {};
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      files[new URL(request.url).pathname] = [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
    }
    return files;
  }, name);
}

async function sha256(file) {
  return createHash('sha256').update(await readFile(file)).digest('hex');
}

test('a new release installs its own files, not those the browser kept', async (t) => {
  const top = await mkdtemp(join(tmpdir(), 'seringue-update-'));
  t.after(() => rm(top, { recursive: true, force: true }));
  const first = join(top, 'first');
  const second = join(top, 'second');
  const served = join(top, 'served');
  await cp(h.siteFolder(), first, { recursive: true });
  await secondRelease(second);
  await dateInThePast(first, 30);
  await dateInThePast(second, 20);
  for (const plain of ['seringue.css', 'seringue-core.js', 'seringue.js']) {
    assert.notEqual(h.siteName(plain, second), h.siteName(plain, first), `${plain} kept its name`);
  }

  await replaceContent(served, first);
  await dateInThePast(served, 30);
  const url = await startPythonServer(t, served);
  const { page } = await h.newSession(t, shared.browser);
  await page.goto(url);
  await h.waitForForm(page);
  await reloadUntilServedBy(page, url, await cacheName(first, url));

  await replaceContent(served, second);
  await dateInThePast(served, 20);
  const name = await cacheName(second, url);
  await reloadUntilServedBy(page, url, name);

  await t.test("the worker's cache holds the new release's files", async () => {
    const cached = await cachedFiles(page, name);
    const expected = {
      '/': await sha256(join(second, 'index.html')),
      '/manifest.webmanifest': await sha256(join(second, 'manifest.webmanifest')),
      '/icons/seringue-16.png': await sha256(join(second, 'icons', 'seringue-16.png')),
      '/icons/seringue-32.png': await sha256(join(second, 'icons', 'seringue-32.png')),
    };
    const named = ['picture.png', 'seringue-core.js', 'seringue-core.wasm', 'seringue-guard.js', 'seringue.css', 'seringue.js'];
    for (const plain of named) {
      const file = h.siteName(plain, second);
      expected[`/${file}`] = await sha256(join(second, file));
    }
    assert.deepEqual(cached, expected);
  });

  await t.test('the page has the new style and the new core', async () => {
    const loaded = await page.evaluate(async () => {
      const style = document.querySelector('link[rel="stylesheet"]').href;
      const core = performance
        .getEntriesByType('resource')
        .map((entry) => entry.name)
        .find((resource) => /\/seringue-core\.[0-9a-f]+\.js$/.test(resource));
      return {
        style: new URL(style).pathname,
        styleText: await (await fetch(style)).text(),
        core: new URL(core).pathname,
        coreText: await (await fetch(core)).text(),
      };
    });
    assert.equal(loaded.style, `/${h.siteName('seringue.css', second)}`);
    assert.ok(loaded.styleText.endsWith(`${kStyleMark}\n`), 'the style is the first release');
    assert.equal(loaded.core, `/${h.siteName('seringue-core.js', second)}`);
    assert.ok(loaded.coreText.endsWith(`${kCoreMark}\n`), 'the core is the first release');
  });
});
