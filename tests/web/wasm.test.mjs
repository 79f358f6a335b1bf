// The core's WebAssembly as browsers receive it: without exception handling,
// which older browsers refuse and the core does not need (it could only throw
// bad_alloc), and asking the page for nothing beyond what seringue-core.js
// gives it. Needs binaryen's wasm-opt, which emscripten brings.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { test } from 'node:test';

import * as h from './harness.mjs';

const wasmPath = join(h.siteFolder(), h.siteName('seringue-core.wasm'));
const bytes = await readFile(wasmPath);

// The ids of the module's sections, in order.
function sectionIds(module) {
  const ids = [];
  let at = 8;
  const unsigned = () => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = module[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  while (at < module.length) {
    ids.push(module[at++]);
    const length = unsigned();
    at += length;
  }
  return ids;
}

test('the core declares no exception tag', () => {
  const kTagSection = 13;
  assert.ok(!sectionIds(bytes).includes(kTagSection), 'the module has a tag section');
});

test('the core validates with every WebAssembly feature but exception handling', () => {
  try {
    execFileSync('wasm-opt', ['--all-features', '--disable-exception-handling', '--quiet', wasmPath],
                 { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    if (error.code === 'ENOENT') assert.fail('wasm-opt is missing: install binaryen');
    assert.fail(`wasm-opt refuses the core:\n${error.stderr}`);
  }
});

test('the core imports only what its loader gives it', () => {
  const imports = WebAssembly.Module.imports(new WebAssembly.Module(bytes));
  assert.deepEqual(imports, [
    { module: 'env', name: 'emscripten_notify_memory_growth', kind: 'function' },
    { module: 'wasi_snapshot_preview1', name: 'proc_exit', kind: 'function' },
  ]);
});

test('the core exports the functions its loader calls', () => {
  const exports = WebAssembly.Module.exports(new WebAssembly.Module(bytes))
      .map(({ name, kind }) => `${name} ${kind}`);
  for (const name of ['_initialize', 'malloc', 'free', 'seringue_fields', 'seringue_form1',
                      'seringue_calculer', 'seringue_selects_whole_on_focus',
                      'seringue_accessible_description', 'seringue_box_for_edit',
                      'seringue_field_length_limit']) {
    assert.ok(exports.includes(`${name} function`), `${name} is not exported`);
  }
  assert.ok(exports.includes('memory memory'), 'the memory is not exported');
});
