// The form and its boxes for a nurse who uses a screen reader or the
// keyboard alone: axe-core, run in the page, finds no violation.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

async function violations(page) {
  await page.addScriptTag({ path: h.axeScript });
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return found.map((v) => `${v.id} (${v.impact}): ${v.help}; at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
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
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.insertText', { text: '5'.repeat(100000) });
    assert.equal((await h.waitForBox(page)).id, 'errorReport');
  },
  'the form stopped': async (page) => {
    await page.locator('#Command2').click();
    await h.settle(page);
  },
};

test('axe-core finds no violation', async (t) => {
  for (const [state, reach] of Object.entries(kStates)) {
    await t.test(state, async (t) => {
      // The page's Content Security Policy refuses inline scripts, as it
      // should; axe-core is let in past it.
      const { page } = await shared.openForm(t, { bypassCSP: true });
      await reach(page);
      assert.deepEqual(await violations(page), []);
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

test('each field is named by its caption and described by its unit', async (t) => {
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
