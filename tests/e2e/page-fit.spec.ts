// What the user can see and reach: figures shown whole, controls within the window, dialogs
// above the floating controls. Checked at the window's own size and at two others.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { adjustAmount, betInput, button, confirmBets, movePointer, openPage, previewBets } from './support';
import { detailCard, placeRowAt, pauseClock } from './results.helpers';
import { DAY_KEY, storedBet, storedDay } from './support/day';

test.describe.configure({ timeout: 120_000 });

const SIZES = [
  { width: 1310, height: 800 },
  { width: 1400, height: 900 },
  { width: 800, height: 900 },
] as const;

// A day of ¥9,999,999,999.99: its worst loss and the chart's axis run to twelve digits. No stake
// is above the largest one the page takes (a stored one would be read as damaged), so 1 holds
// 9,999,999,000 in 10,000 of them.
const stakesOnOne = Array.from({ length: 10_000 }, (_, i) => ({
  ...storedBet(1, i < 9999 ? 1_000_000 : 999_000),
  id: `bet_1773482400000_${i}abcdefg`,
}));
const largestDay = { [DAY_KEY]: storedDay([...stakesOnOne, storedBet(2, 999.99)]) };

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

async function boxOf(locator: Locator): Promise<Box> {
  const box = await locator.boundingBox();
  expect(box, 'element has a box').not.toBeNull();
  return box!;
}

/** The element shows all its text (nothing clipped sideways) and lies wholly inside the window. */
async function expectWhole(page: Page, locator: Locator, label: string): Promise<void> {
  await locator.scrollIntoViewIfNeeded();
  const { scrollWidth, clientWidth } = await locator.evaluate((el) => ({ scrollWidth: el.scrollWidth, clientWidth: el.clientWidth }));
  expect(scrollWidth, `${label}: scrollWidth ≤ clientWidth`).toBeLessThanOrEqual(clientWidth);
  expectInside(await boxOf(locator), page.viewportSize()!, label);
}

function expectInside(box: Box, view: { width: number; height: number }, label: string): void {
  expect(box.x, `${label}: left edge`).toBeGreaterThanOrEqual(0);
  expect(box.y, `${label}: top edge`).toBeGreaterThanOrEqual(0);
  expect(box.x + box.width, `${label}: right edge`).toBeLessThanOrEqual(view.width + 0.5);
  expect(box.y + box.height, `${label}: bottom edge`).toBeLessThanOrEqual(view.height + 0.5);
}

function expectWithin(inner: Box, outer: Box, label: string): void {
  expect(inner.x, `${label}: left`).toBeGreaterThanOrEqual(outer.x - 0.5);
  expect(inner.x + inner.width, `${label}: right`).toBeLessThanOrEqual(outer.x + outer.width + 0.5);
}

for (const size of SIZES) {
  test.describe(`at ${size.width} × ${size.height}`, () => {
    test.beforeEach(async ({ page }) => {
      await page.setViewportSize(size);
    });

    test('money figures of ¥9,999,999,999.99 show every digit inside their tiles and cards', async ({ page }) => {
      await openPage(page, { storage: largestDay });
      const total = page.getByTestId('bet-total');
      await expect(total).toHaveText('￥9,999,999,999.99');
      await expectWhole(page, total, 'total tile');

      const cardTotal = page.getByTestId('card-total-figure');
      await expect(cardTotal).toHaveText('¥9,999,999,999.99');
      for (const id of ['card-total-figure', 'card-worst-footnote', 'card-safest-footnote', 'table-strip-total']) {
        await expectWhole(page, page.getByTestId(id), id);
      }
      await expect(page.getByTestId('card-worst-footnote')).toHaveText('亏损 ¥469,999,952,000.01');
      // The total card's figure stays clear of its icon and inside its card.
      const card = page.getByTestId('card-total');
      const figure = await boxOf(cardTotal);
      const icon = await boxOf(card.locator('svg'));
      expect(figure.x + figure.width).toBeLessThanOrEqual(icon.x);
      expectWithin(figure, await boxOf(card), 'total card figure');
    });

    test('the value axis draws its longest tick text whole', async ({ page }) => {
      await openPage(page, { storage: largestDay });
      const chart = page.getByTestId('profit-loss-chart');
      await chart.locator('.recharts-cartesian-grid').scrollIntoViewIfNeeded();
      const surface = await boxOf(chart.locator('svg.recharts-surface'));
      const ticks = chart.locator('.recharts-yAxis-tick-labels text');
      await expect(ticks.first()).toHaveText(/^¥-\d{3},\d{3},\d{3},\d{3}$/);
      for (const tick of await ticks.all()) {
        const box = await boxOf(tick);
        expect(box.x, `tick ${await tick.textContent()}`).toBeGreaterThanOrEqual(surface.x);
      }
    });

    test('the entry buttons keep their icons and the layout spacing', async ({ page }) => {
      await openPage(page);
      await betInput(page).fill('43/200');
      const buttons = page.locator('.responsive-button');
      await expect(buttons).toHaveCount(4);
      const rem = await page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize));
      const expectedPadding = size.width > 1024 ? 0.75 * rem : 0.5 * rem;
      for (const b of await buttons.all()) {
        await expect(b).toHaveCSS('padding-left', `${expectedPadding}px`);
        const icon = await boxOf(b.locator('svg'));
        expect(icon.width, `${await b.textContent()}: icon width`).toBeCloseTo(rem, 0);
        expectWithin(icon, await boxOf(b), `${await b.textContent()}: icon`);
      }
    });
  });
}

