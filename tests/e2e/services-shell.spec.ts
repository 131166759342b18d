import { expect, test } from '@playwright/test';
import { fakeShellCalls, fakeShellFile, injectFakeShell, steerFakeShell } from '../fake-shell/playwright';

// The shell's real shim and page scripts, in Chromium, over the fake web channel.
type Internals = { invoke(cmd: string, args?: unknown, options?: unknown): Promise<unknown> };
declare global {
  interface Window {
    __ZEMBROLA_INTERNALS__?: Internals;
  }
}

test.beforeEach(async ({ page }) => {
  await page.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
});

test('without the shell no marker stands on the window', async ({ page }) => {
  await page.goto('/');
  expect(await page.evaluate(() => '__ZEMBROLA__' in window || '__ZEMBROLA_INTERNALS__' in window)).toBe(false);
});

test('markers exist before the page runs and calls go over the channel', async ({ page }) => {
  await injectFakeShell(page, { appVersion: '3.1.5' });
  await page.addInitScript(() => {
    (window as unknown as { seenEarly: boolean }).seenEarly = typeof (window as unknown as Record<string, unknown>).__ZEMBROLA_INVOKE__ === 'function';
  });
  await page.goto('/');
  expect(await page.evaluate(() => (window as unknown as { seenEarly: boolean }).seenEarly)).toBe(true);
  expect(await page.evaluate(() => window.__ZEMBROLA_INTERNALS__!.invoke('get_app_version', {}))).toBe('3.1.5');
  const failure = await page.evaluate(() => window.__ZEMBROLA_INTERNALS__!.invoke('nope', {}).catch((e: unknown) => e));
  expect(failure).toBe('Command nope not found');
});

test('a byte body arrives whole', async ({ page }) => {
  await injectFakeShell(page, { fsScope: 'any' });
  await page.goto('/');
  await page.evaluate(() => {
    const bytes = new Uint8Array(70_000).map((_, i) => i % 256);
    return window.__ZEMBROLA_INTERNALS__!.invoke('plugin:fs|write_file', bytes, { headers: { path: encodeURIComponent('/tmp/big.bin'), options: '{}' } });
  });
  const written = await fakeShellFile(page, '/tmp/big.bin');
  expect(written?.length).toBe(70_000);
  expect(written?.[300]).toBe(300 % 256);
});

test('alert and confirm become native dialog calls', async ({ page }) => {
  await injectFakeShell(page);
  await page.goto('/');
  await steerFakeShell(page, { op: 'setConfirm', value: false });
  expect(await page.evaluate(() => window.alert('提示'))).toBeUndefined();
  expect(await page.evaluate(() => (window.confirm as unknown as (m: string) => Promise<boolean>)('确定?'))).toBe(false);
  // the page's own start-up calls (window activation, the silent update check) are not under test
  const calls = (await fakeShellCalls(page)).filter((c) => c.cmd.startsWith('plugin:dialog|'));
  expect(calls.map((c) => [c.cmd, c.args])).toEqual([
    ['plugin:dialog|message', { message: '提示' }],
    ['plugin:dialog|confirm', { message: '确定?' }],
  ]);
});

test('a _blank link opens through the shell; a ctrl-click elsewhere opens nothing', async ({ page }) => {
  await injectFakeShell(page);
  await page.goto('/');
  await page.evaluate(() => {
    document.body.insertAdjacentHTML(
      'beforeend',
      '<a id="blank" href="https://example.org/help" target="_blank">help</a><a id="plain" href="https://example.org/other">other</a>',
    );
  });
  await page.click('#blank');
  await page.click('#plain', { modifiers: ['Control'] });
  const opens = async () => (await fakeShellCalls(page)).filter((c) => /\|open/.test(c.cmd)).map((c) => [c.cmd, c.args]);
  await expect.poll(opens).toEqual([
    ['plugin:shell|open', { path: 'https://example.org/help' }],
    ['plugin:opener|open_url', { url: 'https://example.org/other' }],
  ]);
  expect(page.url()).toMatch(/^http:\/\/127\.0\.0\.1/);
  expect(page.context().pages()).toHaveLength(1);
});
