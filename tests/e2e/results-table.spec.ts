import { expect, test, type Page } from '@playwright/test';
import { adjustAmount, confirmBets, movePointer, oddsInput, openPage } from './support';
import { detailCard, pauseClock, placeRowAt, rowOf, simulateDraw, table, tableNumbers } from './results.helpers';

// Several steps per test on a busy machine; a generous bound, not a speed goal.
test.describe.configure({ timeout: 90_000 });

const header = (page: Page, name: string) => table(page).getByRole('button', { name });
const strip = (page: Page) => page.getByTestId('table-strip');

test.describe('profit/loss table', () => {
  test('filter, counts and strip', async ({ page }) => {
    await openPage(page);
    await expect(page.getByTestId('table-count')).toHaveText('显示 49 条记录');
    await table(page).getByText('只显示有投注的号码').click(); // the label toggles it too
    await expect(page.getByTestId('table-count')).toHaveText('显示 0 条记录');
    await expect(strip(page)).toHaveText('0个盈利号码0个亏损号码0个平衡号码¥0总投注额');
    await expect(table(page).getByText('• 点击列标题可进行排序')).toBeVisible();
    await expect(header(page, '号码')).toBeVisible();

    await confirmBets(page, '5/100\n12/50');
    expect(await tableNumbers(page)).toEqual([5, 12]);
    await expect(strip(page)).toHaveText('0个盈利号码2个亏损号码0个平衡号码¥150总投注额');
    await table(page).getByLabel('只显示有投注的号码').uncheck();
    await expect(page.getByTestId('table-count')).toHaveText('显示 49 条记录');
    await expect(strip(page)).toHaveText('47个盈利号码2个亏损号码0个平衡号码¥150总投注额');
  });

  test('cells, colours and status pills', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '1/100\n2/50');
    await oddsInput(page).fill('1.5');
    await oddsInput(page).blur();
    await page.mouse.move(1, 1);
    // 150 held: 1 pays 150 (balanced), 2 pays 75 (profit 75), the rest keep 150.
    await expect(rowOf(page, 1)).toHaveText('1¥100¥0平衡');
    await expect(rowOf(page, 1)).toHaveCSS('background-color', 'rgb(249, 250, 251)');
    await expect(rowOf(page, 1).getByText('平衡')).toHaveCSS('color', 'rgb(31, 41, 55)');
    await expect(rowOf(page, 2)).toHaveText('2¥50¥75盈利');
    await expect(rowOf(page, 2)).toHaveCSS('background-color', 'rgb(240, 253, 244)');

    await oddsInput(page).fill('48');
    await oddsInput(page).blur();
    await expect(rowOf(page, 1)).toHaveText('1¥100-¥4,650亏损');
    await expect(rowOf(page, 1)).toHaveCSS('background-color', 'rgb(254, 242, 242)');
    await expect(rowOf(page, 1).locator('td').nth(2)).toHaveCSS('color', 'rgb(220, 38, 38)');
    await expect(rowOf(page, 1).getByText('亏损')).toHaveCSS('background-color', 'rgb(254, 226, 226)');
    await expect(rowOf(page, 1)).toHaveCSS('cursor', 'help');
  });

  test('sorts both ways with ties in ascending number order', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50\n30/50');
    // 30 gets 60 more by hand: shown 110, but sorted by its 50 of stakes.
    await adjustAmount(page, 30, '60');

    await header(page, '盈亏').click();
    expect((await tableNumbers(page)).slice(0, 5)).toEqual([30, 5, 12, 1, 2]);
    await header(page, '盈亏').click();
    const desc = await tableNumbers(page);
    expect(desc.slice(0, 3)).toEqual([1, 2, 3]);
    expect(desc.slice(-3)).toEqual([12, 5, 30]);

    await header(page, '投注金额').click();
    const asc = await tableNumbers(page);
    expect(asc.slice(0, 3)).toEqual([1, 2, 3]);
    expect(asc.slice(-3)).toEqual([12, 30, 5]);
    await header(page, '投注金额').click();
    expect((await tableNumbers(page)).slice(0, 5)).toEqual([5, 12, 30, 1, 2]);

    await header(page, '号码').click();
    expect((await tableNumbers(page)).slice(0, 3)).toEqual([1, 2, 3]);
    await header(page, '号码').click();
    expect((await tableNumbers(page)).slice(0, 3)).toEqual([49, 48, 47]);
  });

  test('the drawn number is blue whatever its status', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    await simulateDraw(page, 5);
    await page.mouse.move(1, 1);
    const row = rowOf(page, 5);
    await expect(row).toHaveCSS('background-color', 'rgb(219, 234, 254)');
    await expect(row).toHaveCSS('border-top-color', 'rgb(147, 197, 253)');
    await expect(row).toHaveCSS('border-top-width', '2px');
    await expect(row.locator('td').first().locator('span')).toHaveCSS('background-color', 'rgb(37, 99, 235)');
    await expect(rowOf(page, 12)).toHaveCSS('background-color', 'rgb(254, 242, 242)');

    await simulateDraw(page, 7);
    await page.mouse.move(1, 1);
    await expect(rowOf(page, 5)).toHaveCSS('background-color', 'rgb(254, 242, 242)');
    await expect(rowOf(page, 7)).toHaveCSS('background-color', 'rgb(219, 234, 254)');
    // Filter on and nothing staked on 7: no blue row.
    await table(page).getByLabel('只显示有投注的号码').check();
    await expect(table(page).locator('tbody tr[data-highlighted]')).toHaveCount(0);
  });

  test('the drawn number keeps its 2 px border as the last row', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '49/100\n12/50');
    await simulateDraw(page, 49);
    await page.mouse.move(1, 1);
    expect((await tableNumbers(page)).at(-1)).toBe(49);
    for (const side of ['top', 'bottom']) {
      await expect(rowOf(page, 49)).toHaveCSS(`border-${side}-width`, '2px');
      await expect(rowOf(page, 49)).toHaveCSS(`border-${side}-color`, 'rgb(147, 197, 253)');
    }
  });
});

