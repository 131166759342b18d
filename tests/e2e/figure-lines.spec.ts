// Money figures read at a glance: at the window sizes a bookmaker uses, each stands on one line
// (a figure broken after its first group reads as another amount); in a smaller window each is
// still whole, broken only after a group separator.
import { expect, test, type Page } from '@playwright/test';
import { openPage } from './support';
import { DAY_KEY, storedBet, storedDay } from './support/day';

test.describe.configure({ timeout: 120_000 });

/** The day's totals as the entry tile shows them: 10, 14 and 15 characters with the ￥. */
const TOTALS = [
  { cents: 4_308_773, text: '￥43,087.73' },
  { cents: 1_176_655_602, text: '￥11,766,556.02' },
  { cents: 99_999_999_999, text: '￥999,999,999.99' },
];

/** The money figures of the entry tile, the summary cards and the table strip. */
const FIGURES = ['bet-total', 'card-total-figure', 'card-worst-footnote', 'card-safest-footnote', 'table-strip-total'];

/**
 * A stored day of this total, spread evenly over the 49 numbers in stakes the page takes (none
 * above ¥1,000,000), so no loss or profit shown is longer than the total.
 */
function dayOf(totalCents: number): string {
  const share = Math.min(100_000_000, Math.ceil(totalCents / 49));
  const bets = [];
  for (let left = totalCents, i = 0; left > 0; left -= share, i++) {
    bets.push({ ...storedBet((i % 49) + 1, Math.min(share, left) / 100), id: `bet_1773482400000_${i}abcdefg` });
  }
  return storedDay(bets);
}

async function showDay(page: Page, totalCents: number, first: boolean) {
  if (first) await openPage(page, { storage: { [DAY_KEY]: dayOf(totalCents) } });
  else {
    await page.evaluate(([key, text]) => localStorage.setItem(key, text), [DAY_KEY, dayOf(totalCents)]);
    await page.reload();
  }
}

interface Layout {
  /** Lines the figure's text takes, from its line boxes. */
  lines: number;
  /** A text node drawn on more than one line: a break inside a group rather than after it. */
  brokenInsideGroup: boolean;
  /** The text reaches outside the figure's box or outside a box that clips it. */
  cut: boolean;
}

/** How the figure's text lies, read from the rectangles of its text nodes' line boxes. */
function layoutOf(page: Page, testId: string): Promise<Layout> {
  return page.getByTestId(testId).evaluate((figure) => {
    const rects: DOMRect[] = [];
    let brokenInsideGroup = false;
    const walker = document.createTreeWalker(figure, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(node);
      const own = [...range.getClientRects()].filter((r) => r.width > 0);
      // One node's boxes on one line overlap in height; a second line lies wholly below.
      if (own.some((r) => r.top >= own[0].bottom - 1)) brokenInsideGroup = true;
      rects.push(...own);
    }
    rects.sort((a, b) => a.top - b.top);
    let lines = 0;
    let lineBottom = -Infinity;
    for (const r of rects) {
      if (r.top >= lineBottom - 1) lines++;
      lineBottom = Math.max(lineBottom, r.bottom);
    }
    const whole = document.createRange();
    whole.selectNodeContents(figure);
    const text = whole.getBoundingClientRect();
    const inside = (box: DOMRect) =>
      text.left >= box.left - 0.5 && text.right <= box.right + 0.5 && text.top >= box.top - 0.5 && text.bottom <= box.bottom + 0.5;
    let cut = !inside(figure.getBoundingClientRect());
    for (let el = figure.parentElement; el; el = el.parentElement) {
      if (getComputedStyle(el).overflowX !== 'visible' && !inside(el.getBoundingClientRect())) cut = true;
    }
    return { lines, brokenInsideGroup, cut };
  });
}

/** Every figure of the day, once it shows this total and has come to rest. */
async function figureLayouts(page: Page, total: string) {
  await expect(page.getByTestId('bet-total')).toHaveText(total);
  await expect(page.getByTestId('card-total-figure')).toHaveText(total.replace('￥', '¥'));
  await page.getByTestId('table-strip-total').scrollIntoViewIfNeeded();
  // The total's entrance animation scales it; its line boxes are read at rest.
  await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity));
  const layouts: Record<string, Layout> = {};
  for (const id of FIGURES) layouts[id] = await layoutOf(page, id);
  return layouts;
}

const ONE_LINE_SIZES = [
  { width: 1310, height: 800 },
  { width: 1366, height: 768 },
  { width: 1600, height: 1000 },
  { width: 1920, height: 1080 },
  // The narrowest width of each root font size and column layout.
  { width: 1024, height: 768 },
  { width: 1280, height: 800 },
  { width: 1281, height: 800 },
  { width: 1537, height: 864 },
];

for (const viewport of ONE_LINE_SIZES) {
  for (const deviceScaleFactor of [1, 1.5, 2]) {
    test.describe(`at ${viewport.width} × ${viewport.height} @ ${deviceScaleFactor}`, () => {
      test.use({ viewport, deviceScaleFactor });

      test('every money figure takes one line, for totals of 10, 14 and 15 characters', async ({ page }) => {
        for (const [i, total] of TOTALS.entries()) {
          await showDay(page, total.cents, i === 0);
          const layouts = await figureLayouts(page, total.text);
          for (const id of FIGURES) {
            expect(layouts[id], `${id} of ${total.text}`).toEqual({ lines: 1, brokenInsideGroup: false, cut: false });
          }
        }
      });
    });
  }
}

test.describe('at 800 × 600', () => {
  test.use({ viewport: { width: 800, height: 600 } });

  test('every money figure is whole, uncut, and broken only after a group separator', async ({ page }) => {
    for (const [i, total] of TOTALS.entries()) {
      await showDay(page, total.cents, i === 0);
      const layouts = await figureLayouts(page, total.text);
      for (const id of FIGURES) {
        expect(layouts[id], `${id} of ${total.text}`).toMatchObject({ brokenInsideGroup: false, cut: false });
      }
    }
  });
});

test('a figure in its own size where it fits: a short total keeps the large text', async ({ page }) => {
  await page.setViewportSize({ width: 1310, height: 800 });
  await showDay(page, 12_345, true);
  const rem = await page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize));
  for (const id of ['bet-total', 'card-total-figure', 'table-strip-total']) {
    await expect(page.getByTestId(id)).toHaveCSS('font-size', `${1.5 * rem}px`);
  }
});
