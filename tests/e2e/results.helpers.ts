// Small actions on the results side, shared by the results page tests.
import { expect, type Locator, type Page } from '@playwright/test';
import { button, freezeClock } from './support';

export const results = (page: Page): Locator => page.getByTestId('results-section');
export const table = (page: Page): Locator => page.getByTestId('profit-loss-table');
export const chart = (page: Page): Locator => page.getByTestId('profit-loss-chart');
export const detailCard = (page: Page): Locator => page.getByTestId('detail-card');
export const rowOf = (page: Page, n: number): Locator => table(page).locator(`tbody tr[data-number="${n}"]`);

/** The shown table rows' numbers, top to bottom. */
export async function tableNumbers(page: Page): Promise<number[]> {
  return table(page)
    .locator('tbody tr')
    .evaluateAll((rows) => rows.map((r) => Number((r as HTMLElement).dataset.number)));
}

export async function chooseView(page: Page, view: '仅表格' | '仅图表' | '表格和图表'): Promise<void> {
  await results(page).getByRole('button', { name: view, exact: true }).click();
}

/** Runs a simulated draw and closes the dialog; the number stays highlighted. */
export async function simulateDraw(page: Page, n: number): Promise<void> {
  await button(page, '模拟开奖').first().click();
  const dialog = page.getByRole('dialog', { name: '模拟开奖' });
  await expect(dialog).toBeVisible();
  // An earlier result stays in the dialog until it is cleared.
  const again = dialog.getByRole('button', { name: '重新模拟' });
  if (await again.isVisible()) await again.click();
  await dialog.getByPlaceholder('请输入1-49之间的号码').fill(String(n));
  await dialog.getByRole('button', { name: '开始模拟' }).click();
  await expect(page.getByTestId('drawn-number')).toHaveText(String(n));
  await dialog.getByRole('button', { name: '关闭', exact: true }).last().click();
  await expect(dialog).toHaveCount(0);
}

/** Scrolls the page so that a row's top edge stands at the given window height. */
export async function placeRowAt(page: Page, n: number, clientY: number): Promise<{ x: number; y: number; height: number }> {
  const row = rowOf(page, n);
  await row.scrollIntoViewIfNeeded();
  const delta = await row.evaluate((el, y) => el.getBoundingClientRect().top - y, clientY);
  await page.evaluate((d) => window.scrollBy(0, d), delta);
  return row.evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { x: Math.round(r.left), y: Math.round(r.top), height: Math.round(r.height) };
  });
}

/**
 * Stops the page clock a little ahead of now; afterwards only runFor moves page time. A fixed
 * margin is in the past whenever the machine is slower than it between reading and stopping.
 */
export const pauseClock = freezeClock;
