// Writes into the page what it needs to draw and wire the window before its
// core has arrived, as the core itself answers it: the core is loaded here,
// at build time, through the page's own loader. The window's controls go
// into index.html as markup, where the layout table puts them and in its
// tab order, and their places and the window's face into the stylesheet,
// so that the browser draws the window as it reads the page; what the
// script needs to wire them goes into index.html as a JSON data block, which
// the page's security policy allows as it runs no script:
//
//   node core_answers.mjs INDEX_IN STYLESHEET_IN LOADER INDEX_OUT STYLESHEET_OUT
//
// INDEX_IN holds the window's empty client area, <div class="client"></div>,
// and the empty block, <script type="application/json" id="coreAnswers">
// </script>; LOADER is seringue-core.js beside the built seringue-core.wasm.
import { readFile, writeFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

const [indexIn, stylesheetIn, loader, indexOut, stylesheetOut] = process.argv.slice(2);
if (stylesheetOut === undefined) {
  throw new Error('usage: node core_answers.mjs INDEX_IN STYLESHEET_IN LOADER INDEX_OUT STYLESHEET_OUT');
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

// What the script wires the window's controls by, the rest of the table
// being in the markup and the stylesheet: each control's name, kind, field
// and role, the tab cycle, the design's face (which it checks the browser
// has).
function wiringOf(form) {
  return {
    fontFamily: form.fontFamily,
    tabCycle: form.tabCycle,
    controls: form.controls.map(({ name, kind, field, role }) => ({ name, kind, field, role })),
  };
}

const form1 = core.form1();
const answers = {
  form1: wiringOf(form1),
  Field: core.Field,
  fieldLengthLimit: core.fieldLengthLimit,
  fields: fieldsOf(form1),
};

const kEscapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const escaped = (text) => String(text).replace(/[&<>"]/g, (c) => kEscapes[c]);
const attributes = (pairs) => Object.entries(pairs)
    .map(([name, value]) => ` ${name}="${escaped(value)}"`).join('');

function classOf(control) {
  return ['control', control.kind, ...['centred', 'bold', 'greyed'].filter((flag) => control[flag])]
      .join(' ');
}

// A caption names its field for a screen reader and moves the focus to it
// on a click, as the label of a desktop field does. A field's unit is its
// accessible description, read from an element of its own: the unit label
// beside it may stand for another field too. The browser must neither keep
// nor offer what a field holds, nor correct it; a tablet shows its keypad
// for numbers.
function controlMarkup(control, captions, inside) {
  const own = { id: control.name, class: classOf(control) };
  switch (control.kind) {
    case 'label': {
      const field = captions.get(control.text);
      const tag = field ? 'label' : 'div';
      return `<${tag}${attributes(field ? { ...own, for: field } : own)}>${escaped(control.text)}</${tag}>`;
    }
    case 'field': {
      const description = `${control.name}Description`;
      return `<input${attributes({
        type: 'text', ...own, value: control.text, autocomplete: 'off', spellcheck: 'false',
        autocapitalize: 'off', autocorrect: 'off', inputmode: 'decimal',
        'aria-describedby': description,
      })}><span${attributes({ id: description })} hidden>${
        escaped(answers.fields[control.field].accessibleDescription)}</span>`;
    }
    case 'button':
      return `<button${attributes({ type: 'button', ...own })}>${escaped(control.text)}</button>`;
    case 'group': {
      const title = `${control.name}Title`;
      return `<div${attributes({ ...own, role: 'group', 'aria-labelledby': title })}><span${
        attributes({ class: 'group-title', id: title })}>${escaped(control.text)}</span>${inside}</div>`;
    }
    case 'picture':
      // A picture of the program's subject: decorative.
      return `<img${attributes({ ...own, src: 'picture.png', alt: '' })}>`;
  }
  throw new Error(`control ${control.name}: unknown kind ${control.kind}`);
}

// Every control of the table, in the tab order, which is also the order a
// screen reader reads them in, each within its container.
function clientMarkup(form) {
  const captions = new Map(form.controls.filter((c) => c.kind === 'field')
                               .map((c) => [c.caption, c.name]));
  const readingOrder = [...form.controls].sort((a, b) => a.tabIndex - b.tabIndex);
  const within = (container) => readingOrder.filter((c) => c.container === container)
      .map((c) => controlMarkup(c, captions, within(c.name))).join('');
  return within('');
}

// Each control where the table puts it, in CSS pixels; rows drawn later
// stand over earlier ones. The design's face first, then the table's
// fallbacks in turn: the browser takes the first it has (the script checks
// the captions fit).
function formRules(form) {
  const px = (rect) => `left:${rect.left}px;top:${rect.top}px;width:${rect.width}px;height:${rect.height}px`;
  const families = [form.fontFamily, ...form.fallbackFamilies].map((family) => `"${family}"`);
  return [
    `:root{--font-size:${form.fontPoints}pt;--form-font:${[...families, 'sans-serif'].join(',')}}`,
    `.client{width:${form.clientArea.width}px;height:${form.clientArea.height}px}`,
    ...form.controls.map((control, row) => `#${control.name}{${px(control.rect)};z-index:${row}}`),
  ].join('\n');
}

// Replaces the one `empty` in `text` with `full`.
function filled(text, empty, full, file) {
  if (text.split(empty).length !== 2) throw new Error(`${file}: not one ${empty}`);
  return text.replace(empty, () => full);
}

// No "<" in the block, so that no text of the core's can end it.
const json = JSON.stringify(answers).replaceAll('<', '\\u003c');
const block = '<script type="application/json" id="coreAnswers"></script>';
const client = '<div class="client"></div>';
const title = '<title>seringue.example</title>';
const titleBar = '<span id="form1Title">seringue.example</span>';
let index = await readFile(indexIn, 'utf8');
index = filled(index, block, block.replace('><', `>${json}<`), indexIn);
index = filled(index, client, client.replace('><', `>${clientMarkup(form1)}<`), indexIn);
index = filled(index, title, `<title>${escaped(form1.title)}</title>`, indexIn);
index = filled(index, titleBar, titleBar.replace(/>.*</, `>${escaped(form1.title)}<`), indexIn);
await writeFile(indexOut, index);
await writeFile(stylesheetOut, `${await readFile(stylesheetIn, 'utf8')}\n${formRules(form1)}\n`);
