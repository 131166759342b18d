import { expect, test, type Page } from '@playwright/test';
import { button, confirmBets, freezeClock, oddsInput, openPage, toasts } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const simulation = (page: Page) => page.getByRole('dialog', { name: '模拟开奖' });
const field = (page: Page) => simulation(page).getByPlaceholder('请输入1-49之间的号码');

async function openWithBets(page: Page, bets = '43/200') {
  await openPage(page);
  await confirmBets(page, bets);
  await button(page, '模拟开奖').click();
  await expect(simulation(page)).toBeVisible();
}

test.describe('draw simulation', () => {
  test('refuses an empty field, 0 and 50 with the validator texts', async ({ page }) => {
    await openWithBets(page);
    await expect(simulation(page).getByRole('button', { name: '开始模拟' })).toBeDisabled();
    await field(page).press('Enter');
    await expect(toasts(page).filter({ hasText: '开奖号码必须是数字' })).toBeVisible();
    for (const typed of ['0', '50']) {
      await field(page).fill(typed);
      await simulation(page).getByRole('button', { name: '开始模拟' }).click();
      await expect(toasts(page).filter({ hasText: '号码超出范围(1-49)' }).last()).toBeVisible();
      await expect(field(page)).toHaveValue(typed);
    }
    await expect(simulation(page).getByText('输入开奖号码')).toBeVisible();
  });

  test('waits 500 ms, then shows a loss in red with the success toast', async ({ page }) => {
    await openWithBets(page);
    await simulation(page).getByRole('button', { name: '43', exact: true }).click();
    await expect(field(page)).toHaveValue('43');
    await expect(simulation(page).getByText('输入开奖号码')).toBeVisible();

    await freezeClock(page);
    await simulation(page).getByRole('button', { name: '开始模拟' }).click();
    const running = simulation(page).getByRole('button', { name: '开奖中...' });
    await expect(running).toBeDisabled();
    await expect(field(page)).toBeDisabled();
    await expect(simulation(page).getByRole('button', { name: '取消' })).toBeDisabled();
    await page.clock.runFor(499);
    await expect(page.getByTestId('drawn-number')).toHaveCount(0);
    await page.clock.runFor(1);
    await expect(page.getByTestId('drawn-number')).toHaveText('43');
    await expect(toasts(page).filter({ hasText: '开奖号码 43，模拟完成' })).toBeVisible();
    const profit = page.getByTestId('simulation-profit');
    // 200 staked in all, 43 pays 200 × 48.
    await expect(profit).toHaveText('¥-9,400');
    await expect(profit).toHaveCSS('color', 'rgb(220, 38, 38)');
    await expect(simulation(page).getByText('⚠️ 庄家亏损，需要注意风险')).toBeVisible();
  });

  test('a profit reads +¥ in green; 重新模拟 goes back to the input view', async ({ page }) => {
    await openWithBets(page);
    await field(page).fill('1');
    await field(page).press('Enter');
    const profit = page.getByTestId('simulation-profit');
    await expect(profit).toHaveText('+¥200');
    await expect(profit).toHaveCSS('color', 'rgb(22, 163, 74)');
    await expect(simulation(page).getByText('🎉 庄家盈利，风险较低')).toBeVisible();
    await simulation(page).getByRole('button', { name: '重新模拟' }).click();
    await expect(simulation(page).getByText('输入开奖号码')).toBeVisible();
    await expect(field(page)).toHaveValue('');
  });

  test('an even draw reads ¥0 in grey', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '43/200');
    await oddsInput(page).fill('1');
    await button(page, '模拟开奖').click();
    await field(page).fill('43');
    await field(page).press('Enter');
    const profit = page.getByTestId('simulation-profit');
    await expect(profit).toHaveText('¥0');
    await expect(profit).toHaveCSS('color', 'rgb(75, 85, 99)');
    await expect(simulation(page).getByText('⚖️ 收支平衡')).toBeVisible();
  });

  test('closing during the wait still applies the draw; reopening shows it until the odds change', async ({
    page,
  }) => {
    await openWithBets(page);
    await field(page).fill('7');
    await freezeClock(page);
    await field(page).press('Enter');
    await page.keyboard.press('Escape');
    await expect(simulation(page)).toHaveCount(0);
    await page.clock.runFor(500);
    await expect(toasts(page).filter({ hasText: '开奖号码 7，模拟完成' })).toBeVisible();
    await button(page, '模拟开奖').click();
    await expect(page.getByTestId('drawn-number')).toHaveText('7');
    await simulation(page).getByRole('button', { name: '关闭' }).last().click();
    await oddsInput(page).fill('40');
    await button(page, '模拟开奖').click();
    await expect(simulation(page).getByText('输入开奖号码')).toBeVisible();
  });
});
