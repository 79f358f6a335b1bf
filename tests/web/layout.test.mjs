// Form1 as the page draws it: the window's title bar and client area, every
// control of the layout where the core puts it (in CSS px), with its kind,
// caption and accessible name, drawn in the layout's order where controls
// overlap; and on a screen narrower than the window, the same window scaled
// down whole, never reflowed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

// Each control, its rectangle measured from the client area's top left
// corner (Label3's from Frame1's), and each field's caption by the label
// that shows it. The captions are the core's (coreCaptions).
const kControls = [
  { name: 'Label1', kind: 'label' },
  { name: 'Label2', kind: 'label' },
  { name: 'Image1', kind: 'picture' },
  { name: 'Frame1', kind: 'group' },
  { name: 'Label3', kind: 'label', container: 'Frame1' },
  { name: 'Label11', kind: 'label' },
  { name: 'txtVS', kind: 'field', label: 'Label11' },
  { name: 'Label12', kind: 'label' },
  { name: 'Label10', kind: 'label' },
  { name: 'Label4', kind: 'label' },
  { name: 'txtDosage', kind: 'field', label: 'Label4' },
  { name: 'Label8', kind: 'label' },
  { name: 'Command1', kind: 'button' },
  { name: 'Label6', kind: 'label' },
  { name: 'txtVolume', kind: 'field', label: 'Label6' },
  { name: 'Label7', kind: 'label' },
  { name: 'Command2', kind: 'button' },
  { name: 'Label5', kind: 'label' },
  { name: 'txtPoso', kind: 'field', label: 'Label5' },
  { name: 'Label9', kind: 'label' },
];

// Each control's caption as the core gives it, by name: a field's is the
// text of the label that names it, the others' their own text; each field's
// start text; and the window's title.
async function coreCaptions(page) {
  return h.askCore(page, (core) => {
    const form1 = core.form1();
    const fields = form1.controls.filter((control) => control.kind === 'field');
    return {
      title: form1.title,
      startTexts: Object.fromEntries(fields.map((field) => [field.name, field.text])),
      of: Object.fromEntries(form1.controls.map((control) => [
        control.name, control.kind === 'field' ? control.caption : control.text,
      ])),
    };
  });
}

// Where the core puts each control, in CSS px at scale 1 from its
// container's origin, and the client area's size: what the page must draw.
async function coreLayout(page) {
  return h.askCore(page, (core) => {
    const form1 = core.form1();
    const rect = ({ left, top, width, height }) => [left, top, width, height];
    return {
      client: [form1.clientArea.width, form1.clientArea.height],
      rects: Object.fromEntries(form1.controls.map((control) => [control.name, rect(control.rect)])),
    };
  });
}

// Every control's rectangle as drawn, in CSS px of the page, from its
// container's origin: the client area's inside edge, or Frame1's outer one.
// Also the scale the client area is drawn at, and the form's bounding box.
async function measure(page) {
  return page.evaluate((controls) => {
    const client = document.querySelector('#Form1 .client');
    const clientBox = client.getBoundingClientRect();
    const scale = clientBox.width / client.offsetWidth;
    const origin = {
      x: clientBox.left + client.clientLeft * scale,
      y: clientBox.top + client.clientTop * scale,
    };
    const rects = {};
    for (const { name, container } of controls) {
      const element = document.getElementById(name);
      if (!element) continue;
      const box = element.getBoundingClientRect();
      const from = container ? document.getElementById(container).getBoundingClientRect() : null;
      const x0 = from ? from.left : origin.x;
      const y0 = from ? from.top : origin.y;
      rects[name] = [box.left - x0, box.top - y0, box.width, box.height];
    }
    // How many lines each label's text takes: a reflow would change it.
    const lines = {};
    for (const { name, kind } of controls) {
      if (kind !== 'label') continue;
      const range = document.createRange();
      range.selectNodeContents(document.getElementById(name));
      lines[name] = new Set([...range.getClientRects()].map((r) => Math.round(r.top / scale))).size;
    }
    const form = document.getElementById('Form1').getBoundingClientRect();
    return {
      scale,
      client: [clientBox.width, clientBox.height],
      rects,
      lines,
      form: { left: form.left, right: form.right, width: form.width },
      scrollWidth: document.documentElement.scrollWidth,
      viewportWidth: document.documentElement.clientWidth,
    };
  }, kControls);
}

function assertNear(actual, expected, tolerance, what) {
  assert.ok(
    actual.length === expected.length && actual.every((value, i) => Math.abs(value - expected[i]) <= tolerance),
    `${what}: [${actual.map((v) => v.toFixed(2)).join(', ')}], expected [${expected.join(', ')}]`,
  );
}