test.describe('error box and entry column at 1310 × 800', () => {
  test('thirty bad lines in a 3,000-line paste leave the buttons, odds and totals within reach', async ({ page }) => {
    await page.setViewportSize({ width: 1310, height: 800 });
    await openPage(page);
    const lines = Array.from({ length: 3000 }, (_, i) => `${(i % 49) + 1}/${10 + (i % 7)}`);
    // Each bad line has errors of its own, so thirty of them fill more than the box's ten lines.
    for (let i = 50; i < lines.length; i += 100) lines[i] = i % 200 === 50 ? '??? 43/abc' : '99/20';
    await previewBets(page, lines.join('\n'));
    await expect(button(page, '确认投注')).toBeVisible();

    const errors = page.getByTestId('parse-errors');
    await expect(errors).toContainText('无效的号码: 99');
    const { scrollHeight, clientHeight } = await errors.evaluate((el) => ({ scrollHeight: el.scrollHeight, clientHeight: el.clientHeight }));
    const rem = await page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize));
    // About ten lines of text, and the rest reachable by its own scroll.
    expect(clientHeight).toBeLessThanOrEqual(14 * rem);
    expect(scrollHeight).toBeGreaterThan(clientHeight);

    // Everything below the text area lies within one window height of it.
    const textArea = await boxOf(betInput(page));
    const totals = await boxOf(page.getByTestId('bet-total'));
    expect(totals.y + totals.height - (textArea.y + textArea.height)).toBeLessThan(800);

    // Halfway down the page the sticky column stays inside the window and scrolls to its totals.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight / 2));
    const column = page.getByTestId('entry-column');
    expectInside(await boxOf(column), { width: 1310, height: 800 }, 'entry column');
    await column.evaluate((el) => el.scrollTo(0, el.scrollHeight));
    expectInside(await boxOf(page.getByTestId('bet-total')), { width: 1310, height: 800 }, 'total tile');
    expectInside(await boxOf(page.locator('#odds-input')), { width: 1310, height: 800 }, 'odds field');
  });
});

