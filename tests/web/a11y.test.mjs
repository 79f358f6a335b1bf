// The form and its boxes for a nurse who uses a screen reader or the
// keyboard alone, or who reads them in the system's light theme or its dark
// one: axe-core, run in the page, finds no violation, and every text is
// drawn at 4.5:1 or more against what is behind it.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

const kColorSchemes = ['light', 'dark'];

// What axe-core finds wrong, and the texts whose contrast it could not
// decide: a contrast left undecided is no contrast checked.
async function violations(page) {
  await h.addAxe(page);
  const { found, undecided } = await page.evaluate(async () => {
    const results = await window.axe.run(document);
    return { found: results.violations, undecided: results.incomplete.filter((v) => v.id === 'color-contrast') };
  });
  return [...found, ...undecided].map(
    (v) => `${v.id} (${v.impact}): ${v.help}; at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
  );
}

const kStates = {
  'the form as it opens': async () => {},
  'the result box open': async (page) => {
    await h.typeFields(page, { dose: '500', ampoule_volume: '10', hourly_dose: '20', syringe_volume: '50' });
    assert.equal((await h.calculer(page)).id, 'resultBox');
  },
  'the error report open': async (page) => {
    assert.equal((await h.calculer(page)).id, 'errorReport');
  },
  'the report for a text too long open': async (page) => {
    await page.locator('#txtDosage').focus();
    await page.evaluate(() => navigator.clipboard.writeText('5'.repeat(100000)));
    await page.keyboard.press('Control+KeyV');
    assert.equal((await h.waitForBox(page)).id, 'errorReport');
  },
  'the form stopped': async (page) => {
    await page.locator('#Command2').click();
    await h.settle(page);
  },
};

test('axe-core finds no violation', async (t) => {
  for (const colorScheme of kColorSchemes) {
    await t.test(colorScheme, async (t) => {
      for (const [state, reach] of Object.entries(kStates)) {
        await t.test(state, async (t) => {
          // The page's Content Security Policy refuses inline scripts, as it
          // should; axe-core is let in past it.
          const session = await shared.openForm(t, { bypassCSP: true, colorScheme });
          const { page } = session;
          await h.allowClipboard(session, shared.site.origin);
          await reach(page);
          assert.deepEqual(await violations(page), []);
        });
      }
    });
  }
});

// WCAG 2's relative luminance of an sRGB colour, its channels from 0 to 255.
function luminance([red, green, blue]) {
  const linear = (channel) => {
    const c = channel / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

function contrast(one, other) {
  const [lighter, darker] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (lighter + 0.05) / (darker + 0.05);
}

// A colour [r, g, b, alpha] drawn over an opaque one.
function over([red, green, blue, alpha], under) {
  return [red, green, blue].map((channel, i) => channel * alpha + under[i] * (1 - alpha));
}

// What the backgrounds behind a text add up to, nearest first down to the
// first opaque one.
function behind(layers) {
  assert.equal(layers.at(-1)?.[3], 1, `nothing opaque behind: ${JSON.stringify(layers)}`);
  return layers.slice(0, -1).reduceRight((under, layer) => over(layer, under), layers.at(-1).slice(0, 3));
}

test('the contrast of two colours, as WCAG figures it', async (t) => {
  const kPairs = [
    { one: [0, 0, 0], other: [255, 255, 255], ratio: '21.00' },
    { one: [0x76, 0x76, 0x76], other: [255, 255, 255], ratio: '4.54' },
    { one: [0x77, 0x77, 0x77], other: [255, 255, 255], ratio: '4.48' },
    { one: [0xf0, 0xf0, 0xf0], other: [0x6c, 0x6c, 0x6c], ratio: '4.61' },
  ];
  for (const { one, other, ratio } of kPairs) {
    await t.test(`${one} on ${other}`, () => {
      assert.equal(contrast(one, other).toFixed(2), ratio);
    });
  }
  await t.test('black at half over white', () => {
    assert.deepEqual(behind([[0, 0, 0, 0.5], [255, 255, 255, 1]]), [127.5, 127.5, 127.5]);
  });
});

// Every text the nurse can read as the page stands: each element that
// holds text of its own (a field, its value), with its colour and the
// backgrounds behind it. The rest of the page under a modal box, and the
// stopped form, are out of use and not read. `kinds` are selectors that
// must each match a text read, so that the check cannot pass on none.
// And the focused element's ring, with what it is drawn over: the element
// itself when the ring is inside it, else what the element stands on.
function readColours(kinds) {
  const rgba = (css) => {
    const parts = css.match(/^rgba?\(([\d.]+), ([\d.]+), ([\d.]+)(?:, ([\d.]+))?\)$/);
    if (!parts) throw new Error(`a colour this check cannot read: ${css}`);
    return [+parts[1], +parts[2], +parts[3], parts[4] === undefined ? 1 : +parts[4]];
  };
  const ownText = (element) =>
    element instanceof HTMLInputElement
      ? element.value
      : [...element.childNodes]
          .filter((node) => node.nodeType === Node.TEXT_NODE)
          .map((node) => node.textContent)
          .join('')
          .trim();
  const drawn = (element) =>
    element.getClientRects().length > 0 && getComputedStyle(element).visibility === 'visible';
  const layersBehind = (element) => {
    const layers = [];
    for (let at = element; at; at = at.parentElement) {
      const style = getComputedStyle(at);
      // Drawn through these, a colour is not the one the style gives.
      if (style.opacity !== '1' || style.filter !== 'none' || style.backgroundImage !== 'none') {
        throw new Error(`${at.id || at.className}: a colour under opacity, a filter or an image`);
      }
      const background = rgba(style.backgroundColor);
      if (background[3] > 0) layers.push(background);
      if (background[3] === 1) break;
    }
    return layers;
  };
  const modal = [...document.querySelectorAll('dialog')].find((dialog) => dialog.matches(':modal'));
  const texts = [...(modal ?? document.body).querySelectorAll('*')].filter(
    (element) => ownText(element) !== '' && drawn(element) && !element.closest('[inert]'),
  );
  const focused = document.activeElement;
  const ring = getComputedStyle(focused);
  return {
    texts: texts.map((element) => ({
      name: `${element.id ? `#${element.id}` : element.className} "${ownText(element).slice(0, 30)}"`,
      colour: rgba(getComputedStyle(element).color),
      layers: layersBehind(element),
      inTitleBar: element.closest('.title-bar') !== null,
    })),
    kinds: kinds.filter((kind) => texts.some((element) => element.matches(kind))),
    focusRing: {
      focused: focused.id,
      style: ring.outlineStyle,
      width: ring.outlineWidth,
      colour: rgba(ring.outlineColor),
      layers: layersBehind(parseFloat(ring.outlineOffset) < 0 ? focused : focused.parentElement),
    },
  };
}

const kTextStates = [
  {
    state: 'the form as it opens',
    kinds: ['#form1Title', '.label.greyed', '.label.bold', '.group-title', '.group .label', '.field', '.button'],
  },
  { state: 'the result box open', kinds: ['#resultTitle', '#resultText .line', '#resultOk'] },
  { state: 'the error report open', kinds: ['#errorTitle', '#errorText .line', '#errorOk'] },
  { state: 'the form stopped', kinds: ['#form1Title', '#stoppedNotice'] },
];

// The window follows the system's theme: its texts dark on light under a
// light theme, light on dark under a dark one; a title bar's always light on
// its colour.
const kTextOnBackground = { light: 'dark on light', dark: 'light on dark' };

function textOnBackground(text, background) {
  return luminance(text) > luminance(background) ? 'light on dark' : 'dark on light';
}

test('every text is drawn at 4.5:1 or more against what is behind it, in the theme', async (t) => {
  for (const colorScheme of kColorSchemes) {
    await t.test(colorScheme, async (t) => {
      for (const { state, kinds } of kTextStates) {
        await t.test(state, async (t) => {
          const { page } = await shared.openForm(t, { colorScheme });
          await kStates[state](page);
          const read = await page.evaluate(readColours, kinds);
          assert.deepEqual(read.kinds, kinds, 'texts of each kind are read');
          const drawn = read.texts.map(({ name, colour, layers, inTitleBar }) => {
            const background = behind(layers);
            const text = over(colour, background);
            return {
              name,
              ratio: contrast(text, background),
              seen: textOnBackground(text, background),
              wanted: inTitleBar ? 'light on dark' : kTextOnBackground[colorScheme],
            };
          });
          const faint = drawn
            .filter(({ ratio }) => ratio < 4.5)
            .map(({ name, ratio }) => `${name} at ${ratio.toFixed(2)}:1`);
          assert.deepEqual(faint, []);
          const outOfTheme = drawn
            .filter(({ seen, wanted }) => seen !== wanted)
            .map(({ name, seen }) => `${name}: ${seen}`);
          assert.deepEqual(outOfTheme, []);
        });
      }
    });
  }
});

// The greyed caption as drawn keeps, in each theme, to the rule the core
// states for every shell: legible on the window's face, and a visible step
// from the window's other labels' text.
test('the greyed caption keeps to the core\'s contrasts, in the theme', async (t) => {
  for (const colorScheme of kColorSchemes) {
    await t.test(colorScheme, async (t) => {
      const { page } = await shared.openForm(t, { colorScheme });
      const form1 = await h.askCore(page, (core) => core.form1());
      const { onFaceContrast, fromTextContrast } = form1.greyedTextRule;
      const labels = form1.controls.filter((c) => c.kind === 'label' && c.container === '');
      const read = await page.evaluate(readColours, ['.label.greyed']);
      const drawn = (control) => {
        const text = read.texts.find(({ name }) => name.startsWith(`#${control.name} `));
        assert.ok(text, `#${control.name} is read`);
        const background = behind(text.layers);
        return { colour: over(text.colour, background), background };
      };
      const greyed = labels.filter((c) => c.greyed);
      assert.notDeepEqual(greyed, [], 'the table greys a caption');
      const plain = labels.filter((c) => !c.greyed).map(drawn);
      for (const control of greyed) {
        await t.test(control.name, () => {
          const { colour, background } = drawn(control);
          const onFace = contrast(colour, background);
          assert.ok(onFace >= onFaceContrast, `${onFace.toFixed(2)}:1 on the face`);
          for (const other of plain) {
            assert.deepEqual(other.background, background, 'on the same face as the other labels');
            const fromText = contrast(colour, other.colour);
            assert.ok(fromText >= fromTextContrast, `${fromText.toFixed(2)}:1 from the text`);
          }
        });
      }
    });
  }
});

