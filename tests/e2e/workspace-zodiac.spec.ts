import { expect, test } from '@playwright/test';
import { adjustAmount, button, confirmBets, openPage, previewBets } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const RED = 'rgb(220, 38, 38)';
const GREEN = 'rgb(22, 163, 74)';
const ORANGE = 'rgb(234, 88, 12)';

test.describe('zodiac board', () => {
  test('shows the saved amount, then a grey "+" and the preview amount', async ({ page }) => {
    await openPage(page);
    await expect(page.getByTestId('zodiac-summary')).toHaveText('暂无投注数据');
    await confirmBets(page, '43/200');
    await previewBets(page, '43/100\n01/50');
    const line = page.getByTestId('number-line-43');
    await expect(line).toHaveText(/^43\s*1注¥200\+1注¥100$/);
    await expect(page.getByTestId('saved-amount-43')).toHaveCSS('color', GREEN);
    await expect(page.getByTestId('preview-amount-43')).toHaveCSS('color', ORANGE);
    await expect(line.getByText('+')).toHaveCSS('color', 'rgb(156, 163, 175)');
    // 43 is 猪, 1 is 蛇.
    await expect(page.getByTestId('zodiac-summary')).toHaveText('共 2 个生肖有投注');
    // A preview amount cannot be clicked into the adjustment dialog.
    await page.getByTestId('preview-amount-1').click();
    await expect(page.getByRole('dialog')).toHaveCount(0);
  });

  test('sums show no float noise', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '01/12.1\n01/12.2');
    await expect(page.getByTestId('saved-amount-1')).toHaveText('¥24.3');
  });

  test('marks a number at the threshold red with ⚠️ and the high tooltip', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '09/1000');
    await page.getByRole('button', { name: '我知道了' }).click();
    const box = page.getByTestId('saved-amount-9');
    await expect(box).toHaveText('⚠️ ¥1000');
    await expect(box).toHaveCSS('color', RED);
    await box.hover();
    await expect(page.getByRole('tooltip')).toHaveText('⚠️ 高额投注！点击调整金额');
  });
});

test.describe('amount adjustment', () => {
  test('an increase adds to the saved total and keeps the count', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '43/100');
    await page.getByTestId('saved-amount-43').click();
    const dialog = page.getByRole('dialog', { name: '调整号码 43 的投注金额' });
    await expect(dialog.getByTestId('adjust-current')).toHaveText('¥100');
    await expect(dialog.getByPlaceholder('请输入调整金额')).toBeFocused();
    await page.keyboard.press('Escape');
    await adjustAmount(page, 43, '50');
    await expect(page.getByTestId('number-line-43')).toHaveText(/^43\s*1注¥150$/);
    await expect(page.getByTestId('bet-total')).toHaveText('￥150');
  });

  test('a decrease below zero is accepted and the number shows "-"', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '07/200');
    await adjustAmount(page, 7, '300', '减少');
    await expect(page.getByTestId('number-line-7')).toHaveText(/^07\s*-$/);
    await expect(page.getByTestId('saved-amount-7')).toHaveCount(0);
    await expect(page.getByTestId('bet-total')).toHaveText('￥-100');
  });

  test('the confirm button needs a positive amount; closing records nothing and reopening starts afresh', async ({
    page,
  }) => {
    await openPage(page);
    await confirmBets(page, '05/100');
    await page.getByTestId('saved-amount-5').click();
    const dialog = page.getByRole('dialog');
    const field = dialog.getByPlaceholder('请输入调整金额');
    const confirm = dialog.getByRole('button', { name: '确认增加' });
    await expect(confirm).toBeDisabled();
    for (const typed of ['0', '-3']) {
      await field.fill(typed);
      await expect(confirm).toBeDisabled();
      await field.press('Enter');
      await expect(dialog).toBeVisible();
    }
    await dialog.getByRole('button', { name: '减少', exact: true }).click();
    await expect(dialog.getByRole('button', { name: '确认减少' })).toBeVisible();
    await field.fill('0.01');
    await page.getByTestId('modal-backdrop').click({ position: { x: 5, y: 5 } });
    await expect(dialog).toHaveCount(0);
    await expect(page.getByTestId('saved-amount-5')).toHaveText('¥100');

    await page.getByTestId('saved-amount-5').click();
    await expect(dialog.getByRole('button', { name: '增加', exact: true })).toHaveAttribute('aria-pressed', 'true');
    await expect(field).toHaveValue('');
    await field.fill('0.01');
    await field.press('Enter');
    await expect(dialog).toHaveCount(0);
    await expect(page.getByTestId('saved-amount-5')).toHaveText('¥100.01');
    await expect(button(page, '模拟开奖')).toBeEnabled();
  });
});
