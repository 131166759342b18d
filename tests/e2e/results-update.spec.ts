import { expect, test, type Page } from '@playwright/test';
import { openPage } from './support';
import { pauseClock } from './results.helpers';
import { fakeShellCalls, type FakeShellOptions } from '../fake-shell/playwright';

// Several steps per test on a busy machine; a generous bound, not a speed goal.
test.describe.configure({ timeout: 90_000 });

const panel = (page: Page) => page.getByTestId('update-panel');
const MiB = 1024 * 1024;
const offer = { version: '3.2.0', date: '2026-03-01T08:00:00Z', body: '修复若干问题' };

/** Opens the page in the fake shell with the page clock paused; unless asked to watch it, the
 * silent check 3000 ms after start runs first, since every check resets the panel. */
async function start(page: Page, shell: FakeShellOptions, watchStartup = false) {
  const progress: number[] = [];
  page.on('console', (m) => {
    if (m.text().startsWith('[NewUpdateNotification] 下载进度:')) progress.push(Number(m.text().split(':').pop()));
  });
  await openPage(page, { shell });
  await pauseClock(page);
  if (!watchStartup) {
    await page.clock.runFor(3000);
    await expect.poll(async () => (await fakeShellCalls(page, 'plugin:updater|check')).length).toBe(1);
  }
  return progress;
}

async function manualCheck(page: Page) {
  await page.getByRole('button', { name: '快捷菜单' }).click();
  await page.getByRole('menuitem', { name: '检查更新' }).click();
}

