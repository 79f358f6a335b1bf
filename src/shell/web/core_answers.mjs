// Writes into the page what it needs to draw and wire the window before its
// core has arrived, as the core itself answers it: the core is loaded here,
// at build time, through the page's own loader, and its answers go into
// index.html as a JSON data block, which the page's security policy allows
// as it runs no script:
//
//   node core_answers.mjs INDEX_IN LOADER INDEX_OUT
//
// INDEX_IN holds the empty block, <script type="application/json"
// id="coreAnswers"></script>; LOADER is seringue-core.js beside the built
// seringue-core.wasm.
import { readFile, writeFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

const [indexIn, loader, indexOut] = process.argv.slice(2);
if (indexOut === undefined) {
  throw new Error('usage: node core_answers.mjs INDEX_IN LOADER INDEX_OUT');
}

// The loader fetches the WebAssembly beside it, as a server names it;
// node's fetch reads no file, so the file is read and named so here.
globalThis.fetch = async (url) => new Response(await readFile(new URL(url)), {
  headers: { 'Content-Type': 'application/wasm' },
});

const { default: loadSeringueCore } = await import(pathToFileURL(loader).href);
const core = await loadSeringueCore();

// Each field's description, its start text (the text its control starts
// with) and whether that text selects whole on focus, by the name the page
// reads the field by.
function fieldsOf(form) {
  return Object.fromEntries(form.controls.filter((control) => control.kind === 'field')
      .map((control) => [control.field, {
        accessibleDescription: core.accessibleDescription(core.Field[control.field]),
        startText: control.text,
        startTextSelectsWhole: core.selectsWholeOnFocus(control.text),
      }]));
}

const form1 = core.form1();
const answers = {
  form1,
  Field: core.Field,
  fieldLengthLimit: core.fieldLengthLimit,
  fields: fieldsOf(form1),
};

// No "<" in the block, so that no text of the core's can end it.
const json = JSON.stringify(answers).replaceAll('<', '\\u003c');
const empty = '<script type="application/json" id="coreAnswers"></script>';
const index = await readFile(indexIn, 'utf8');
if (index.split(empty).length !== 2) throw new Error(`${indexIn}: not one empty block ${empty}`);
await writeFile(indexOut, index.replace(empty, () => empty.replace('><', `>${json}<`)));
