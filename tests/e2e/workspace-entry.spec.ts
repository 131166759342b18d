import { expect, test } from '@playwright/test';
import { betInput, button, confirmBets, oddsInput, openPage, previewBets, toasts } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const GREEN = 'rgb(22, 163, 74)';
const ORANGE = 'rgb(234, 88, 12)';

test.describe('bet entry', () => {
  test('previews 「43/200」, shows it in orange, and confirms it into the saved bets', async ({ page }) => {
    await openPage(page);
    await previewBets(page, '43/200');

    await expect(toasts(page).filter({ hasText: '成功解析 1 条投注记录' })).toBeVisible();
    await expect(page.getByText('📋 预览模式：当前数据仅为预览，点击"确认投注"保存投注数据')).toBeVisible();
    await expect(button(page, '预览投注')).toHaveCount(0);
    const preview = page.getByTestId('preview-amount-43');
    await expect(preview).toHaveText('¥200');
    await expect(preview).toHaveCSS('color', ORANGE);
    await expect(page.getByTestId('bet-count')).toHaveText('1');
    await expect(page.getByTestId('bet-total')).toHaveText('￥200');

    await button(page, '确认投注').click();
    await expect(button(page, '确认投注')).toHaveCount(0);
    await expect(page.getByTestId('preview-amount-43')).toHaveCount(0);
    const saved = page.getByTestId('saved-amount-43');
    await expect(saved).toHaveText('¥200');
    await expect(saved).toHaveCSS('color', GREEN);
    await expect(page.getByTestId('number-line-43')).toContainText('1注');
    // The pasted text stays after confirming.
    await expect(betInput(page)).toHaveValue('43/200');
  });

  test('cancelling a preview drops its bets and keeps the text', async ({ page }) => {
    await openPage(page);
    await previewBets(page, '43/200');
    await button(page, '取消预览').click();
    await expect(button(page, '预览投注')).toBeVisible();
    await expect(page.getByTestId('bet-count')).toHaveText('0');
    await expect(page.getByTestId('bet-total')).toHaveText('￥0');
    await expect(page.getByTestId('number-line-43')).toHaveText(/^43\s*-$/);
    await expect(page.getByTestId('zodiac-summary')).toHaveText('暂无投注数据');
    await expect(betInput(page)).toHaveValue('43/200');
  });

  test('the four buttons follow the text and the total', async ({ page }) => {
    await openPage(page);
    await expect(button(page, '预览投注')).toBeDisabled();
    await betInput(page).fill('  \n\t ');
    await expect(button(page, '预览投注')).toBeDisabled();
    await expect(button(page, '清空')).toBeEnabled();
    await expect(button(page, '模拟开奖')).toBeDisabled();
    await expect(button(page, '重置')).toBeDisabled();

    await confirmBets(page, '43/200');
    await expect(button(page, '预览投注')).toBeEnabled();
    await expect(button(page, '模拟开奖')).toBeEnabled();
    await expect(button(page, '重置')).toBeEnabled();
  });

  test('清空 empties the field and the error box with a default toast', async ({ page }) => {
    await openPage(page);
    await previewBets(page, '55/10');
    await expect(page.getByTestId('parse-errors')).toBeVisible();
    await button(page, '清空').click();
    await expect(betInput(page)).toHaveValue('');
    await expect(page.getByTestId('parse-errors')).toHaveCount(0);
    await expect(toasts(page).filter({ hasText: '已清空输入内容' })).toBeVisible();
  });

  test('a parse with only errors shows them in a destructive toast and the box, and hands nothing over', async ({
    page,
  }) => {
    await openPage(page);
    await previewBets(page, '55/10');
    const box = page.getByTestId('parse-errors');
    await expect(box).toBeVisible();
    const message = (await box.innerText()).trim();
    expect(message.length).toBeGreaterThan(0);
    await expect(toasts(page).filter({ hasText: message })).toBeVisible();
    await expect(button(page, '确认投注')).toHaveCount(0);
    await expect(page.getByTestId('bet-count')).toHaveText('0');
  });

  test('a text no strategy handles shows nothing at all', async ({ page }) => {
    await openPage(page);
    await previewBets(page, 'hello');
    await page.waitForTimeout(300);
    await expect(toasts(page)).toHaveCount(0);
    await expect(page.getByTestId('parse-errors')).toHaveCount(0);
    await expect(page.getByTestId('bet-count')).toHaveText('0');
  });

  test('a toast leaves 3000 ms after it came, or at once by its close button', async ({ page }) => {
    await openPage(page, { pausedClock: true });
    await previewBets(page, '43/200');
    const parsed = toasts(page).filter({ hasText: '成功解析 1 条投注记录' });
    await expect(parsed).toBeVisible();
    await page.clock.runFor(2999);
    await expect(parsed).toBeVisible();
    await page.clock.runFor(1);
    await expect(parsed).toHaveCount(0);

    await button(page, '取消预览').click();
    await button(page, '清空').click();
    const cleared = toasts(page).filter({ hasText: '已清空输入内容' });
    await cleared.getByRole('button', { name: '关闭' }).click();
    await expect(cleared).toHaveCount(0);
  });

  test('the total tile writes the full-width yen and the grouped amount', async ({ page }) => {
    await openPage(page);
    await previewBets(page, '43/1234.5');
    await expect(page.getByTestId('bet-total')).toHaveText('￥1,234.5');
  });
});

test.describe('odds field', () => {
  test.beforeEach(async ({ page }) => {
    await openPage(page);
  });

  test('an empty field and 0 put 48 back', async ({ page }) => {
    await oddsInput(page).fill('30');
    await expect(oddsInput(page)).toHaveValue('30');
    await oddsInput(page).fill('');
    await expect(oddsInput(page)).toHaveValue('48');
    await oddsInput(page).fill('30');
    await oddsInput(page).fill('0');
    await expect(oddsInput(page)).toHaveValue('48');
  });

  for (const [typed, message] of [
    ['-5', '赔率必须大于0'],
    ['1001', '赔率不能超过1000'],
  ] as const) {
    test(`「${typed}」 is refused with "${message}" and the field keeps its value`, async ({ page }) => {
      await oddsInput(page).fill('40');
      await oddsInput(page).fill(typed);
      await expect(toasts(page).filter({ hasText: message })).toBeVisible();
      await expect(oddsInput(page)).toHaveValue('40');
    });
  }

  test('0.5 entered at once and 1000 are accepted although the minimum is 1', async ({ page }) => {
    await oddsInput(page).fill('0.5');
    await expect(oddsInput(page)).toHaveValue('0.5');
    await oddsInput(page).fill('1000');
    await expect(oddsInput(page)).toHaveValue('1000');
    await expect(toasts(page)).toHaveCount(0);
  });
});