test('the page title and the window title bar', async (t) => {
  const { page } = await shared.openForm(t);
  const { title } = await coreCaptions(page);
  assert.equal(await page.evaluate(() => document.title), title);
  const bar = await page.evaluate(() => {
    const titleBar = document.querySelector('#Form1 .title-bar');
    if (!titleBar) return null;
    const client = document.querySelector('#Form1 .client').getBoundingClientRect();
    const icon = titleBar.querySelector('img, svg, canvas');
    return {
      text: titleBar.textContent.replace(/\s+/g, ' ').trim(),
      icon: icon ? { width: icon.getBoundingClientRect().width, loaded: icon.tagName !== 'IMG' || icon.naturalWidth > 0 } : null,
      aboveClient: titleBar.getBoundingClientRect().bottom <= client.top + 0.5,
    };
  });
  assert.ok(bar, 'no #Form1 .title-bar');
  assert.equal(bar.text, title);
  assert.ok(bar.icon && bar.icon.width > 0 && bar.icon.loaded, 'the title bar shows an icon');
  assert.ok(bar.aboveClient, 'the title bar stands above the client area');
});

test('every control at its place at scale 1', async (t) => {
  const { page } = await shared.openForm(t, { viewport: { width: 1024, height: 768 } });
  const drawn = await measure(page);
  const layout = await coreLayout(page);
  await t.test('the client area at scale 1, as the core sizes it', () => {
    assert.equal(drawn.scale, 1);
    assert.deepEqual(drawn.client, layout.client);
  });
  await t.test('the controls are the core\'s', () => {
    assert.deepEqual(Object.keys(layout.rects).sort(), kControls.map((control) => control.name).sort());
  });
  for (const control of kControls) {
    await t.test(control.name, () => {
      assert.ok(drawn.rects[control.name], `no #${control.name}`);
      assertNear(drawn.rects[control.name], layout.rects[control.name], 0.5, control.name);
    });
  }
});

test('every control of its kind, with its caption', async (t) => {
  const { page } = await shared.openForm(t);
  const captions = await coreCaptions(page);
  for (const control of kControls) {
    await t.test(control.name, async () => {
      const facts = await page.evaluate((id) => {
        const e = document.getElementById(id);
        return {
        tag: e.tagName,
        type: e.getAttribute('type'),
        value: e.value,
        text: e.textContent.replace(/\s+/g, ' ').trim(),
        labelIds: e.labels ? [...e.labels].map((l) => l.id) : [],
        labelledBy: (e.getAttribute('aria-labelledby') ?? '').split(/\s+/).filter(Boolean),
        alt: e.getAttribute('alt'),
        role: e.getAttribute('role'),
        ariaHidden: e.getAttribute('aria-hidden'),
        loaded: e.tagName === 'IMG' ? e.complete && e.naturalWidth > 0 : null,
        inClient: document.querySelector('#Form1 .client').contains(e),
        };
      }, control.name);
      assert.ok(facts.inClient, 'inside #Form1 .client');
      switch (control.kind) {
        case 'label':
          assert.equal(facts.text, captions.of[control.name]);
          if (control.container) {
            assert.ok(
              await page.evaluate(
                ([container, id]) => document.getElementById(container).contains(document.getElementById(id)),
                [control.container, control.name],
              ),
              `inside #${control.container}`,
            );
          }
          break;
        case 'field':
          assert.equal(facts.tag, 'INPUT');
          assert.equal(facts.type, 'text');
          assert.equal(facts.value, captions.startTexts[control.name]);
          assert.equal(captions.of[control.label], captions.of[control.name], `#${control.label} shows the caption`);
          assert.ok(
            facts.labelIds.includes(control.label) || facts.labelledBy.includes(control.label),
            `labelled by #${control.label} (labels: ${facts.labelIds}, aria-labelledby: ${facts.labelledBy})`,
          );
          break;
        case 'button':
          assert.equal(facts.tag, 'BUTTON');
          assert.equal(facts.type, 'button');
          assert.equal(facts.text, captions.of[control.name]);
          break;
        case 'group':
          break;
        case 'picture': {
          assert.equal(facts.tag, 'IMG');
          assert.ok(facts.loaded, 'the picture is drawn');
          const decorative =
            facts.alt === '' || facts.role === 'presentation' || facts.role === 'none' || facts.ariaHidden === 'true';
          assert.ok(decorative, `decorative (alt=${facts.alt}, role=${facts.role}, aria-hidden=${facts.ariaHidden})`);
          break;
        }
        default:
          assert.fail(`unknown kind ${control.kind}`);
      }
    });
  }
});

