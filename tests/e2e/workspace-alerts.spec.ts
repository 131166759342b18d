import { expect, test, type Page } from '@playwright/test';
import { adjustAmount, button, confirmBets, openPage } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const alertDialog = (page: Page) => page.getByRole('alertdialog');

test.describe('high-amount alert', () => {
  test('lists the new numbers largest first, ties by number, and closes only by its button', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '03/1500\n01/1500\n02/2000\n04/1000\n05/999');

    const dialog = alertDialog(page);
    await expect(dialog.getByText('⚠️ 高额投注提醒')).toBeVisible();
    await expect(dialog.getByText('以下号码投注金额超过阈值 ¥1000：')).toBeVisible();
    const rows = dialog.getByRole('listitem');
    await expect(rows).toHaveCount(4);
    await expect(rows.nth(0)).toContainText('02');
    await expect(rows.nth(0)).toContainText('¥2,000');
    await expect(rows.nth(0)).toContainText('超出 ¥1,000');
    await expect(rows.nth(1)).toContainText('01');
    await expect(rows.nth(2)).toContainText('03');
    await expect(rows.nth(3)).toContainText('04');
    // An amount exactly at the threshold exceeds it by 0.
    await expect(rows.nth(3)).toContainText('超出 ¥0');

    await page.keyboard.press('Escape');
    await page.mouse.click(5, 5);
    await expect(dialog).toBeVisible();
    await dialog.getByRole('button', { name: '我知道了' }).click();
    await expect(dialog).toHaveCount(0);

    // Alerted numbers are not alerted again; a new one forms an alert of its own.
    await confirmBets(page, '02/500');
    await expect(alertDialog(page)).toHaveCount(0);
    await adjustAmount(page, 5, '1');
    await expect(alertDialog(page).getByRole('listitem')).toHaveCount(1);
    await expect(alertDialog(page).getByRole('listitem')).toContainText('05');
  });

  test('twenty alerted numbers scroll inside the panel and the button stays in view', async ({ page }) => {
    await openPage(page);
    const lines = Array.from({ length: 20 }, (_, i) => `${String(i + 1).padStart(2, '0')}/1000`).join('\n');
    await confirmBets(page, lines);
    const list = page.getByTestId('high-amount-list');
    await expect(list.getByRole('listitem')).toHaveCount(20);
    expect(await list.evaluate((el) => el.scrollHeight > el.clientHeight)).toBe(true);
    await expect(page.getByRole('button', { name: '我知道了' })).toBeInViewport();
  });

  test('with the switch off nothing is alerted or marked', async ({ page }) => {
    await openPage(page);
    const toggle = page.getByRole('switch', { name: '高额提醒' });
    await expect(toggle).toHaveAttribute('title', '关闭高额提醒');
    await toggle.click();
    await expect(toggle).toHaveAttribute('title', '开启高额提醒');
    await confirmBets(page, '01/5000');
    await expect(alertDialog(page)).toHaveCount(0);
    await expect(page.getByTestId('saved-amount-1')).toHaveText('¥5000');
  });
});

test.describe('threshold editor', () => {
  test('saves the integer part of the amount typed and keeps the typed text for the next edit', async ({ page }) => {
    await openPage(page);
    await expect(page.getByTestId('threshold-value')).toHaveText('¥1,000');
    await button(page, '修改').click();
    const field = page.locator('#threshold-input');
    await expect(field).toBeFocused();
    await page.keyboard.press('Control+a');
    await page.keyboard.type('2000.9');
    await page.keyboard.press('Enter');
    await expect(page.getByTestId('threshold-value')).toHaveText('¥2,000');
    await button(page, '修改').click();
    await expect(field).toHaveValue('2000.9');
    await field.press('Escape');
    await button(page, '修改').click();
    await expect(field).toHaveValue('2000');

    // The new threshold rules the next confirmation.
    await page.getByRole('button', { name: '取消' }).click();
    await confirmBets(page, '07/1500');
    await expect(alertDialog(page)).toHaveCount(0);
    await confirmBets(page, '08/2000');
    await expect(alertDialog(page).getByRole('listitem')).toHaveCount(1);
    await expect(alertDialog(page).getByText('以下号码投注金额超过阈值 ¥2000：')).toBeVisible();
  });

  // Typed key by key; each text is refused whole, never cut to a number it begins with.
  for (const [typed, message] of [
    ['', '请输入有效的金额'],
    ['0', '请输入有效的金额'],
    ['-5', '请输入有效的金额'],
    ['2e3', '请输入有效的金额'],
    ['20 00', '请输入有效的金额'],
    ['2000.9.9', '请输入有效的金额'],
    ['0.9', '请输入有效的金额'],
    ['1000001', '阈值不能超过100万'],
  ]) {
    test(`refuses 「${typed}」 with 「${message}」 and stays in edit mode`, async ({ page }) => {
      const opened = await openPage(page);
      await button(page, '修改').click();
      const field = page.locator('#threshold-input');
      await page.keyboard.press('Control+a');
      await page.keyboard.press('Backspace');
      await page.keyboard.type(typed);
      await page.getByRole('button', { name: '保存' }).click();
      await expect.poll(() => opened.dialogs).toEqual([message]);
      await expect(field).toBeVisible();
      await expect(field).toHaveValue(typed);
      await field.press('Escape');
      await expect(page.getByTestId('threshold-value')).toHaveText('¥1,000');
    });
  }
});