test.describe('update panel', () => {
  test('a silent check at start that finds nothing shows nothing', async ({ page }) => {
    await start(page, {}, true);
    await page.clock.runFor(3000);
    await expect.poll(async () => (await fakeShellCalls(page, 'plugin:updater|check')).length).toBe(1);
    await expect(panel(page)).toHaveCount(0);
  });

  test('a failing silent check stays hidden', async ({ page }) => {
    await start(page, { failures: { 'plugin:updater|check': 'Could not fetch a valid release JSON from the remote' } }, true);
    await page.clock.runFor(3000);
    await expect.poll(async () => (await fakeShellCalls(page, 'plugin:updater|check')).length).toBe(1);
    await expect(panel(page)).toHaveCount(0);
  });

  test('a manual check without an update shows "已是最新版本" and hides after 3000 ms', async ({ page }) => {
    await start(page, {});
    await manualCheck(page);
    await expect(panel(page)).toContainText('已是最新版本');
    await expect(panel(page).getByRole('button', { name: '确定' })).toBeVisible();
    await page.clock.runFor(2999);
    await expect(panel(page)).toBeVisible();
    await page.clock.runFor(1);
    await expect(panel(page)).toHaveCount(0);
  });

  test('an earlier check\'s hiding timer leaves a later check alone, which hides 3000 ms after its own result', async ({ page }) => {
    await start(page, {});
    await manualCheck(page);
    await page.getByTestId('update-panel').getByRole('button', { name: '确定' }).click();
    await page.clock.runFor(1000);
    await manualCheck(page);
    await expect(panel(page)).toContainText('已是最新版本');
    await page.clock.runFor(2000);
    await expect(panel(page)).toBeVisible();
    await page.clock.runFor(1000);
    await expect(panel(page)).toHaveCount(0);
  });

  test('a manual check that fails shows the reason in red and "关闭"', async ({ page }) => {
    await start(page, { failures: { 'plugin:updater|check': 'Could not fetch a valid release JSON from the remote' } });
    await manualCheck(page);
    await expect(panel(page)).toContainText('更新检查失败');
    const error = page.getByTestId('update-error');
    await expect(error).toHaveText('检查更新失败: 网络连接失败，请检查网络连接');
    await expect(error).toHaveCSS('color', 'rgb(239, 68, 68)');
    await panel(page).getByRole('button', { name: '关闭' }).click();
    await expect(panel(page)).toHaveCount(0);
  });

  for (const [failure, reason] of [
    ['the update manifest offers version 3.2.0 but no package for linux-x86_64', '新版本没有适用于本系统的安装包，请联系技术支持'],
    ['the update manifest cannot be parsed: JSON nested deeper than 64 levels', '服务器响应格式错误'],
    ['the update endpoint must use HTTPS: http://updates.zembrola.invalid/', '未知错误，请联系技术支持'],
  ]) {
    test(`a check failing with "${failure}" shows "${reason}"`, async ({ page }) => {
      await start(page, { failures: { 'plugin:updater|check': failure } });
      await manualCheck(page);
      await expect(page.getByTestId('update-error')).toHaveText('检查更新失败: ' + reason);
    });
  }

  test('a release date the page cannot read is left out', async ({ page }) => {
    await start(page, { update: { ...offer, date: '2026-13-45 noon' } }, true);
    await page.clock.runFor(3000);
    await expect(page.getByTestId('update-versions')).toHaveText('当前版本: 3.1.5最新版本: 3.2.0');
    await expect(panel(page)).not.toContainText('Invalid Date');
  });

  for (const [what, answer] of [['a text', 'update'], ['an empty record', {}]] as const) {
    test(`a check answering ${what} is a failed check, never an offer`, async ({ page }) => {
      await start(page, { answers: { 'plugin:updater|check': answer } });
      await manualCheck(page);
      await expect(page.getByTestId('update-error')).toHaveText('检查更新失败: 服务器响应格式错误');
      await expect(panel(page)).not.toContainText('下载并安装');
      await expect(page.getByTestId('update-versions')).toHaveCount(0);
    });
  }

  test('an update found by the silent check is offered with its versions and date', async ({ page }) => {
    await start(page, { update: offer }, true);
    await page.clock.runFor(3000);
    await expect(panel(page)).toContainText('有更新');
    await expect(page.getByTestId('update-versions')).toHaveText('当前版本: 3.1.5最新版本: 3.2.0发布日期: 2026/3/1');
    await expect(panel(page)).not.toContainText('修复若干问题');
    await expect(panel(page).getByRole('button', { name: '下载并安装' })).toBeVisible();
    await panel(page).getByRole('button', { name: '稍后提醒' }).click();
    await expect(panel(page)).toHaveCount(0);
  });

  test('download progress through Started, Progress and Finished, then 95 → 100', async ({ page }) => {
    const progress = await start(page, {
      update: offer,
      // Where the installation returns, the restart is granted here so the last picture stays.
      answers: { 'plugin:process|restart': null },
      downloadEvents: [
        { event: 'Started', data: { contentLength: 40 * MiB } },
        { event: 'Progress', data: { chunkLength: 3 * MiB } },
        { event: 'Progress', data: { chunkLength: 9.5 * MiB } },
        { event: 'Finished' },
      ],
    });
    await manualCheck(page);
    await panel(page).getByRole('button', { name: '下载并安装' }).click();
    await expect(panel(page)).toContainText('下载安装中...');
    await expect(page.getByTestId('update-progress-text')).toHaveText('下载中... 95%');
    await expect(page.getByTestId('update-progress-bar')).toHaveCSS('background-color', 'rgb(16, 185, 129)');
    expect(progress).toEqual([0, 25, 60, 95]);
    await expect(panel(page).getByRole('button', { name: '下载并安装' })).toHaveCount(0);

    await page.clock.runFor(500);
    await expect(page.getByTestId('update-progress-text')).toHaveText('下载完成，正在安装...');
    await expect(page.getByTestId('update-installing')).toHaveText('正在安装更新，请稍候...');
    expect(progress).toEqual([0, 25, 60, 95, 100]);
  });

  test('a signature failure shows the error state without the version lines', async ({ page }) => {
    await start(page, {
      update: offer,
      failures: { 'plugin:updater|download_and_install': 'The signature verification failed' },
    });
    await manualCheck(page);
    await panel(page).getByRole('button', { name: '下载并安装' }).click();
    await expect(panel(page)).toContainText('更新检查失败');
    await expect(page.getByTestId('update-error')).toHaveText('下载安装更新失败: 文件签名验证失败');
    await expect(page.getByTestId('update-versions')).toHaveCount(0);
    await expect(panel(page).getByRole('button', { name: '关闭' })).toBeVisible();
  });
});
