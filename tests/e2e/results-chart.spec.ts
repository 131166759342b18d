import { expect, test, type Page } from '@playwright/test';
import { confirmBets, openPage } from './support';
import { DAY_KEY, storedBet, storedDay } from './support/day';
import { chart, results, simulateDraw } from './results.helpers';

// Several steps per test on a busy machine; a generous bound, not a speed goal.
test.describe.configure({ timeout: 90_000 });

const bars = (page: Page) => chart(page).locator('.recharts-bar-rectangle path');
const fills = (page: Page) => bars(page).evaluateAll((els) => els.map((e) => e.getAttribute('fill')));
const count = (list: (string | null)[], colour: string) => list.filter((c) => c === colour).length;
const tickTexts = (page: Page, axis: 'xAxis' | 'yAxis') =>
  chart(page).locator(`.recharts-${axis}-tick-labels text`).allTextContents();

/** Points at a number's category; an unlabelled one lies midway between its labelled neighbours. */
async function hoverCategory(page: Page, n: number) {
  await chart(page).locator('.recharts-cartesian-grid').scrollIntoViewIfNeeded();
  const centre = async (k: number) => {
    const tick = chart(page).locator('.recharts-xAxis-tick-labels text', { hasText: new RegExp(`^${k}$`) });
    if ((await tick.count()) === 0) return null;
    const t = (await tick.boundingBox())!;
    return t.x + t.width / 2;
  };
  const x = (await centre(n)) ?? ((await centre(n - 1))! + (await centre(n + 1))!) / 2;
  const plot = (await chart(page).locator('.recharts-cartesian-grid').boundingBox())!;
  await page.mouse.move(x, plot.y + plot.height / 2);
}

const dayWithAdjustmentOnly = storedDay(
  [storedBet(5, 100), storedBet(12, 50)],
  [{ id: 'adjustment-20-1773482400000-abcdefghi', number: 20, adjustmentAmount: 30, timestamp: 1773482400000 }],
);

test.describe('profit/loss chart', () => {
  test('a fresh page: 49 categories, no bars, domain ±100', async ({ page }) => {
    await openPage(page);
    await expect(chart(page).getByRole('heading', { name: '盈亏分布图表' })).toBeVisible();
    await expect(chart(page)).toHaveAttribute('data-domain', '-100,100');
    const y = await tickTexts(page, 'yAxis');
    expect(y[0]).toBe('¥-100');
    expect(y[y.length - 1]).toBe('¥100');
    await expect(chart(page).getByTestId('chart-legend')).toHaveText('盈利亏损平衡');
    await expect(chart(page).getByText('• 虚线表示盈亏平衡线')).toBeVisible();
  });

  test('bar colours, reference line and value domain of real bets', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    const colours = await fills(page);
    expect(count(colours, '#16a34a')).toBe(47);
    expect(count(colours, '#dc2626')).toBe(2);
    // −4,650 to 150: a pad of 480 on each side.
    await expect(chart(page)).toHaveAttribute('data-domain', '-5130,630');
    const y = await tickTexts(page, 'yAxis');
    expect(y.some((t) => t.startsWith('¥-'))).toBe(true);
    expect(y.every((t) => t.startsWith('¥'))).toBe(true);
    const zero = chart(page).locator('.recharts-reference-line line');
    await expect(zero).toHaveAttribute('stroke', '#6b7280');
    await expect(zero).toHaveAttribute('stroke-dasharray', '2 2');
    await expect(chart(page).locator('.recharts-cartesian-grid line').first()).toHaveAttribute('stroke-dasharray', '3 3');
  });

  test('tooltip lines of a staked number and of one with adjustments only', async ({ page }) => {
    // A day restored with 30 added by hand on 20, where nobody staked.
    await openPage(page, { storage: { [DAY_KEY]: dayWithAdjustmentOnly } });
    await hoverCategory(page, 5);
    const tip = page.getByTestId('chart-tooltip');
    await expect(tip).toHaveText('号码: 5投注次数: 1次投注金额: ¥100盈亏: -¥4,620状态: 亏损');
    await expect(tip.getByText('盈亏: -¥4,620')).toHaveCSS('color', 'rgb(220, 38, 38)');
    await hoverCategory(page, 20);
    await expect(tip).toHaveText('号码: 20投注次数: 0次投注金额: ¥30盈亏: -¥1,260状态: 亏损');
    await hoverCategory(page, 1);
    await expect(tip).toHaveText('号码: 1投注次数: 0次投注金额: ¥0盈亏: ¥180状态: 盈利');
    await expect(chart(page).locator('.recharts-tooltip-cursor')).toHaveAttribute('fill', 'rgba(0, 0, 0, 0.1)');
  });

  test('the drawn number: blue bar, bold blue tick and the legend entry', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    await simulateDraw(page, 5);
    const colours = await fills(page);
    expect(count(colours, '#2563eb')).toBe(1);
    expect(count(colours, '#dc2626')).toBe(1);
    const tick = chart(page).locator('text[data-highlighted]');
    await expect(tick).toHaveText('5');
    // Every other number carries its text; the drawn one always does.
    expect((await tickTexts(page, 'xAxis')).slice(0, 4)).toEqual(['1', '3', '5', '7']);
    await expect(tick).toHaveAttribute('fill', '#2563eb');
    await expect(tick).toHaveAttribute('font-weight', 'bold');
    await expect(chart(page).getByTestId('chart-legend')).toHaveText('盈利亏损平衡开奖号码');

    // An even number, normally unlabelled, keeps its text while drawn.
    await simulateDraw(page, 12);
    await expect(chart(page).locator('text[data-highlighted]')).toHaveText('12');
    expect((await tickTexts(page, 'xAxis')).slice(4, 8)).toEqual(['9', '12', '15', '17']);

    // Hidden by the filter: no blue bar, the legend keeps its entry.
    await simulateDraw(page, 7);
    await results(page).getByRole('button', { name: '仅投注' }).click();
    expect(count(await fills(page), '#2563eb')).toBe(0);
    await expect(chart(page).getByTestId('chart-legend')).toContainText('开奖号码');
  });

  test('a new drawn number recolours the same plot; new values make a new one', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    const mark = () => chart(page).locator('svg.recharts-surface').evaluate((el) => ((el as unknown as { __mark: number }).__mark = 1));
    const marked = () => chart(page).locator('svg.recharts-surface').evaluate((el) => (el as unknown as { __mark?: number }).__mark === 1);
    await mark();
    await simulateDraw(page, 5);
    expect(count(await fills(page), '#2563eb')).toBe(1);
    expect(await marked()).toBe(true);
    await confirmBets(page, '7/10');
    await expect(chart(page).locator('.recharts-bar-rectangle path[fill="#dc2626"]')).toHaveCount(3);
    expect(await marked()).toBe(false);
  });

  test('filter on without stakes: only the empty box', async ({ page }) => {
    await openPage(page);
    await results(page).getByRole('button', { name: '仅投注' }).click();
    const empty = page.getByTestId('chart-empty');
    await expect(empty).toHaveText('没有符合条件的数据请调整筛选条件');
    await expect(chart(page)).toHaveCount(0);
    await expect(results(page).getByText('盈亏分布图表')).toHaveCount(0);
    await expect(results(page).getByText('• 虚线表示盈亏平衡线')).toHaveCount(0);
  });

  test('one plotted number: its value ±100', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100');
    await results(page).getByRole('button', { name: '仅投注' }).click();
    await expect(chart(page)).toHaveAttribute('data-domain', '-4800,-4600');
    expect(await tickTexts(page, 'xAxis')).toEqual(['5']);
  });
});
