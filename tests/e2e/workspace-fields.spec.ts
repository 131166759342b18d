import { expect, test, type Locator, type Page } from '@playwright/test';
import { betInput, button, confirmBets, oddsInput, openPage, previewBets } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const worstLoss = (page: Page) => page.getByTestId('card-worst-footnote');
const scrolled = (page: Page) => page.evaluate(() => window.scrollY);

/** Three notches of the wheel with the pointer over the field. */
async function wheelOver(page: Page, field: Locator) {
  const box = (await field.boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  for (let i = 0; i < 3; i++) await page.mouse.wheel(0, 100);
}

interface WheelCase {
  name: string;
  /** Opens the field, focused and holding `typed`. */
  open: (page: Page) => Promise<Locator>;
  typed: string;
  /** The text after one ArrowUp. */
  stepped: string;
  /** The page behind scrolls (not under a dialog, which holds the page still). */
  scrollsPage: boolean;
}

const wheelCases: WheelCase[] = [
  {
    name: 'odds',
    open: async (page) => {
      await oddsInput(page).click();
      await page.keyboard.press('Control+a');
      await page.keyboard.type('45');
      return oddsInput(page);
    },
    typed: '45',
    stepped: '45.1',
    scrollsPage: true,
  },
  {
    name: 'threshold',
    open: async (page) => {
      await page.getByRole('button', { name: '修改' }).click();
      return page.locator('#threshold-input');
    },
    typed: '1000',
    stepped: '1001',
    scrollsPage: true,
  },
  {
    name: 'simulation number',
    open: async (page) => {
      await button(page, '模拟开奖').click();
      await page.keyboard.type('25');
      return page.locator('#drawn-number-input');
    },
    typed: '25',
    stepped: '26',
    scrollsPage: false,
  },
  {
    name: 'adjustment amount',
    open: async (page) => {
      await page.getByTestId('saved-amount-5').click();
      await page.keyboard.type('10');
      return page.locator('#adjust-amount-input');
    },
    typed: '10',
    stepped: '10.01',
    scrollsPage: false,
  },
];

test.describe('number fields and the wheel', () => {
  for (const c of wheelCases) {
    test(`the wheel over the focused ${c.name} field leaves it alone; the arrow keys still step it`, async ({ page }) => {
      // One column: the page is taller than the window and the wheel has somewhere to scroll.
      await page.setViewportSize({ width: 1000, height: 700 });
      await openPage(page);
      await confirmBets(page, '5/100');
      const field = await c.open(page);
      await expect(field).toBeFocused();
      await expect(field).toHaveValue(c.typed);
      const before = await scrolled(page);
      await wheelOver(page, field);
      if (c.scrollsPage) await expect.poll(() => scrolled(page)).toBeGreaterThan(before);
      await expect(field).toHaveValue(c.typed);
      await expect(field).toBeFocused();
      await page.keyboard.press('ArrowUp');
      await expect(field).toHaveValue(c.stepped);
    });
  }

  test('the odds in force stay those typed, stored and used', async ({ page }) => {
    await page.setViewportSize({ width: 1000, height: 700 });
    await openPage(page);
    await confirmBets(page, '5/100');
    await oddsInput(page).click();
    await page.keyboard.press('Control+a');
    await page.keyboard.type('45');
    await wheelOver(page, oddsInput(page));
    await page.keyboard.press('Tab');
    await expect(oddsInput(page)).toHaveValue('45');
    await expect(worstLoss(page)).toHaveText('亏损 ¥4,400');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('lottery_daily_data_2026-03-14') ?? 'null'));
    expect(stored.odds).toBe(45);
  });
});

test.describe('the odds field and the odds in force', () => {
  test('a stored day opened by a date change replaces the odds being typed, and leaving keeps them', async ({ page }) => {
    const today = JSON.stringify({
      date: '2026-03-14',
      bets: [{ id: 'bet_1_a', number: 5, amount: 100, odds: 48, type: 'slash', timestamp: 1 }],
      totalAmount: 100,
      odds: 40,
      adjustmentRecords: [],
      createdAt: 1,
      updatedAt: 2,
    });
    await openPage(page, { time: '2026-03-13T10:00:00Z', storage: { 'lottery_daily_data_2026-03-14': today } });
    await oddsInput(page).click();
    await page.keyboard.press('Control+a');
    await page.keyboard.type('46');
    await page.clock.setSystemTime(new Date('2026-03-14T10:00:00Z'));
    await page.clock.runFor(60_000);
    await expect(page.getByTestId('saved-amount-5')).toHaveText('¥100');
    await expect(oddsInput(page)).toBeFocused();
    await expect(oddsInput(page)).toHaveValue('40');
    await page.keyboard.press('Tab');
    await expect(oddsInput(page)).toHaveValue('40');
    // 100 held, 100 × 40 paid out on 5.
    await expect(worstLoss(page)).toHaveText('亏损 ¥3,900');
    expect(await page.evaluate(() => localStorage.getItem('lottery_daily_data_2026-03-14'))).toBe(today);
  });
});

test.describe('an edit during a preview', () => {
  test('ends the preview, so what is booked is the text shown', async ({ page }) => {
    await openPage(page);
    await previewBets(page, '30/100');
    await expect(button(page, '确认投注')).toBeVisible();
    await betInput(page).click();
    await page.keyboard.press('End');
    await page.keyboard.type('0');
    await expect(betInput(page)).toHaveValue('30/1000');
    // The bets of 30/100 are gone with the banner; nothing can book them now.
    await expect(button(page, '确认投注')).toHaveCount(0);
    await expect(page.getByText(/预览模式/)).toHaveCount(0);
    await expect(page.getByTestId('bet-count')).toHaveText('0');
    await expect(page.getByTestId('number-line-30')).toHaveText(/^30\s*-$/);

    await button(page, '预览投注').click();
    await button(page, '确认投注').click();
    await expect(page.getByRole('alertdialog')).toContainText('¥1,000');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('lottery_daily_data_2026-03-14') ?? 'null'));
    expect(stored.bets.map((b: { number: number; amount: number }) => [b.number, b.amount])).toEqual([[30, 1000]]);
  });
});
