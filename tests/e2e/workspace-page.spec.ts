import { expect, test, type Page } from '@playwright/test';
import { adjustAmount, betInput, button, confirmBets, oddsInput, openPage, previewBets, toasts } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const simulation = (page: Page) => page.getByRole('dialog', { name: '模拟开奖' });
const menuTrigger = (page: Page) => page.getByRole('button', { name: '快捷菜单' });

test.describe('start-up', () => {
  test('exposes the debug entries on window and says so in the log', async ({ page }) => {
    const logs: string[] = [];
    page.on('console', (message) => logs.push(message.text()));
    await openPage(page);
    expect(logs).toContain('🔧 开发模式：aiService、parseBetsAsync和validateInput已暴露到window对象');
    const found = await page.evaluate(async () => {
      const w = window as unknown as {
        aiService: unknown;
        parseBetsAsync: (text: string) => Promise<{ number: number; amount: number }[]>;
        validateInput: (text: string) => unknown[];
      };
      const bets = await w.parseBetsAsync('43/200');
      return { hasAi: typeof w.aiService === 'object', bets: bets.map((b) => [b.number, b.amount]), check: w.validateInput('x') };
    });
    expect(found).toEqual({ hasAi: true, bets: [[43, 200]], check: [] });
  });
});

test.describe('quick menu', () => {
  test('lists its four entries with their shortcuts and closes by a press outside or Escape', async ({ page }) => {
    await openPage(page);
    await menuTrigger(page).click();
    const items = page.getByRole('menuitem');
    await expect(items).toHaveText(['导出数据Ctrl+E', '模拟开奖Ctrl+S', '检查更新', '联系我们']);
    await page.mouse.click(700, 500);
    await expect(page.getByRole('menu')).toHaveCount(0);
    await menuTrigger(page).click();
    await page.keyboard.press('Escape');
    await expect(page.getByRole('menu')).toHaveCount(0);
    // The trigger toggles it shut.
    await menuTrigger(page).click();
    await menuTrigger(page).click();
    await expect(page.getByRole('menu')).toHaveCount(0);
  });

  test('runs the chosen action and closes', async ({ page }) => {
    const opened = await openPage(page);
    await menuTrigger(page).click();
    await page.getByRole('menuitem', { name: /导出数据/ }).click();
    await expect(page.getByRole('menu')).toHaveCount(0);
    await expect.poll(() => opened.dialogs).toEqual(['没有数据可导出']);

    await confirmBets(page, '43/200');
    await menuTrigger(page).click();
    await page.getByRole('menuitem', { name: /模拟开奖/ }).click();
    await expect(simulation(page)).toBeVisible();
    await expect(page.getByRole('menu')).toHaveCount(0);
  });
});

test.describe('keyboard shortcuts', () => {
  test('Ctrl+S opens nothing without bets and opens the simulation from inside the text area', async ({ page }) => {
    await openPage(page);
    await betInput(page).focus();
    await page.keyboard.press('Control+s');
    await expect(simulation(page)).toHaveCount(0);
    await confirmBets(page, '43/200');
    await betInput(page).focus();
    await page.keyboard.press('Control+s');
    await expect(simulation(page)).toBeVisible();
    // Shift with Ctrl+S matches nothing.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+Shift+S');
    await expect(simulation(page)).toHaveCount(0);
  });

  test('Ctrl+E says there is nothing to export, then downloads the workbook in a plain browser', async ({ page }) => {
    const opened = await openPage(page);
    await page.keyboard.press('Control+e');
    await expect.poll(() => opened.dialogs).toEqual(['没有数据可导出']);
    await confirmBets(page, '43/200');
    const download = page.waitForEvent('download');
    await betInput(page).focus();
    await page.keyboard.press('Control+e');
    expect((await download).suggestedFilename()).toMatch(/\.xlsx$/);
  });

  test('Ctrl+Shift+R resets at once without reloading and keeps the odds', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '43/200');
    await oddsInput(page).fill('30');
    await page.evaluate(() => ((window as unknown as { __stay: boolean }).__stay = true));
    await betInput(page).focus();
    await page.keyboard.press('Control+Shift+R');
    await expect(page.getByTestId('bet-count')).toHaveText('0');
    await expect(page.getByTestId('zodiac-summary')).toHaveText('暂无投注数据');
    expect(await page.evaluate(() => (window as unknown as { __stay?: boolean }).__stay)).toBe(true);
    await expect(oddsInput(page)).toHaveValue('30');
  });
});

