// "Arrêt" stops the program: the form stops taking input and a notice says
// the tab may be closed, in every browser and every kind of window, one a
// script opened included: the page never closes itself under the nurse.
// Nothing on the form answers any more, from the mouse or the keyboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';
import { kWorkedExample } from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

const kStops = ['Command1', 'txtDosage', 'txtPoso', 'txtVolume', 'Command2', 'txtVS'];

const kWays = {
  'a click on Arrêt': async (page) => page.locator('#Command2').click(),
  'Space on Arrêt, reached by Tab': async (page) => {
    // Command1 -> txtDosage -> txtPoso -> txtVolume -> Command2.
    await page.locator('#Command1').focus();
    for (let i = 0; i < 4; ++i) await page.keyboard.press('Tab');
    assert.equal(await h.focusedId(page), 'Command2');
    await page.keyboard.press('Space');
  },
};

const kStoppedNotice = 'Programme arrêté. Vous pouvez fermer cet onglet.';

// Whether the window is closed or closing, and the stopped notice as drawn.
async function stillThere(page) {
  return page.evaluate(() => ({
    closed: window.closed,
    notice: document.getElementById('stoppedNotice').innerText.trim(),
  }));
}

async function centreOf(page, id) {
  const box = await page.locator(`#${id}`).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

test('Arrêt stops the form', async (t) => {
  for (const [way, stop] of Object.entries(kWays)) {
    await t.test(way, async (t) => {
      const { page } = await shared.openForm(t);
      await h.typeFields(page, kWorkedExample);
      const notice = page.locator('#stoppedNotice');
      assert.equal(await notice.isVisible(), false, 'no notice while the form works');
      await stop(page);
      await h.settle(page);
      assert.deepEqual(await stillThere(page), { closed: false, notice: kStoppedNotice }, 'the window stays, its notice readable');

      assert.ok(await page.evaluate(() => document.querySelector('#Form1 .client').hasAttribute('inert')), "the form's controls are inert");
      assert.equal(await notice.isVisible(), true, 'the notice shows');
      const text = (await notice.innerText()).replace(/\s+/g, ' ');
      assert.match(text, /arrêt/i, `the notice says the program stopped: "${text}"`);
      assert.match(text, /onglet/i, `the notice speaks of the tab: "${text}"`);
      assert.match(text, /fermer/i, `the notice says the tab may be closed: "${text}"`);
      assert.ok(
        await page.evaluate(() => !document.getElementById('Form1').contains(document.activeElement)),
        'nothing in the form keeps the focus',
      );

      // No control takes the focus, by script, Tab or a click.
      for (const id of kStops) {
        await page.evaluate((target) => document.getElementById(target).focus(), id);
        assert.notEqual(await h.focusedId(page), id, `${id} took the focus from focus()`);
      }
      for (let i = 0; i < kStops.length + 1; ++i) {
        await page.keyboard.press('Tab');
        const inForm = await page.evaluate(() => document.getElementById('Form1').contains(document.activeElement));
        assert.ok(!inForm, `Tab #${i + 1} reached ${await h.focusedId(page)}`);
      }
      // Nothing typed reaches a field; a click on Calculer opens no box.
      for (const field of Object.values(h.kFieldIds)) {
        const [x, y] = await centreOf(page, field);
        await page.mouse.click(x, y);
        await page.keyboard.type('7');
      }
      const [x, y] = await centreOf(page, 'Command1');
      await page.mouse.click(x, y);
      await page.keyboard.press('Space');
      await page.keyboard.press('Enter');
      await h.settle(page);
      assert.equal(await h.openBox(page), null, 'a box opened on the stopped form');
      assert.deepEqual(await h.fieldTexts(page), kWorkedExample, 'the fields took keys');
    });
  }
});

// A window a script opened is one a page may close; Arrêt leaves it open
// all the same. The form is opened from a click (so that no browser blocks
// the window), then stopped from the window that opened it.
test('Arrêt leaves open even a window a script opened', async (t) => {
  const { page } = await shared.openForm(t);
  await page.evaluate(() => {
    const opener = document.createElement('button');
    opener.id = 'opener';
    opener.textContent = 'ouvrir';
    opener.addEventListener('click', () => {
      window.opened = window.open(location.href, 'seringue-arret', 'popup');
    });
    document.body.prepend(opener);
  });
  const opener = await page.locator('#opener').boundingBox();
  await page.mouse.click(opener.x + opener.width / 2, opener.y + opener.height / 2);
  await page.waitForFunction(() => window.opened?.document?.documentElement?.dataset.ready === 'true', null, {
    timeout: 15000,
  });
  await page.evaluate(() => window.opened.document.getElementById('Command2').click());
  await h.settle(page);
  const opened = await page.evaluate(() => ({
    closed: window.opened.closed,
    notice: window.opened.closed ? null : window.opened.document.getElementById('stoppedNotice').innerText.trim(),
  }));
  assert.deepEqual(opened, { closed: false, notice: kStoppedNotice }, 'the window stays, its notice readable');
  await page.evaluate(() => window.opened.close());
});
