import { expect, test, type Page } from '@playwright/test';
import { betInput, button, confirmBets, oddsInput, openPage, previewBets, toasts } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });
// A toast leaves after 3 s of page time: tests that look for one hold page time still, so a busy
// machine cannot take the toast away before the check.

const GREEN = 'rgb(22, 163, 74)';
const ORANGE = 'rgb(234, 88, 12)';

test.describe('bet entry', () => {
  test('previews 「43/200」, shows it in orange, and confirms it into the saved bets', async ({ page }) => {
    await openPage(page, { pausedClock: true });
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
    await openPage(page, { pausedClock: true });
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
    await openPage(page, { pausedClock: true });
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
  // 800 on 43 and 200 on 10 (below the alert's threshold): the worst loss is 1,000 − 800 × odds.
  const worst = (page: Page) => page.getByTestId('card-worst-footnote');

  test.beforeEach(async ({ page }) => {
    await openPage(page, { pausedClock: true });
    await confirmBets(page, '43/800\n10/200');
    await expect(worst(page)).toHaveText('亏损 ¥37,400');
  });

  /** Puts the caret at the end of the field, as a click into it would. */
  async function focusEnd(page: Page) {
    await oddsInput(page).click();
    await page.keyboard.press('End');
  }

  test('Backspace twice and 「45」 give odds 45: no text is rewritten on the way', async ({ page }) => {
    await focusEnd(page);
    // Each complete text on the way is reported: 「4」 is odds 4 for now.
    await page.keyboard.press('Backspace');
    await expect(oddsInput(page)).toHaveValue('4');
    await expect(worst(page)).toHaveText('亏损 ¥2,200');
    // The empty field is left as it is and changes nothing.
    await page.keyboard.press('Backspace');
    await expect(oddsInput(page)).toHaveValue('');
    await expect(worst(page)).toHaveText('亏损 ¥2,200');
    await page.keyboard.type('4');
    await expect(oddsInput(page)).toHaveValue('4');
    await expect(worst(page)).toHaveText('亏损 ¥2,200');
    await page.keyboard.type('5');
    await expect(oddsInput(page)).toHaveValue('45');
    await expect(worst(page)).toHaveText('亏损 ¥35,000');
    await expect(toasts(page).filter({ hasText: '赔率' })).toHaveCount(0);
    await oddsInput(page).blur();
    await expect(oddsInput(page)).toHaveValue('45');
  });

  for (const [typed, message, meanwhile] of [
    ['-5', '赔率必须大于0', '亏损 ¥37,400'],
    // 1, 10 and 100 are taken on the way; 1001 is refused and 100 stays until the field is left.
    ['1001', '赔率不能超过1000', '亏损 ¥79,000'],
  ] as const) {
    test(`「${typed}」 typed is refused with "${message}"; leaving shows the odds held before`, async ({ page }) => {
      await focusEnd(page);
      await page.keyboard.press('ControlOrMeta+a');
      await page.keyboard.type(typed);
      await expect(toasts(page).filter({ hasText: message })).toBeVisible();
      await expect(worst(page)).toHaveText(meanwhile);
      await page.keyboard.press('Tab');
      await expect(oddsInput(page)).toHaveValue('48');
      await expect(worst(page)).toHaveText('亏损 ¥37,400');
    });
  }

  test('「0.5」 typed key by key is accepted although the minimum is 1', async ({ page }) => {
    await focusEnd(page);
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('0.5');
    await expect(oddsInput(page)).toHaveValue('0.5');
    // 1,000 held against 800 × 0.5 paid: every number is a profit.
    await expect(worst(page)).toHaveText('盈利 ¥600');
    await page.keyboard.press('Enter');
    await expect(oddsInput(page)).toHaveValue('0.5');
    await expect(toasts(page).filter({ hasText: '赔率' })).toHaveCount(0);
  });

  test('an edit left empty or at 0 goes back to the odds held before it', async ({ page }) => {
    await focusEnd(page);
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    // The 4 passed on the way does not stay in force once the field is left empty.
    await page.keyboard.press('Enter');
    await expect(oddsInput(page)).toHaveValue('48');
    await expect(worst(page)).toHaveText('亏损 ¥37,400');
    await expect(toasts(page).filter({ hasText: '赔率' })).toHaveCount(0);

    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('0');
    // 「0」 may still become 0.5: nothing is said while it is typed.
    await expect(oddsInput(page)).toHaveValue('0');
    await expect(toasts(page).filter({ hasText: '赔率' })).toHaveCount(0);
    await page.keyboard.press('Tab');
    await expect(toasts(page).filter({ hasText: '赔率必须大于0' })).toBeVisible();
    await expect(oddsInput(page)).toHaveValue('48');
    await expect(worst(page)).toHaveText('亏损 ¥37,400');
  });

  test('1000 is accepted', async ({ page }) => {
    await oddsInput(page).fill('1000');
    await expect(oddsInput(page)).toHaveValue('1000');
    await expect(worst(page)).toHaveText('亏损 ¥799,000');
  });
});
