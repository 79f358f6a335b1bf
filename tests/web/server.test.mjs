// The test server itself, on a folder of its own: the types it serves files
// with, nothing outside the site folder whatever the path says, no folder
// listing, a copy still current not sent again, every request recorded,
// and a stop that cuts the network.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, rm, symlink, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import * as h from './harness.mjs';

let top;
let site;
before(async () => {
  top = await mkdtemp(join(tmpdir(), 'seringue-web-server-'));
  const root = join(top, 'site');
  await mkdir(join(root, 'sub'), { recursive: true });
  await mkdir(join(root, 'empty'));
  await writeFile(join(top, 'secret.txt'), 'outside the site\n');
  const files = {
    'index.html': '<!doctype html><title>t</title>',
    'app.js': 'export {};',
    'style.css': 'body{}',
    'core.wasm': Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]),
    'manifest.webmanifest': '{}',
    'icon.png': Buffer.from([0x89, 0x50, 0x4e, 0x47]),
    'sub/index.html': '<!doctype html><title>sub</title>',
    'data.bin': Buffer.from([1, 2, 3]),
  };
  for (const [name, body] of Object.entries(files)) await writeFile(join(root, name), body);
  await symlink(top, join(root, 'link'));
  site = await h.startSite(root);
});
after(async () => {
  await site?.stop();
  if (top) await rm(top, { recursive: true, force: true });
});

// A request with its path sent as written, never normalised by the client.
function raw(method, path, server = site, headers = {}) {
  return new Promise((resolve, reject) => {
    const url = new URL(server.origin);
    const req = request({ host: url.hostname, port: url.port, method, path, headers, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({
          status: response.statusCode,
          type: response.headers['content-type'],
          tag: response.headers.etag,
          body: Buffer.concat(chunks).toString(),
        }),
      );
    });
    req.on('error', reject);
    req.end();
  });
}

const kTypes = [
  ['/', 'text/html; charset=utf-8'],
  ['/index.html', 'text/html; charset=utf-8'],
  ['/app.js', 'text/javascript; charset=utf-8'],
  ['/style.css', 'text/css; charset=utf-8'],
  ['/core.wasm', 'application/wasm'],
  ['/manifest.webmanifest', 'application/manifest+json'],
  ['/icon.png', 'image/png'],
  ['/data.bin', 'application/octet-stream'],
  ['/sub/', 'text/html; charset=utf-8'],
];

test('each file served with its type', async (t) => {
  for (const [path, type] of kTypes) {
    await t.test(path, async () => {
      const response = await raw('GET', path);
      assert.equal(response.status, 200);
      assert.equal(response.type, type);
    });
  }
});

const kRefused = [
  '/../secret.txt',
  '/%2e%2e/secret.txt',
  '/..%2fsecret.txt',
  '/sub/../../secret.txt',
  '/sub/%2e%2e/%2e%2e/secret.txt',
  '/..%5csecret.txt',
  '/link/secret.txt',
  '/index.html%00.png',
  '/%zz',
  '/empty/',
  '/missing.html',
];

test('nothing outside the site folder, no folder listing', async (t) => {
  for (const path of kRefused) {
    await t.test(path, async () => {
      const response = await raw('GET', path);
      assert.equal(response.status, 404, `${path} answered ${response.status}`);
      assert.ok(!response.body.includes('outside the site'));
    });
  }
});

test('only GET and HEAD', async () => {
  assert.equal((await raw('POST', '/index.html')).status, 405);
  const head = await raw('HEAD', '/index.html');
  assert.equal(head.status, 200);
  assert.equal(head.body, '');
});

// A path served otherwise than the folder holds it, as a test of a broken
// server needs: each row the override's answer and what the client gets.
const kOverrides = [
  { path: '/app.js', given: { status: 404 }, status: 404, type: 'text/plain; charset=utf-8', body: 'not found\n' },
  { path: '/style.css', given: { type: 'text/plain' }, status: 200, type: 'text/plain', body: 'body{}' },
  { path: '/new.js', given: { body: 'let x;' }, status: 200, type: 'text/javascript; charset=utf-8', body: 'let x;' },
  {
    path: '/index.html',
    given: { status: 500, type: 'text/html', body: '<p>down' },
    status: 500,
    type: 'text/html',
    body: '<p>down',
  },
  { path: '/manifest.webmanifest', given: undefined, status: 200, type: 'application/manifest+json', body: '{}' },
  { path: '/missing.html', given: undefined, status: 404, type: 'text/plain; charset=utf-8', body: 'not found\n' },
];

test('an override serves a path otherwise than the folder holds it', async (t) => {
  const answers = new Map(kOverrides.map((row) => [row.path, row.given]));
  const asked = [];
  const overridden = await h.startSite(site.root, {
    override: (pathname) => {
      asked.push(pathname);
      return answers.get(pathname);
    },
  });
  t.after(() => overridden.stop());
  for (const row of kOverrides) {
    await t.test(`${row.path} ${JSON.stringify(row.given)}`, async () => {
      const { status, type, body } = await raw('GET', row.path, overridden);
      assert.deepEqual({ status, type, body }, { status: row.status, type: row.type, body: row.body });
    });
  }
  assert.deepEqual(asked, kOverrides.map((row) => row.path), 'the override is asked for each path');
});

// As a browser asks whether its copy is still current: by the tag the file
// came with.
test('a copy still current is not sent again', async (t) => {
  const first = await raw('GET', '/style.css');
  assert.match(first.tag ?? '', /^"[0-9a-f]{16}"$/);
  const kAsked = [
    { name: 'its own tag', tag: first.tag, status: 304, body: '' },
    { name: "another file's tag", tag: (await raw('GET', '/app.js')).tag, status: 200, body: 'body{}' },
    { name: 'a tag of no file', tag: '"0000000000000000"', status: 200, body: 'body{}' },
  ];
  for (const { name, tag, status, body } of kAsked) {
    await t.test(name, async () => {
      const answer = await raw('GET', '/style.css', site, { 'If-None-Match': tag });
      assert.deepEqual({ status: answer.status, body: answer.body }, { status, body });
    });
  }
});

test('every request recorded, and a stop refuses the next', async () => {
  const before = site.requests.length;
  await raw('GET', '/app.js?x=1');
  await raw('GET', '/missing.js');
  assert.deepEqual(site.requests.slice(before), [
    { method: 'GET', url: '/app.js?x=1', status: 200 },
    { method: 'GET', url: '/missing.js', status: 404 },
  ]);
  await site.stop();
  await assert.rejects(raw('GET', '/index.html'), { code: 'ECONNREFUSED' });
});
