// The two boxes on any screen, from a desktop's to a phone's at 400 % zoom:
// the result box keeps its five lines whole, each on one row, shrunk as a
// whole (transformed, never zoomed, which Firefox ESR lacks) when the screen
// is narrower than it; the error report wraps its lines within the screen
// and its text is never drawn smaller than the form's. Either stays within
// the screen, nothing of it cut. Every way a box falls short is listed.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';
import { kWorkedExample } from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

// A desktop, a phone, and a desktop of 1024 x 768 at 400 % zoom.
const kScreens = [
  { width: 1024, height: 768 },
  { width: 375, height: 667 },
  { width: 256, height: 192 },
];

const kBoxes = [
  { name: 'the result of the worked example', texts: kWorkedExample, id: 'resultBox' },
  { name: 'a report of letters in a field', texts: { ...kWorkedExample, dose: 'abc' }, id: 'errorReport' },
  {
    name: 'a report of long sentences',
    texts: { ...kWorkedExample, hourly_dose: '0', syringe_volume: '0' },
    id: 'errorReport',
  },
  {
    name: 'a report quoting a word wider than a phone',
    texts: { ...kWorkedExample, dose: 'x'.repeat(60) },
    id: 'errorReport',
  },
];

// The open box as drawn: its rectangle, its title and lines (how many rows
// each takes, how far it reaches, how high its text is drawn), whether
// anything overflows it, and how high the form's own text is drawn.
async function drawnBox(page) {
  return page.evaluate(() => {
    const textRects = (element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return [...range.getClientRects()].filter((rect) => rect.width > 0);
    };
    const dialog = [...document.querySelectorAll('dialog')].find((d) => d.open);
    const box = dialog.getBoundingClientRect();
    const title = dialog.querySelector('.title-bar');
    const lines = [...dialog.querySelectorAll('.line')].map((line) => {
      const rects = textRects(line);
      if (rects.length === 0) return null;
      const height = Math.max(...rects.map((r) => r.height));
      const tops = rects.map((r) => r.top).sort((a, b) => a - b);
      return {
        text: line.textContent,
        rows: 1 + tops.filter((top, i) => i > 0 && top - tops[i - 1] > height / 2).length,
        left: Math.min(...rects.map((r) => r.left)),
        right: Math.max(...rects.map((r) => r.right)),
        height,
      };
    });
    const style = getComputedStyle(dialog);
    return {
      id: dialog.id,
      viewport: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      box: { left: box.left, right: box.right, top: box.top, bottom: box.bottom },
      titleCut: title.scrollWidth > title.clientWidth,
      lines: lines.filter((line) => line !== null),
      overflowsSideways: dialog.scrollWidth > dialog.clientWidth,
      scrollsWhereTooShort: dialog.scrollHeight <= dialog.clientHeight || ['auto', 'scroll'].includes(style.overflowY),
      zoom: style.zoom ?? '1',
      formText: Math.max(...textRects(document.getElementById('Label4')).map((r) => r.height)),
    };
  });
}

function faultsOf(drawn, expectedId) {
  const faults = [];
  const { viewport, box } = drawn;
  if (drawn.id !== expectedId) faults.push(`the box is ${drawn.id}`);
  if (box.left < -0.5 || box.right > viewport.width + 0.5 || box.top < -0.5 || box.bottom > viewport.height + 0.5) {
    faults.push(
      `the box spans ${box.left}..${box.right} x ${box.top}..${box.bottom} of ${viewport.width} x ${viewport.height}`,
    );
  }
  if (!['1', ''].includes(drawn.zoom)) faults.push(`the box is zoomed: ${drawn.zoom}`);
  if (drawn.titleCut) faults.push('the title is cut');
  if (drawn.overflowsSideways) faults.push('the box overflows sideways');
  if (!drawn.scrollsWhereTooShort) faults.push('the box is taller than it shows, and does not scroll');
  for (const line of drawn.lines) {
    if (line.left < box.left - 0.5 || line.right > box.right + 0.5) {
      faults.push(`"${line.text}" spans ${line.left}..${line.right}, beyond the box`);
    }
    if (drawn.id === 'resultBox' && line.rows !== 1) faults.push(`"${line.text}" on ${line.rows} rows`);
    if (drawn.id === 'errorReport' && line.height < drawn.formText - 0.25) {
      faults.push(`"${line.text}" drawn ${line.height} px high, the form's text ${drawn.formText} px`);
    }
  }
  return faults;
}

test('each box within the screen, its text readable', async (t) => {
  for (const viewport of kScreens) {
    await t.test(`${viewport.width} x ${viewport.height}`, { skip: h.viewportNotShown(viewport) }, async (t) => {
      const { page } = await shared.openForm(t, { viewport });
      for (const row of kBoxes) {
        await t.test(row.name, async () => {
          await h.setFields(page, row.texts);
          await h.calculer(page);
          const drawn = await drawnBox(page);
          await page.locator(`#${drawn.id} button`).click();
          await h.waitForNoBox(page);
          assert.deepEqual(faultsOf(drawn, row.id), []);
        });
      }
    });
  }
});

test('the result box refitted when the screen narrows and widens with it open', async (t) => {
  const { page } = await shared.openForm(t, { viewport: kScreens[0] });
  await h.typeFields(page, kWorkedExample);
  await h.calculer(page);
  for (const viewport of [kScreens[2], kScreens[0]]) {
    await t.test(`to ${viewport.width} x ${viewport.height}`, { skip: h.viewportNotShown(viewport) }, async () => {
      await page.setViewportSize(viewport);
      await h.settle(page);
      assert.deepEqual(faultsOf(await drawnBox(page), 'resultBox'), []);
    });
  }
});
