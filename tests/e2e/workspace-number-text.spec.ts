import { expect, test, type Locator, type Page } from '@playwright/test';
import { button, confirmBets, oddsInput, openPage, toasts } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const worstLoss = (page: Page) => page.getByTestId('card-worst-footnote');
const storedOdds = (page: Page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('lottery_daily_data_2026-03-14') ?? 'null')?.odds);

/** Empties the focused field and types the text key by key. */
async function typeOver(page: Page, text: string) {
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

test.describe('the odds field reads its whole text', () => {
  for (const typed of ['48.5.5', '4 5', '4e1']) {
    test(`「${typed}」 typed is refused and leaving puts the odds held before back`, async ({ page }) => {
      await openPage(page);
      await confirmBets(page, '5/100');
      await oddsInput(page).click();
      await typeOver(page, typed);
      await expect(oddsInput(page)).toHaveValue(typed);
      // Said once, however many keys are typed on in a refused text.
      await expect(toasts(page).filter({ hasText: '赔率必须是数字' })).toHaveCount(1);
      await page.keyboard.press('Tab');
      await expect(oddsInput(page)).toHaveValue('48');
      // 100 held, 100 × 48 paid out on 5.
      await expect(worstLoss(page)).toHaveText('亏损 ¥4,700');
      expect(await storedOdds(page)).toBe(48);
    });
  }

  test('「48.5.5」 pasted changes nothing', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100');
    await oddsInput(page).click();
    await page.keyboard.press('Control+a');
    await page.keyboard.insertText('48.5.5');
    await expect(toasts(page).filter({ hasText: '赔率必须是数字' })).toBeVisible();
    await expect(worstLoss(page)).toHaveText('亏损 ¥4,700');
    await page.keyboard.press('Enter');
    await expect(oddsInput(page)).toHaveValue('48');
    expect(await storedOdds(page)).toBe(48);
    // Pasted again, once the field shows the odds in force, it is said again.
    await page.keyboard.press('Control+a');
    await page.keyboard.insertText('48.5.5');
    await expect(toasts(page).filter({ hasText: '赔率必须是数字' })).toHaveCount(2);
  });
});

const simulation = (page: Page) => page.getByRole('dialog', { name: '模拟开奖' });

test.describe('the draw number reads its whole text', () => {
  for (const [typed, message] of [
    ['1e1', '开奖号码必须是数字'],
    ['4 5', '开奖号码必须是数字'],
    ['2.5.', '开奖号码必须是数字'],
    ['0.9', '号码超出范围(1-49)'],
  ]) {
    test(`「${typed}」 is refused with 「${message}」`, async ({ page }) => {
      await openPage(page);
      await confirmBets(page, '7/100\n1/100');
      await button(page, '模拟开奖').click();
      await page.keyboard.type(typed);
      await page.keyboard.press('Enter');
      await expect(toasts(page).filter({ hasText: message })).toBeVisible();
      await expect(simulation(page).locator('#drawn-number-input')).toHaveValue(typed);
      await expect(page.getByTestId('drawn-number')).toHaveCount(0);
    });
  }

  test('「7.9」 is read whole and draws its integer part, 7', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '7/100\n1/100');
    await button(page, '模拟开奖').click();
    await page.keyboard.type('7.9');
    await page.keyboard.press('Enter');
    await expect(page.getByTestId('drawn-number')).toHaveText('7');
    await expect(toasts(page).filter({ hasText: '开奖号码 7，模拟完成' })).toBeVisible();
    // 200 held, 100 × 48 paid out on 7.
    await expect(page.getByTestId('simulation-profit')).toHaveText('¥-4,600');
  });
});

const adjustment = (page: Page) => page.getByRole('dialog', { name: /调整号码/ });

async function openAdjustment(page: Page): Promise<Locator> {
  await openPage(page);
  await confirmBets(page, '5/250');
  await page.getByTestId('saved-amount-5').click();
  return adjustment(page).locator('#adjust-amount-input');
}

test.describe('the adjustment amount reads its whole text and stays within the limit', () => {
  test('1e20, 1e308, twenty digits and 10.5.5 are refused, each with its message; the day keeps its ¥250', async ({ page }) => {
    const field = await openAdjustment(page);
    for (const [typed, message] of [
      ['1e20', '调整金额必须是数字'],
      ['1e308', '调整金额必须是数字'],
      ['10.5.5', '调整金额必须是数字'],
      ['100000000000000000000', '调整金额不能超过100万'],
      ['1000000.01', '调整金额不能超过100万'],
    ]) {
      await typeOver(page, typed);
      await page.keyboard.press('Enter');
      await expect(toasts(page).filter({ hasText: message }).last()).toBeVisible();
      await expect(field).toHaveValue(typed);
      await expect(adjustment(page)).toBeVisible();
    }
    // The button says the same as Enter.
    await adjustment(page).getByRole('button', { name: '确认增加' }).click();
    await expect(toasts(page).filter({ hasText: '调整金额不能超过100万' }).last()).toBeVisible();
    await adjustment(page).getByRole('button', { name: '取消' }).click();
    await expect(page.getByTestId('saved-amount-5')).toHaveText('¥250');
    await expect(page.getByTestId('bet-total')).toHaveText('￥250');
  });

  test('the largest amount is taken', async ({ page }) => {
    await openAdjustment(page);
    await page.keyboard.type('1000000');
    await page.keyboard.press('Enter');
    await expect(adjustment(page)).toHaveCount(0);
    await expect(page.getByRole('alertdialog')).toContainText('¥1,000,250');
    await expect(page.getByTestId('saved-amount-5')).toHaveText('⚠️ ¥1000250');
  });
});