// What a screen reader says of each field, from Chromium's accessibility
// tree: its caption as its name, the core's unit as its description.
async function fieldsInTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes
    .filter((node) => node.role?.value === 'textbox' && !node.ignored)
    .map((node) => ({ name: node.name?.value ?? null, description: node.description?.value ?? null }));
}

const kNoTree = h.engine !== 'chromium' && "reads Chromium's accessibility tree through the DevTools protocol";

test('each field is named by its caption and described by its unit', { skip: kNoTree }, async (t) => {
  const { page } = await shared.openForm(t);
  const expected = await h.askCore(page, (core) =>
    core
      .form1()
      .controls.filter((control) => control.kind === 'field')
      .sort((a, b) => a.tabIndex - b.tabIndex)
      .map((control) => ({
        name: control.caption,
        description: core.accessibleDescription(core.Field[control.field]),
      })),
  );
  assert.deepEqual(
    expected.map((field) => field.description),
    ['mg', 'mg/h', 'ml', 'ml'],
    'the core describes the four fields by their units',
  );
  assert.deepEqual(await fieldsInTree(page), expected);
});

// The nurse works from the keyboard: where the focus is shows, in either
// theme, by a ring at 3:1 or more against what it is drawn over.
const kFocusRings = [
  { state: 'the form as it opens', focus: '#txtDosage', style: 'solid' },
  { state: 'the form as it opens', focus: '#Command1', style: 'dotted' },
  { state: 'the result box open', focus: '#resultOk', style: 'dotted' },
];

test('the focus ring shows at 3:1 or more against what is around it', async (t) => {
  for (const colorScheme of kColorSchemes) {
    await t.test(colorScheme, async (t) => {
      for (const { state, focus, style } of kFocusRings) {
        await t.test(`${focus}, ${state}`, async (t) => {
          const { page } = await shared.openForm(t, { colorScheme });
          await kStates[state](page);
          await page.locator(focus).focus();
          const { focusRing } = await page.evaluate(readColours, []);
          assert.deepEqual(
            { focused: focusRing.focused, style: focusRing.style, width: focusRing.width },
            { focused: focus.slice(1), style, width: '1px' },
          );
          const background = behind(focusRing.layers);
          const ratio = contrast(over(focusRing.colour, background), background);
          assert.ok(ratio >= 3, `a ring at ${ratio.toFixed(2)}:1`);
        });
      }
    });
  }
});