test.describe('detail card', () => {
  async function ready(page: Page, bets = '5/100\n12/50') {
    await page.setViewportSize({ width: 1310, height: 800 });
    await openPage(page);
    await confirmBets(page, bets);
    await movePointer(page, 1, 1);
    await pauseClock(page);
  }

  test('opens 300 ms after entering a row and closes 200 ms after leaving it', async ({ page }) => {
    await ready(page);
    // Near the bottom the card opens above the pointer, away from it.
    const r = await placeRowAt(page, 5, 650);
    await movePointer(page, r.x + 40, r.y + r.height / 2);
    await page.clock.runFor(299);
    await expect(detailCard(page)).toHaveCount(0);
    await page.clock.runFor(1);
    await expect(detailCard(page)).toBeVisible();
    await expect(detailCard(page)).toHaveAttribute('data-placement', 'above');

    // Out of the table (onto the heading): gone after 200 ms.
    const heading = await table(page).getByRole('heading', { name: '盈亏明细表' }).boundingBox();
    await movePointer(page, heading!.x + 5, heading!.y + 5);
    await page.clock.runFor(199);
    await expect(detailCard(page)).toBeVisible();
    await page.clock.runFor(1);
    await expect(detailCard(page)).toHaveCount(0);
  });

  test('rows crossed faster than 300 ms open nothing; the next row replaces the card', async ({ page }) => {
    await ready(page);
    // Low in the window the card opens above the pointer, clear of it and of the rows below that
    // the pointer moves on to. A card drawn under the pointer would be entered whenever the engine
    // next updates what is hovered, which wall time decides, and leaving it closes it at once.
    const r = await placeRowAt(page, 1, 500);
    const x = r.x + 40;
    const centreOfRow = (n: number) => r.y + r.height / 2 + (n - 1) * r.height;
    for (const n of [1, 2, 3]) {
      await movePointer(page, x, centreOfRow(n));
      await page.clock.runFor(250);
    }
    await expect(detailCard(page)).toHaveCount(0);
    await page.clock.runFor(50);
    await expect(detailCard(page)).toContainText('号码 3 详细信息');
    await expect(detailCard(page)).toHaveAttribute('data-placement', 'above');

    await movePointer(page, x, centreOfRow(4));
    await page.clock.runFor(299);
    await expect(detailCard(page)).toContainText('号码 3 详细信息');
    await page.clock.runFor(1);
    await expect(detailCard(page)).toContainText('号码 4 详细信息');
  });

  test('stays while the pointer is in it and closes at once when it leaves', async ({ page }) => {
    await ready(page);
    const r = await placeRowAt(page, 5, 650);
    await movePointer(page, r.x + 40, r.y + r.height / 2);
    await page.clock.runFor(300);
    const box = (await detailCard(page).boundingBox())!;
    await movePointer(page, box.x + box.width / 2, box.y + box.height / 2);
    await page.clock.runFor(1000);
    await expect(detailCard(page)).toBeVisible();
    await movePointer(page, 1, 1);
    await expect(detailCard(page)).toHaveCount(0);
  });

  test('placement: below with room, above near the bottom, clamped at the right edge', async ({ page }) => {
    await ready(page);
    const W = 1310;
    let r = await placeRowAt(page, 5, 200);
    let x = r.x + 40;
    let y = Math.round(r.y + r.height / 2);
    await movePointer(page, x, y);
    await page.clock.runFor(300);
    let box = (await detailCard(page).boundingBox())!;
    // Anchor (x, y − 5); below it the card's top is anchor + 5.
    expect(Math.abs(box.x - Math.max(10, Math.min(x - 160, W - box.width - 10)))).toBeLessThanOrEqual(1);
    expect(box.y).toBeCloseTo(y, 0);
    await expect(detailCard(page)).toHaveAttribute('data-placement', 'below');
    let arrow = (await page.getByTestId('detail-card-arrow').boundingBox())!;
    expect(arrow.y).toBeLessThan(box.y);
    // The arrow sticks out 4 px whatever the root font size.
    await expect(page.getByTestId('detail-card-arrow')).toHaveCSS('top', '-4px');

    await movePointer(page, 1, 1);
    await page.clock.runFor(300);
    r = await placeRowAt(page, 5, 600);
    const right = await rowOf(page, 5).evaluate((el) => el.getBoundingClientRect().right);
    y = Math.round(r.y + r.height / 2);
    x = Math.floor(right) - 5;
    await movePointer(page, x, y);
    await page.clock.runFor(300);
    box = (await detailCard(page).boundingBox())!;
    // Its own width keeps it 10 px from the right edge; above, its bottom is 5 px over the anchor.
    const left = Math.max(10, Math.min(x - 160, W - box.width - 10));
    expect(Math.abs(box.x - left)).toBeLessThanOrEqual(1);
    expect(box.x + box.width).toBeLessThanOrEqual(W - 10 + 0.5);
    expect(Math.abs(box.y + box.height - (y - 10))).toBeLessThanOrEqual(1);
    await expect(detailCard(page)).toHaveAttribute('data-placement', 'above');
    arrow = (await page.getByTestId('detail-card-arrow').boundingBox())!;
    expect(arrow.y + arrow.height).toBeGreaterThan(box.y + box.height);
    await expect(page.getByTestId('detail-card-arrow')).toHaveCSS('bottom', '-4px');
    // The arrow points at the pointer: its centre sits at the anchor's x.
    expect(arrow.x + arrow.width / 2).toBeCloseTo(box.x + Math.max(8, Math.min(x - left, box.width - 16)) + 4, -1);
  });

  test('content: payout at the current odds, each bet at its own odds, adjustments, formula', async ({ page }) => {
    await ready(page, '5/100\n5/20\n12/50');
    await page.clock.resume();
    await adjustAmount(page, 5, '30');
    await adjustAmount(page, 5, '10', '减少');
    await oddsInput(page).fill('40');
    await oddsInput(page).blur();
    await pauseClock(page);
    const r = await placeRowAt(page, 5, 150);
    await movePointer(page, r.x + 40, r.y + r.height / 2);
    await page.clock.runFor(300);
    const card = detailCard(page);
    await expect(card).toContainText('号码 5 详细信息');
    // 140 on 5 after adjustments; held 190; payout 140 × 40.
    await expect(card).toContainText('投注金额: ¥140');
    await expect(card).toContainText('投注次数: 2次');
    await expect(page.getByTestId('detail-payout')).toHaveText('¥5,600');
    const bets = page.getByTestId('detail-bets');
    await expect(bets).toContainText('第1次:¥100赔率: 1赔48');
    await expect(bets).toContainText('第2次:¥20赔率: 1赔48');
    const adjustments = page.getByTestId('detail-adjustments');
    await expect(card).toContainText('金额调整记录:');
    await expect(adjustments).toContainText('调整1:¥30类型: 增加');
    await expect(adjustments).toContainText('调整2:-¥10类型: 减少');
    await expect(adjustments.getByText('-¥10')).toHaveCSS('color', 'rgb(248, 113, 113)');
    await expect(page.getByTestId('detail-formula')).toHaveText('盈亏 = 总投注额 - 中奖支出= ¥190 - ¥5,600= -¥5,410');
    await expect(card).toContainText('状态: 亏损');
    await expect(card).toContainText('-¥5,410⚠');
    // Time of day in the zh-CN default form.
    await expect(bets).toContainText(/\d{1,2}:\d{2}:\d{2}/);
  });

  test('with the filter on, the formula total still counts hidden rows', async ({ page }) => {
    await ready(page);
    await page.clock.resume();
    // 12 goes below zero by hand: hidden by the filter, yet still part of the money held.
    await adjustAmount(page, 12, '60', '减少');
    await table(page).getByLabel('只显示有投注的号码').check();
    expect(await tableNumbers(page)).toEqual([5]);
    await pauseClock(page);
    const r = await placeRowAt(page, 5, 150);
    await movePointer(page, r.x + 40, r.y + r.height / 2);
    await page.clock.runFor(300);
    await expect(page.getByTestId('detail-formula')).toHaveText('盈亏 = 总投注额 - 中奖支出= ¥90 - ¥4,800= -¥4,710');
    await expect(detailCard(page)).not.toContainText('金额调整记录:');
  });
});