// What a screen reader finds: each field, button and group by its role and
// the name its caption gives it, and the picture not announced at all.
const kRoles = { field: 'textbox', button: 'button', group: 'group' };
const kNoRoles = h.engine !== 'chromium' && "Playwright's getByRole computes roles and accessible names";

test('every control found by its role and its caption', { skip: kNoRoles }, async (t) => {
  const { page } = await shared.openForm(t);
  const captions = await coreCaptions(page);
  for (const control of kControls.filter((c) => c.kind === 'picture' || c.kind in kRoles)) {
    await t.test(control.name, async () => {
      if (control.kind === 'picture') {
        const images = await page.getByRole('img').evaluateAll((all) => all.map((e) => e.id));
        assert.ok(!images.includes(control.name), 'not an image a screen reader announces');
      } else {
        assert.equal(
          await page.getByRole(kRoles[control.kind], { name: captions.of[control.name], exact: true })
            .evaluate((e) => e.id),
          control.name,
        );
      }
    });
  }
});

// Where controls overlap, the later row of the layout is drawn on top.
const kOverlaps = [
  { name: 'Label2 over Label1', point: [120, 29], top: 'Label2' },
  { name: 'the picture over Label1', point: [216.5, 20], top: 'Image1' },
  { name: 'the picture over Label2', point: [220, 30], top: 'Image1' },
  { name: 'Label3 over its frame', point: [8 + 140, 40 + 36], top: 'Label3' },
];

test('overlapping controls drawn in the layout order', async (t) => {
  const { page } = await shared.openForm(t);
  for (const row of kOverlaps) {
    await t.test(row.name, async () => {
      const hit = await page.evaluate(([x, y]) => {
        const client = document.querySelector('#Form1 .client').getBoundingClientRect();
        const ids = ['Label1', 'Label2', 'Image1', 'Frame1', 'Label3'];
        for (let e = document.elementFromPoint(client.left + x, client.top + y); e; e = e.parentElement) {
          if (ids.includes(e.id)) return e.id;
        }
        return null;
      }, row.point);
      assert.equal(hit, row.top);
    });
  }
});

// A screen narrower than the window: the window shrinks whole to the width,
// every control where it was relative to the others. Every way the page
// falls short is listed, not only the first.
function near(actual, expected, tolerance) {
  return actual.length === expected.length && actual.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}

async function assertScaledToFit(page, width, reference) {
  const drawn = await measure(page);
  const s = drawn.scale;
  const faults = [];
  if (!(s < 1)) faults.push(`drawn at scale ${s}`);
  if (drawn.form.left < -0.5 || drawn.form.right > width + 0.5) {
    faults.push(`the form spans ${drawn.form.left}..${drawn.form.right} of 0..${width}`);
  }
  if (drawn.form.width < 0.85 * width) faults.push(`the form takes only ${drawn.form.width} px of ${width}`);
  if (drawn.scrollWidth > width) faults.push(`the page scrolls sideways: ${drawn.scrollWidth} px wide`);
  const client = reference.layout.client.map((v) => v * s);
  if (!near(drawn.client, client, 0.75)) faults.push(`client area ${drawn.client}, expected ${client}`);
  for (const control of kControls) {
    const expected = reference.layout.rects[control.name].map((v) => v * s);
    if (!near(drawn.rects[control.name], expected, 0.75)) {
      const shown = drawn.rects[control.name].map((v) => v.toFixed(2));
      faults.push(`${control.name} at [${shown}], expected [${expected.map((v) => v.toFixed(2))}]`);
    }
  }
  for (const [name, lines] of Object.entries(reference.lines)) {
    if (drawn.lines[name] !== lines) faults.push(`${name} on ${drawn.lines[name]} lines, ${lines} at scale 1`);
  }
  assert.deepEqual(faults, [], `at ${width} px, scale ${s}`);
}

