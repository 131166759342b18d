import { expect, test } from '@playwright/test';
import { fakeShellCalls } from '../fake-shell/playwright';
import { betInput, confirmBets, openPage } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

test.describe('inside the desktop shell', () => {
  test('activates the window once and checks for updates silently 3000 ms after start', async ({ page }) => {
    await openPage(page, { shell: {}, pausedClock: true });
    await expect.poll(async () => (await fakeShellCalls(page, 'activate_window')).length).toBe(1);
    expect(await fakeShellCalls(page, 'plugin:updater|check')).toHaveLength(0);
    await page.clock.runFor(3000);
    await expect.poll(async () => (await fakeShellCalls(page, 'plugin:updater|check')).length).toBe(1);
  });

  test('检查更新 in the quick menu runs a check and closes the menu at once', async ({ page }) => {
    // Held before the 3000 ms silent check, so every check seen is the manual one.
    await openPage(page, { shell: {}, pausedClock: true });
    const before = (await fakeShellCalls(page, 'plugin:updater|check')).length;
    await page.getByRole('button', { name: '快捷菜单' }).click();
    await page.getByRole('menuitem', { name: '检查更新' }).click();
    await expect(page.getByRole('menu')).toHaveCount(0);
    await expect.poll(async () => (await fakeShellCalls(page, 'plugin:updater|check')).length).toBeGreaterThan(before);
  });

  test('modal messages go to the native dialog and Ctrl+E writes the workbook where the dialog says', async ({
    page,
  }) => {
    await openPage(page, { shell: { savePath: '/home/user/day.xlsx' } });
    await page.keyboard.press('Control+e');
    await expect
      .poll(async () => (await fakeShellCalls(page, 'plugin:dialog|message')).map((c) => c.args.message))
      .toEqual(['没有数据可导出']);

    await confirmBets(page, '43/200');
    await betInput(page).focus();
    await page.keyboard.press('Control+e');
    await expect.poll(async () => (await fakeShellCalls(page, 'plugin:fs|write_file')).length).toBe(1);
    const [write] = await fakeShellCalls(page, 'plugin:fs|write_file');
    expect(decodeURIComponent(write.headers?.path ?? '')).toBe('/home/user/day.xlsx');
  });
});
