// Writes a file of the page as Debian's terser (a script) or clean-css (the
// stylesheet) makes it smaller, its meaning and its syntax kept (no newer
// syntax than it is written in), or the page itself without its comments:
// the page is sent before the form answers, and a ward's network may be
// slow.
//
//   NODE_PATH=/usr/share/nodejs node minify.mjs module|classic|stylesheet|page IN OUT
//
// A module is read as one, its own names shortened; a classic script keeps
// its global names. The page's comments are its developers' alone: nothing
// in it holds "<!--" but a comment.
import { readFile, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';

// Both are CommonJS packages, found through NODE_PATH.
const require = createRequire(import.meta.url);

async function minified(kind, text) {
  if (kind === 'page') return text.replace(/<!--[^]*?-->\n?/g, '');
  if (kind === 'stylesheet') {
    const CleanCSS = require('clean-css');
    const { styles, errors, warnings } = new CleanCSS().minify(text);
    if (errors.length > 0 || warnings.length > 0) throw new Error([...errors, ...warnings].join('\n'));
    return styles;
  }
  const { minify } = require('terser');
  return (await minify(text, { module: kind === 'module' })).code;
}

const [kind, input, output] = process.argv.slice(2);
if (!['module', 'classic', 'stylesheet', 'page'].includes(kind) || output === undefined) {
  throw new Error('usage: node minify.mjs module|classic|stylesheet|page IN OUT');
}
await writeFile(output, await minified(kind, await readFile(input, 'utf8')));