test('on a narrow screen the form scales down whole', async (t) => {
  let reference;
  await t.test('the lines of each label at 1024 px', async (t) => {
    const { page } = await shared.openForm(t, { viewport: { width: 1024, height: 768 } });
    reference = { ...(await measure(page)), layout: await coreLayout(page) };
    assert.equal(reference.scale, 1);
  });
  for (const width of [200, 150]) {
    await t.test(`loaded at ${width} px wide`, { skip: h.viewportNotShown({ width }) }, async (t) => {
      const { page } = await shared.openForm(t, { viewport: { width, height: 600 } });
      await assertScaledToFit(page, width, reference);
    });
  }
  await t.test('narrowed from 1024 to 200 px, then widened back', { skip: h.viewportNotShown({ width: 200 }) }, async (t) => {
    const { page } = await shared.openForm(t, { viewport: { width: 1024, height: 768 } });
    await page.setViewportSize({ width: 200, height: 600 });
    await h.settle(page);
    await assertScaledToFit(page, 200, reference);
    await page.setViewportSize({ width: 1024, height: 768 });
    await h.settle(page);
    const back = await measure(page);
    assert.equal(back.scale, 1);
    for (const control of kControls) {
      assertNear(back.rects[control.name], reference.layout.rects[control.name], 0.5, control.name);
    }
  });
});

// A browser that cannot run the core (too old, or a server that will not
// serve the .wasm) must not show a form that looks ready and calculates
// nothing: the window goes and the page says why.
test('without its core the page shows no form and says why', async (t) => {
  const copy = await mkdtemp(join(tmpdir(), 'seringue-no-core-'));
  t.after(() => rm(copy, { recursive: true, force: true }));
  await cp(h.siteFolder(), copy, { recursive: true });
  await rm(join(copy, h.siteName('seringue-core.wasm', copy)));
  const brokenSite = await h.startSite(copy);
  t.after(() => brokenSite.stop());
  const { page } = await h.newSession(t, shared.browser);
  await page.goto(brokenSite.url);
  const failure = page.locator('#startFailure');
  await page.waitForFunction(() => document.getElementById('startFailure')?.checkVisibility(), null, { timeout: 10000 });
  assert.match((await failure.innerText()).replace(/\s+/g, ' '), /n'a pas pu démarrer.*aucun calcul/);
  assert.equal(await page.locator('#Form1').isVisible(), false, 'the form is shown');
  assert.notEqual(await page.evaluate(() => document.documentElement.dataset.ready), 'true');
});

// The faces the stylesheet gives the window, as the build wrote them: the
// design's, then the layout table's fallbacks in turn, then the browser's
// own sans-serif.
test('the stylesheet gives the design\'s face, then the table\'s fallbacks', async (t) => {
  const { page } = await shared.openForm(t);
  const { fontFamily, fallbackFamilies } = await h.askCore(page, (core) => core.form1());
  const stack = await page.evaluate(() => {
    for (const sheet of document.styleSheets) {
      for (const rule of sheet.cssRules) {
        const value = rule.style?.getPropertyValue('--form-font');
        if (value) return value;
      }
    }
    return null;
  });
  assert.ok(stack, 'a rule of the stylesheet sets --form-font');
  assert.deepEqual(stack.split(',').map((family) => family.trim().replace(/^"(.*)"$/, '$1')),
                   [fontFamily, ...fallbackFamilies, 'sans-serif']);
});

// The window's face where the design's is missing: the stylesheet's faces in
// turn, the first the browser has in which every caption stays whole, else
// its own sans-serif. Served here with a stylesheet whose faces are chosen
// among the fonts the test machine has (fonts-dejavu, fonts-liberation),
// the wide DejaVu Sans before the narrow Liberation Sans Narrow, and with
// captions made wider still for the last row.
const kFaceChoices = [
  {
    name: 'the first face it has breaks captions: the next one that fits',
    rules: ':root{--form-font:"MS Sans Serif","DejaVu Sans","Liberation Sans Narrow",sans-serif}',
    chosen: '"Liberation Sans Narrow", sans-serif',
  },
  {
    name: 'no face keeps every caption whole: the browser\'s own sans-serif',
    rules: '.label,.button{letter-spacing:1em}',
    chosen: 'sans-serif',
  },
];

test('where the design\'s face is missing, the first that keeps every caption whole', async (t) => {
  const stylesheet = `/${h.siteName('seringue.css')}`;
  for (const row of kFaceChoices) {
    await t.test(row.name, async (t) => {
      const original = await readFile(join(h.siteFolder(), stylesheet));
      const site = await h.startSite(h.siteFolder(), {
        override: (pathname) => (pathname === stylesheet ? { body: `${original}\n${row.rules}\n` } : undefined),
      });
      t.after(() => site.stop());
      const { page } = await h.newSession(t, shared.browser);
      await page.goto(site.url);
      await h.waitForForm(page);
      assert.equal(await page.evaluate(() => document.documentElement.style.getPropertyValue('--form-font')),
                   row.chosen);
    });
  }
});
