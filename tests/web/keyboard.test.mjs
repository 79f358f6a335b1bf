// The form from the keyboard alone, as the nurse works it: the tab cycle in
// both directions that never leaves the form, Space pressing the focused
// button, and Enter and Esc that do nothing, so that a stray key never
// calculates nor stops the program.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';
import { kWorkedExample } from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

// Where the focus is, and whether the browser window itself still has it
// (it would not once Tab has gone on to the browser's own controls).
async function focusState(page) {
  return page.evaluate(() => ({
    id: document.activeElement?.id ?? null,
    inForm: document.getElementById('Form1').contains(document.activeElement),
    hasFocus: document.hasFocus(),
  }));
}

async function pressAndRecord(page, key, times) {
  const stops = [];
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    const state = await focusState(page);
    assert.ok(state.inForm && state.hasFocus, `${key} #${i + 1} left the form for ${state.id ?? 'nothing'}`);
    stops.push(state.id);
  }
  return stops;
}

test('the form opens with the focus on Calculer', async (t) => {
  const { page } = await shared.openForm(t);
  assert.deepEqual(await focusState(page), { id: 'Command1', inForm: true, hasFocus: true });
});

// The core's tab cycle, the stop the form opens on first: the order every
// press of Tab follows, and Shift+Tab the other way.
const coreTabCycle = (page) => h.askCore(page, (core) => core.form1().tabCycle);

// The stop `places` away from `from` in the cycle, either way round.
function stopAfter(cycle, from, places) {
  const at = cycle.indexOf(from) + places;
  return cycle[((at % cycle.length) + cycle.length) % cycle.length];
}

for (const { key, step } of [
  { key: 'Tab', step: 1 },
  { key: 'Shift+Tab', step: -1 },
]) {
  test(`${key} goes round the core's tab cycle, twice over`, async (t) => {
    const { page } = await shared.openForm(t);
    const cycle = await coreTabCycle(page);
    const presses = 2 * cycle.length + 1;
    const expected = Array.from({ length: presses }, (_, i) => stopAfter(cycle, cycle[0], (i + 1) * step));
    assert.deepEqual(await pressAndRecord(page, key, presses), expected);
  });
}

test('Tab and Shift+Tab from each stop reach its neighbours in the cycle', async (t) => {
  const cycle = await coreTabCycle((await shared.openForm(t)).page);
  for (const from of cycle) {
    for (const [key, step] of [
      ['Tab', 1],
      ['Shift+Tab', -1],
    ]) {
      await t.test(`${key} from ${from}`, async (t) => {
        const { page } = await shared.openForm(t);
        await page.locator(`#${from}`).focus();
        await page.keyboard.press(key);
        assert.deepEqual(await focusState(page), { id: stopAfter(cycle, from, step), inForm: true, hasFocus: true });
      });
    }
  }
});

test('Tab after a click outside the form comes back into it', async (t) => {
  const { page } = await shared.openForm(t);
  const viewport = page.viewportSize();
  // The far corner of the page, well away from the form.
  await page.mouse.click(viewport.width - 2, viewport.height - 2);
  const stops = [];
  for (let i = 0; i < 3; ++i) {
    await page.keyboard.press('Tab');
    stops.push(await focusState(page));
  }
  for (const stop of stops) assert.ok(stop.hasFocus, 'the focus went to the browser');
  assert.ok(stops[0].inForm, `the first Tab went to ${stops[0].id}`);
  assert.ok(
    stops.every((stop) => stop.inForm),
    `Tab left the form: ${stops.map((s) => s.id).join(', ')}`,
  );
});

async function formState(page) {
  return page.evaluate(() => ({
    openBoxes: [...document.querySelectorAll('dialog')].filter((d) => d.open).map((d) => d.id),
    inert: document.querySelector('#Form1 .client').hasAttribute('inert'),
    stoppedNoticeShown: (() => {
      const notice = document.getElementById('stoppedNotice');
      return notice !== null && notice.checkVisibility();
    })(),
    focused: document.activeElement?.id ?? null,
  }));
}

test('Enter and Esc do nothing on the form, whatever has the focus', async (t) => {
  for (const from of await coreTabCycle((await shared.openForm(t)).page)) {
    for (const key of ['Enter', 'Escape']) {
      await t.test(`${key} on ${from}`, async (t) => {
        const { page } = await shared.openForm(t);
        await h.typeFields(page, kWorkedExample);
        await page.locator(`#${from}`).focus();
        await page.keyboard.press(key);
        await h.settle(page);
        assert.deepEqual(await formState(page), {
          openBoxes: [],
          inert: false,
          stoppedNoticeShown: false,
          focused: from,
        });
        assert.deepEqual(await h.fieldTexts(page), kWorkedExample);
      });
    }
  }
});

test('Space presses the focused Calculer', async (t) => {
  await t.test('on the start-up zeros: the error report', async (t) => {
    const { page } = await shared.openForm(t);
    const expected = await h.coreBox(page);
    await page.keyboard.press('Space');
    const box = await h.waitForBox(page);
    assert.equal(box.id, 'errorReport');
    assert.deepEqual(box.lines, h.linesOf(expected));
    assert.deepEqual(await h.fieldTexts(page), {
      dose: '0',
      ampoule_volume: '0',
      hourly_dose: '0',
      syringe_volume: '0',
    });
  });
  await t.test('on the worked example, reached by Tab: the result', async (t) => {
    const { page } = await shared.openForm(t);
    await h.typeFields(page, kWorkedExample);
    // From the last field typed into (txtVS), Tab lands on Calculer.
    await page.keyboard.press('Tab');
    assert.equal(await h.focusedId(page), 'Command1');
    const expected = await h.coreBox(page);
    await page.keyboard.press('Space');
    const box = await h.waitForBox(page);
    assert.equal(box.id, 'resultBox');
    assert.deepEqual(box.lines, h.linesOf(expected));
  });
  await t.test('in a field, Space is a character, not a click', async (t) => {
    const { page } = await shared.openForm(t);
    await page.locator('#txtDosage').focus();
    await page.keyboard.press('End');
    await page.keyboard.press('Space');
    await h.settle(page);
    assert.deepEqual((await formState(page)).openBoxes, []);
    assert.equal((await h.fieldTexts(page)).dose, '0 ');
  });
});
