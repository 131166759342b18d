import { readFile } from 'node:fs/promises';
import { expect, test } from '@playwright/test';
import { openPage } from './support';
import { DAY_KEY, storedBet, storedDay } from './support/day';
import { readBack } from '../unit/book/workbook';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const NOT_A_FIGURE = /∞|NaN|Infinity/;
const adjustment = (number: number, adjustmentAmount: number) => ({
  id: `adjustment-${number}-1773482400000-abcdefghi`,
  number,
  adjustmentAmount,
  timestamp: 1773482400000,
});

test('a stored day holding amounts beyond the limit opens as damaged, and no figure or workbook cell reads ∞ or NaN', async ({ page }) => {
  const day = storedDay(
    [storedBet(5, 250), storedBet(6, 1e308), storedBet(7, 1e20)],
    [adjustment(5, 1e308), adjustment(5, 1e308), adjustment(6, -1e308), adjustment(8, 1e20), adjustment(9, 50)],
  );
  await openPage(page, { storage: { [DAY_KEY]: day } });
  await expect(page.getByTestId('damaged-day-notice')).toContainText('（6 条未读入）');
  await expect(page.getByTestId('bet-total')).toHaveText('￥300');
  await expect(page.getByTestId('saved-amount-5')).toHaveText('¥250');
  await expect(page.getByTestId('saved-amount-9')).toHaveText('¥50');
  expect(await page.locator('body').innerText()).not.toMatch(NOT_A_FIGURE);

  const download = page.waitForEvent('download');
  await page.keyboard.press('Control+e');
  const book = readBack(await readFile((await (await download).path())!));
  const cells = book.names.flatMap((name) => {
    const sheet = book.sheet(name);
    return [sheet.header, ...sheet.rows].flat().map(String);
  });
  expect(cells).toContain('300');
  expect(cells.filter((cell) => NOT_A_FIGURE.test(cell))).toEqual([]);
});
