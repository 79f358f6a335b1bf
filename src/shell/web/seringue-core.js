// The core, seringue-core.wasm, as the page calls it: Form1 as data, the
// box for "Calculer", the reports and texts of the fields. The module's C
// functions take texts as UTF-8 bytes in its memory and give back JSON, which
// this turns into JavaScript values; it decides nothing of its own.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// What the module may ask of the page: to be told its memory has grown,
// which each call reads afresh anyway, and to stop, which it does only when
// out of memory, the one fault the core can meet.
const kImports = {
  env: { emscripten_notify_memory_growth() {} },
  wasi_snapshot_preview1: {
    proc_exit(code) { throw new Error(`seringue-core: stopped (${code})`); },
  },
};

// The answer the module left at `address`: JSON, ending in a NUL.
function answerAt(exports, address) {
  const bytes = new Uint8Array(exports.memory.buffer);
  return JSON.parse(decoder.decode(bytes.subarray(address, bytes.indexOf(0, address))));
}

// Calls `call` with an address and a length for each of `texts`, as UTF-8
// in the module's memory, freed once it returns.
function withTexts(exports, texts, call) {
  const encoded = texts.map((text) => encoder.encode(text));
  const size = encoded.reduce((sum, bytes) => sum + bytes.length, 0);
  const block = exports.malloc(Math.max(size, 1));
  if (block === 0) throw new RangeError('seringue-core: out of memory');
  try {
    const memory = new Uint8Array(exports.memory.buffer);
    const args = [];
    let at = block;
    for (const bytes of encoded) {
      memory.set(bytes, at);
      args.push(at, bytes.length);
      at += bytes.length;
    }
    return call(...args);
  } finally {
    exports.free(block);
  }
}

function coreOf(exports) {
  return {
    Field: answerAt(exports, exports.seringue_fields()),
    fieldLengthLimit: exports.seringue_field_length_limit(),
    form1: () => answerAt(exports, exports.seringue_form1()),
    calculer: (...texts) => withTexts(exports, texts, (...args) =>
      answerAt(exports, exports.seringue_calculer(...args))),
    selectsWholeOnFocus: (text) => withTexts(exports, [text], (...args) =>
      exports.seringue_selects_whole_on_focus(...args) !== 0),
    accessibleDescription: (field) =>
      answerAt(exports, exports.seringue_accessible_description(field)),
    boxForEdit: (field, length) =>
      answerAt(exports, exports.seringue_box_for_edit(field, length)),
  };
}

// Compiled as it arrives where the server names it WebAssembly; read whole
// first where it does not, as some servers of an intranet may not.
async function instantiate(response) {
  if (!response.ok) throw new Error(`seringue-core.wasm: HTTP ${response.status}`);
  if (response.headers.get('Content-Type') === 'application/wasm') {
    return WebAssembly.instantiateStreaming(response, kImports);
  }
  return WebAssembly.instantiate(await response.arrayBuffer(), kImports);
}

// Fetched as the page's <link rel="preload"> asks for it, so that the
// browser takes the copy it is already fetching.
export default async function loadSeringueCore() {
  const { instance } = await instantiate(await fetch(new URL('seringue-core.wasm', import.meta.url)));
  instance.exports._initialize();
  return coreOf(instance.exports);
}
