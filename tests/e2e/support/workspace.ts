// Small actions on the workspace side of the page, shared by the page tests.
import { expect, type Locator, type Page } from '@playwright/test';

export const betInput = (page: Page): Locator => page.locator('#bet-input');
export const oddsInput = (page: Page): Locator => page.locator('#odds-input');

/** The visible toasts, newest last. */
export const toasts = (page: Page): Locator => page.getByRole('status');

export const button = (page: Page, name: string | RegExp): Locator =>
  // A leading emoji or mark ("📋 ", "✅ ") is part of some names at some widths.
  page.getByRole('button', { name: typeof name === 'string' ? new RegExp(`^[^\\p{L}\\p{N}]*${name}$`, 'u') : name });

/** Pastes the text and previews it. */
export async function previewBets(page: Page, text: string): Promise<void> {
  await betInput(page).fill(text);
  await button(page, '预览投注').click();
}

/** Pastes, previews and confirms; waits until the preview banner is gone. */
export async function confirmBets(page: Page, text: string): Promise<void> {
  await previewBets(page, text);
  await button(page, '确认投注').click();
  await expect(button(page, '确认投注')).toHaveCount(0);
}

/** Opens the adjustment dialog of a number on the zodiac board and confirms one change. */
export async function adjustAmount(
  page: Page,
  number: number,
  amount: string,
  operation: '增加' | '减少' = '增加',
): Promise<void> {
  await page.getByTestId(`saved-amount-${number}`).click();
  const dialog = page.getByRole('dialog');
  if (operation === '减少') await dialog.getByRole('button', { name: '减少', exact: true }).click();
  await dialog.getByPlaceholder('请输入调整金额').fill(amount);
  await dialog.getByRole('button', { name: `确认${operation}` }).click();
  await expect(dialog).toHaveCount(0);
}
