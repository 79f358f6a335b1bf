// The site's own files use nothing newer than the oldest browsers the page
// runs in: one feature a browser lacks (a regex it cannot parse, a CSS
// property it ignores) refuses the module whole or draws the form wrong in
// it. Each row is a feature that at least one of those browsers lacks, the
// pattern that finds it in the files' text (CSS without its comments), and
// the first versions that have it, from MDN's compatibility data.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { extname, join, relative } from 'node:path';

import * as h from './harness.mjs';

// The oldest browsers the page runs in: Chrome and Edge 102 (`inert`),
// Firefox 115, the oldest ESR with `inert` (112), and Safari 16, the first
// to let WebAssembly run under 'wasm-unsafe-eval'.
const kBaseline = { chrome: 102, firefox: 115, safari: 16 };

const kFeatures = [
  { name: 'regex lookbehind', kinds: ['js'], pattern: /\(\?<[=!]/, since: { safari: 16.4 } },
  { name: 'class static blocks', kinds: ['js'], pattern: /\bstatic\s*\{/, since: { safari: 16.4 } },
  {
    name: 'String isWellFormed / toWellFormed',
    kinds: ['js'],
    pattern: /\.(is|to)WellFormed\(/,
    since: { chrome: 111, firefox: 119, safari: 16.4 },
  },
  { name: 'Array.fromAsync', kinds: ['js'], pattern: /Array\.fromAsync\b/, since: { chrome: 121, safari: 16.4 } },
  { name: 'import.meta.resolve', kinds: ['js'], pattern: /import\.meta\.resolve\b/, since: { chrome: 105, safari: 16.4 } },
  { name: 'AbortSignal.timeout', kinds: ['js'], pattern: /AbortSignal\.timeout\b/, since: { chrome: 103 } },
  {
    name: 'Promise.withResolvers',
    kinds: ['js'],
    pattern: /Promise\.withResolvers\b/,
    since: { chrome: 119, firefox: 121, safari: 17.4 },
  },
  {
    name: 'Object.groupBy / Map.groupBy',
    kinds: ['js'],
    pattern: /\b(Object|Map)\.groupBy\b/,
    since: { chrome: 117, firefox: 119, safari: 17.4 },
  },
  {
    name: 'Set methods',
    kinds: ['js'],
    pattern: /\.(symmetricDifference|isSubsetOf|isSupersetOf|isDisjointFrom)\(/,
    since: { chrome: 122, firefox: 127, safari: 17 },
  },
  { name: 'Intl.Segmenter', kinds: ['js'], pattern: /Intl\.Segmenter\b/, since: { firefox: 125 } },
  {
    name: 'popovers',
    kinds: ['js', 'html'],
    pattern: /\.(show|toggle)Popover\(|<[^>]*\spopover[\s=>]/,
    since: { chrome: 114, firefox: 125, safari: 17 },
  },
  { name: 'CSS zoom', kinds: ['css'], pattern: /(^|[\s;{])zoom\s*:/, since: { firefox: 126 } },
  { name: 'CSS zoom set by script', kinds: ['js'], pattern: /\.zoom\b|['"]zoom['"]/, since: { firefox: 126 } },
  { name: ':has()', kinds: ['css', 'js'], pattern: /:has\(/, since: { chrome: 105, firefox: 121 } },
  { name: ':modal', kinds: ['css'], pattern: /:modal\b/, since: { chrome: 105 } },
  { name: 'CSS nesting', kinds: ['css'], pattern: /&/, since: { chrome: 112, firefox: 117, safari: 16.5 } },
  { name: 'light-dark()', kinds: ['css'], pattern: /light-dark\(/, since: { chrome: 123, firefox: 120, safari: 17.5 } },
  { name: 'color-mix()', kinds: ['css'], pattern: /color-mix\(/, since: { chrome: 111, safari: 16.2 } },
  {
    name: 'container queries',
    kinds: ['css'],
    pattern: /@container\b|\bcontainer-(type|name)\s*:/,
    since: { chrome: 105 },
  },
  { name: '@property', kinds: ['css'], pattern: /@property\b/, since: { chrome: 85, firefox: 128, safari: 16.4 } },
  { name: 'text-wrap', kinds: ['css'], pattern: /\btext-wrap\b/, since: { chrome: 114, firefox: 121, safari: 17.5 } },
  { name: 'viewport units dvh, svh, lvh', kinds: ['css'], pattern: /\d[dsl]v[hw]\b/, since: { chrome: 108 } },
];

const kKinds = new Map([
  ['.js', 'js'],
  ['.mjs', 'js'],
  ['.css', 'css'],
  ['.html', 'html'],
]);

async function siteTexts() {
  const folder = h.siteFolder();
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  const texts = [];
  for (const entry of entries) {
    const kind = kKinds.get(extname(entry.name).toLowerCase());
    if (!entry.isFile() || !kind) continue;
    const path = join(entry.parentPath ?? entry.path, entry.name);
    let text = await readFile(path, 'utf8');
    if (kind === 'css') text = text.replace(/\/\*[\s\S]*?\*\//g, '');
    texts.push({ name: relative(folder, path), kind, text });
  }
  return texts;
}

const texts = await siteTexts();

test('the site has its page, its scripts and its stylesheet to read', () => {
  assert.deepEqual([...new Set(texts.map((file) => file.kind))].sort(), ['css', 'html', 'js']);
});

test('no feature newer than the oldest browsers the page runs in', async (t) => {
  for (const feature of kFeatures) {
    await t.test(feature.name, () => {
      const newer = Object.entries(feature.since).filter(([engine, version]) => version > kBaseline[engine]);
      assert.notDeepEqual(newer, [], 'a feature every browser of the baseline has is no fault');
      const users = texts
        .filter((file) => feature.kinds.includes(file.kind) && feature.pattern.test(file.text))
        .map((file) => `${file.name}: ${file.text.match(feature.pattern)[0]}`);
      assert.deepEqual(users, [], `missing before ${newer.map(([engine, version]) => `${engine} ${version}`).join(', ')}`);
    });
  }
});