test.describe('the day', () => {
  test('重置 clears bets, preview and adjustments without asking', async ({ page }) => {
    const opened = await openPage(page);
    await confirmBets(page, '43/200');
    await adjustAmount(page, 43, '50');
    await button(page, '重置').click();
    await expect(page.getByTestId('bet-count')).toHaveText('0');
    await expect(page.getByTestId('bet-total')).toHaveText('￥0');
    await expect(page.getByTestId('number-line-43')).toHaveText(/^43\s*-$/);
    expect(opened.dialogs).toEqual([]);
  });

  test('a restart restores the confirmed bets, the adjustments and the odds in force', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '43/200\n01/10');
    await adjustAmount(page, 43, '50');
    await oddsInput(page).fill('30');
    await previewBets(page, '02/70');
    await page.reload();
    await expect(page.getByTestId('saved-amount-43')).toHaveText('¥250');
    await expect(page.getByTestId('saved-amount-1')).toHaveText('¥10');
    // Preview bets are never stored.
    await expect(page.getByTestId('number-line-2')).toHaveText(/^02\s*-$/);
    await expect(page.getByTestId('bet-count')).toHaveText('2');
    await expect(oddsInput(page)).toHaveValue('30');
    // With restored bets and nothing parsed yet, the simulation opens.
    await button(page, '模拟开奖').click();
    await expect(simulation(page)).toBeVisible();
  });

  test('when the clock is corrected onto a stored day, the page shows that day and adds to it', async ({ page }) => {
    const day = (date: string, bets: [number, number][], odds: number) =>
      JSON.stringify({
        date,
        bets: bets.map(([number, amount], i) => ({ id: `bet_${date}_${i}`, number, amount, odds, type: 'each', timestamp: 1 })),
        totalAmount: bets.reduce((sum, [, amount]) => sum + amount, 0),
        odds,
        adjustmentRecords: [],
        createdAt: 1,
        updatedAt: 2,
      });
    const yesterday = day('2026-03-13', [[11, 500], [12, 600]], 48);
    const today = day('2026-03-14', [[5, 1000], [6, 2000]], 40);
    // Started with the clock a day behind: yesterday's record is shown.
    await openPage(page, {
      time: '2026-03-13T10:00:00Z',
      storage: { 'lottery_daily_data_2026-03-13': yesterday, 'lottery_daily_data_2026-03-14': today },
    });
    await expect(page.getByTestId('saved-amount-11')).toHaveText('¥500');
    await page.clock.setSystemTime(new Date('2026-03-14T10:00:00Z'));
    await page.clock.runFor(60_000);
    // Over the alert threshold, so the board marks it.
    await expect(page.getByTestId('saved-amount-6')).toHaveText(/¥2000$/);
    await expect(page.getByTestId('number-line-11')).toHaveText(/^11\s*-$/);
    await expect(oddsInput(page)).toHaveValue('40');

    await confirmBets(page, '07/50');
    const stored = await page.evaluate(() =>
      ['2026-03-13', '2026-03-14'].map((date) => localStorage.getItem(`lottery_daily_data_${date}`)),
    );
    expect(stored[0]).toBe(yesterday);
    expect(JSON.parse(stored[1] ?? 'null').bets.map((b: { number: number }) => b.number)).toEqual([5, 6, 7]);
  });

  test('a failed save shows one destructive toast per run of failures', async ({ page }) => {
    await page.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key: string, value: string) {
        if ((window as unknown as { __failSaves?: boolean }).__failSaves) {
          throw new DOMException('quota', 'QuotaExceededError');
        }
        return setItem.call(this, key, value);
      };
    });
    // Toasts stay until the clock moves, so both notices can be counted.
    await openPage(page, { pausedClock: true });
    const failing = (on: boolean) =>
      page.evaluate((v) => ((window as unknown as { __failSaves: boolean }).__failSaves = v), on);
    const notice = toasts(page).filter({ hasText: '本地保存失败，今日数据可能未保存，请尽快导出' });

    await failing(true);
    await confirmBets(page, '01/10');
    await expect(notice).toHaveCount(1);
    await confirmBets(page, '02/10');
    await expect(page.getByTestId('bet-count')).toHaveText('2');
    await expect(notice).toHaveCount(1);
    await failing(false);
    await confirmBets(page, '03/10');
    await failing(true);
    await confirmBets(page, '04/10');
    await expect(notice).toHaveCount(2);
    // The page keeps working on what it holds.
    await expect(page.getByTestId('bet-count')).toHaveText('4');
  });
});

test.describe('layout', () => {
  for (const [width, size] of [
    [700, '11px'],
    [768, '11px'],
    [769, '12px'],
    [1024, '12px'],
    [1025, '13px'],
    [1280, '13px'],
    [1281, '14px'],
    [1536, '14px'],
    [1537, '16px'],
  ] as const) {
    test(`the root font size is ${size} at ${width} px`, async ({ page }) => {
      await page.setViewportSize({ width, height: 900 });
      await openPage(page);
      expect(await page.evaluate(() => getComputedStyle(document.documentElement).fontSize)).toBe(size);
    });
  }

  test('three columns with a sticky entry card from 1280 px, one column below', async ({ page }) => {
    await page.setViewportSize({ width: 1400, height: 900 });
    await openPage(page);
    const entry = page.getByRole('region', { name: '数据录入' });
    const stats = page.getByRole('region', { name: '投注统计' });
    const results = page.getByRole('region', { name: '盈亏分析' });
    const [e, s, r] = [await entry.boundingBox(), await stats.boundingBox(), await results.boundingBox()];
    expect(e!.x).toBeLessThan(s!.x);
    expect(Math.round(s!.x)).toBe(Math.round(r!.x));
    expect(s!.width).toBeGreaterThan(e!.width * 1.8);
    await page.mouse.wheel(0, 600);
    await expect.poll(async () => Math.round((await entry.boundingBox())!.y)).toBeLessThanOrEqual(60);

    await page.setViewportSize({ width: 1000, height: 900 });
    const [e2, s2, r2] = [await entry.boundingBox(), await stats.boundingBox(), await results.boundingBox()];
    expect(Math.round(e2!.x)).toBe(Math.round(s2!.x));
    expect(e2!.y).toBeLessThan(s2!.y);
    expect(s2!.y).toBeLessThan(r2!.y);
  });
});