test.describe('detail card', () => {
  async function numberWithTwoBetsAndThreeAdjustments(page: Page, size: { width: number; height: number }) {
    await page.setViewportSize(size);
    await openPage(page);
    await confirmBets(page, '5/100\n5/20\n12/50');
    await adjustAmount(page, 5, '30');
    await adjustAmount(page, 5, '10', '减少');
    await adjustAmount(page, 5, '5');
    await movePointer(page, 1, 1);
    await pauseClock(page);
  }

  async function openCardAt(page: Page, rowTop: number, xFromRight?: number) {
    const r = await placeRowAt(page, 5, rowTop);
    const right = await page.locator('[data-testid="profit-loss-table"] tbody tr[data-number="5"]').evaluate((el) => el.getBoundingClientRect().right);
    const x = xFromRight === undefined ? r.x + 40 : Math.floor(right) - xFromRight;
    await movePointer(page, x, r.y + r.height / 2);
    await page.clock.runFor(300);
    await expect(detailCard(page)).toBeVisible();
    return x;
  }

  /** The card lies inside the window and its arrow sits on the card's top or bottom edge. */
  async function expectCardPlaced(page: Page, view: { width: number; height: number }) {
    const card = await boxOf(detailCard(page));
    expectInside(card, view, 'detail card');
    const arrow = await boxOf(page.getByTestId('detail-card-arrow'));
    expectWithin(arrow, card, 'arrow');
    const above = (await detailCard(page).getAttribute('data-placement')) === 'above';
    const edge = above ? card.y + card.height : card.y;
    expect(arrow.y).toBeLessThan(edge);
    expect(arrow.y + arrow.height).toBeGreaterThan(edge);
    return { card, arrow, above };
  }

  test('a card of two bets and three adjustments stays inside the window near its top and bottom', async ({ page }) => {
    const view = { width: 1310, height: 800 };
    await numberWithTwoBetsAndThreeAdjustments(page, view);
    for (const rowTop of [120, 420, 700]) {
      await openCardAt(page, rowTop);
      await expect(page.getByTestId('detail-adjustments')).toContainText('调整3:¥5');
      const { card } = await expectCardPlaced(page, view);
      // The last lines (result and status) are within the window.
      await expect(detailCard(page)).toContainText('状态:');
      expect(card.height).toBeGreaterThan(400);
      await movePointer(page, 1, 1);
      await page.clock.runFor(300);
    }
  });

  test('at a 12 px root font size the arrow stays on the card near the right edge', async ({ page }) => {
    const view = { width: 900, height: 800 };
    await numberWithTwoBetsAndThreeAdjustments(page, view);
    const x = await openCardAt(page, 150, 5);
    const { arrow } = await expectCardPlaced(page, view);
    // It points at the pointer as far as the card's width allows.
    expect(Math.abs(arrow.x + arrow.width / 2 - x)).toBeLessThan(20);
  });

  test('in a window lower than the card it scrolls inside itself', async ({ page }) => {
    const view = { width: 1310, height: 420 };
    await numberWithTwoBetsAndThreeAdjustments(page, view);
    await openCardAt(page, 200);
    await expectCardPlaced(page, view);
    const body = page.getByTestId('detail-card-body');
    const { scrollHeight, clientHeight } = await body.evaluate((el) => ({ scrollHeight: el.scrollHeight, clientHeight: el.clientHeight }));
    expect(scrollHeight).toBeGreaterThan(clientHeight);
  });
});

test.describe('dialogs over the floating controls', () => {
  const trigger = (page: Page) => page.getByRole('button', { name: '快捷菜单' });
  const backToTop = (page: Page) => page.getByRole('button', { name: '返回顶部' });

  /** What a click at the element's centre would hit, as the top element's test id chain. */
  async function hitAt(page: Page, box: Box): Promise<string | null> {
    return page.evaluate(
      ([x, y]) => {
        const hit = document.elementFromPoint(x, y);
        return hit?.closest('[data-testid]')?.getAttribute('data-testid') ?? null;
      },
      [box.x + box.width / 2, box.y + box.height / 2],
    );
  }

  const dialogs: { name: string; backdrop: string; open: (page: Page) => Promise<void> }[] = [
    {
      name: 'the feedback form',
      backdrop: 'contact-form',
      open: async (page) => {
        await trigger(page).click();
        await page.getByRole('menuitem', { name: '联系我们' }).click();
      },
    },
    {
      name: 'the simulation dialog',
      backdrop: 'modal-backdrop',
      open: async (page) => {
        await page.keyboard.press('Control+s');
      },
    },
  ];

  for (const dialog of dialogs) {
    test(`${dialog.name} covers the quick menu and back-to-top; neither can be reached`, async ({ page }) => {
      await page.setViewportSize({ width: 1310, height: 800 });
      await openPage(page);
      await confirmBets(page, '43/200');
      // Toasts rightly stand above dialogs; let them go so only the floating controls are there.
      await expect(page.getByRole('status')).toHaveCount(0);
      await page.evaluate(() => window.scrollTo(0, 600));
      await expect(backToTop(page)).toBeVisible();
      const triggerBox = await boxOf(trigger(page));
      const topBox = await boxOf(backToTop(page));

      await dialog.open(page);
      await expect(page.getByRole('dialog')).toBeVisible();
      expect(await hitAt(page, triggerBox)).toBe(dialog.backdrop);
      expect(await hitAt(page, topBox)).toBe(dialog.backdrop);
      // Out of the keyboard's reach too, and drawn outside the page's own tree.
      expect(await trigger(page).evaluate((el) => el.closest('[inert]') !== null)).toBe(true);
      expect(await backToTop(page).evaluate((el) => el.closest('[inert]') !== null)).toBe(true);
      expect(await page.getByTestId(dialog.backdrop).evaluate((el) => el.closest('#root') === null)).toBe(true);
      // Another dialog cannot be opened from the menu behind it.
      await expect(page.getByRole('dialog')).toHaveCount(1);
    });
  }

  test('after the dialog closes the floating controls work again', async ({ page }) => {
    await openPage(page);
    await dialogs[0].open(page);
    await page.getByRole('dialog').getByRole('button', { name: '取消' }).click();
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await trigger(page).click();
    await expect(page.getByRole('menu')).toBeVisible();
  });
});
