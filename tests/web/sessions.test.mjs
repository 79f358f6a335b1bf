// The harness's sessions, in the engine the tests run in: each is in the
// browser language, colour scheme and page size it was asked for, starts
// with an empty profile, and its page's size follows setViewportSize.
import { test } from 'node:test';
import assert from 'node:assert/strict';

import * as h from './harness.mjs';

const shared = h.sharedSiteAndBrowser();

async function whatThePageSees(page) {
  return page.evaluate(() => ({
    language: navigator.language,
    dark: matchMedia('(prefers-color-scheme: dark)').matches,
    size: [innerWidth, innerHeight],
  }));
}

const kSessions = [
  { locale: 'fr-FR', colorScheme: 'light', viewport: { width: 1024, height: 768 } },
  { locale: 'en-US', colorScheme: 'light', viewport: { width: 800, height: 600 } },
  { locale: 'fr-FR', colorScheme: 'dark', viewport: { width: 480, height: 320 } },
  { locale: 'en-US', colorScheme: 'dark', viewport: { width: 1024, height: 768 } },
];

test('each session as it was asked for', async (t) => {
  for (const options of kSessions) {
    const { locale, colorScheme, viewport } = options;
    await t.test(`${locale}, ${colorScheme}, ${viewport.width}x${viewport.height}`, async (t) => {
      const { page } = await shared.openForm(t, options);
      assert.deepEqual(await whatThePageSees(page), {
        language: locale,
        dark: colorScheme === 'dark',
        size: [viewport.width, viewport.height],
      });
      assert.deepEqual(page.viewportSize(), viewport);
    });
  }
});

test('the page follows setViewportSize', async (t) => {
  const { page } = await shared.openForm(t);
  await page.setViewportSize({ width: 640, height: 480 });
  assert.deepEqual((await whatThePageSees(page)).size, [640, 480]);
  assert.deepEqual(page.viewportSize(), { width: 640, height: 480 });
});

// What one test leaves in its profile, the next never finds.
test('each session starts with an empty profile', async (t) => {
  for (const turn of ['first', 'second']) {
    await t.test(`the ${turn} session`, async (t) => {
      const { page } = await shared.openForm(t);
      const found = await page.evaluate(async () => ({
        localStorage: localStorage.getItem('seringue-session-test'),
        caches: (await caches.keys()).includes('seringue-session-test'),
      }));
      assert.deepEqual(found, { localStorage: null, caches: false });
      await page.evaluate(async () => {
        localStorage.setItem('seringue-session-test', 'left');
        await caches.open('seringue-session-test');
      });
    });
  }
});

test('an error thrown by the page lands in pageErrors', async (t) => {
  const { page, pageErrors } = await shared.openForm(t);
  await page.evaluate(() => {
    setTimeout(() => {
      throw new Error('seringue-session-test');
    });
  });
  await h.settle(page);
  await h.settle(page);
  assert.ok(
    pageErrors.some((error) => error.includes('seringue-session-test')),
    `pageErrors: ${JSON.stringify(pageErrors)}`,
  );
});
