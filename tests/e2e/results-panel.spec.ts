import { expect, test, type Page } from '@playwright/test';
import { button, confirmBets, openPage, previewBets } from './support';
import { chart, chooseView, results, table, tableNumbers } from './results.helpers';

// Several steps per test on a busy machine; a generous bound, not a speed goal.
test.describe.configure({ timeout: 90_000 });

const card = (page: Page, name: string) => page.getByTestId('card-' + name);
const tooltip = (page: Page) => page.getByRole('tooltip');

async function cardTexts(page: Page, name: string) {
  return [
    await card(page, name).getByTestId(`card-${name}-figure`).innerText(),
    await card(page, name).getByTestId(`card-${name}-footnote`).innerText(),
  ];
}

test.describe('analysis panel', () => {
  test('a fresh page: zeros, dashes, low risk and only "暂无数据" in the key box', async ({ page }) => {
    await openPage(page);
    expect(await cardTexts(page, 'total')).toEqual(['¥0', '共 0 个号码有投注']);
    expect(await cardTexts(page, 'worst')).toEqual(['-', '暂无数据']);
    expect(await cardTexts(page, 'safest')).toEqual(['-', '暂无数据']);
    expect(await cardTexts(page, 'risk')).toEqual(['低风险', '0 个亏损号码']);
    await expect(card(page, 'risk')).toHaveCSS('color', 'rgb(22, 163, 74)');
    const key = page.getByTestId('key-info');
    await expect(key).toContainText('庄家关键信息');
    await expect(key.getByTestId('key-no-data')).toHaveText('暂无数据');
    await expect(key.getByTestId('key-high-risk')).toHaveCount(0);
    await expect(key.getByTestId('key-best-draw')).toHaveCount(0);
    await expect(results(page).getByText('📋 预览模式')).toHaveCount(0);
    await expect(page.getByTestId('data-sources')).toHaveCount(0);

    await card(page, 'worst').hover();
    await expect(tooltip(page)).toHaveText(/最危险号码• 号码：-• 最大亏损：¥0• 避免此号码开奖/);
  });

  test('a preview shows the pill and the three source tiles', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100');
    await previewBets(page, '12/50');
    await expect(results(page).getByText('📋 预览模式')).toBeVisible();
    const tiles = page.getByTestId('data-sources');
    await expect(tiles).toContainText('📊 数据来源统计');
    await expect(tiles).toContainText('已保存投注1 条记录¥100');
    await expect(tiles).toContainText('预览投注1 条记录¥50');
    await expect(tiles).toContainText('合计分析2 条记录¥150');
    // The preview counts in the analysis.
    expect(await cardTexts(page, 'total')).toEqual(['¥150', '共 2 个号码有投注']);
    await button(page, '取消预览').click();
    await expect(page.getByTestId('data-sources')).toHaveCount(0);
    expect(await cardTexts(page, 'total')).toEqual(['¥100', '共 1 个号码有投注']);
  });

  test('confirmed bets: cards, tooltips and key information', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    expect(await cardTexts(page, 'total')).toEqual(['¥150', '共 2 个号码有投注']);
    expect(await cardTexts(page, 'worst')).toEqual(['1个', '亏损 ¥4,650']);
    expect(await cardTexts(page, 'safest')).toEqual(['47个', '盈利 ¥150']);
    expect(await cardTexts(page, 'risk')).toEqual(['高风险', '2 个亏损号码']);
    await expect(card(page, 'risk')).toHaveCSS('color', 'rgb(220, 38, 38)');
    await expect(card(page, 'risk')).toHaveCSS('background-color', 'rgb(254, 242, 242)');

    const tips: [string, RegExp][] = [
      ['total', /^总投注额• 共 2 个号码有投注• 总收入：¥150$/],
      ['worst', /^最危险号码• 号码：5• 最大亏损：¥4,650• 避免此号码开奖$/],
      ['safest', /^最安全号码• 号码：1, 2, 3, 4, 6, .*, 11, 13, .*, 49• 最大盈利：¥150• 推荐开奖号码$/],
      ['risk', /^风险评估• 风险等级：高风险• 亏损号码：2 个• 最大亏损：¥4,650具体亏损号码：5, 12$/],
    ];
    for (const [name, text] of tips) {
      await card(page, name).hover();
      await expect(tooltip(page)).toHaveText(text);
      await page.mouse.move(1, 1);
      await expect(tooltip(page)).toHaveCount(0);
    }
    // Red lists on the dark tooltip.
    await card(page, 'worst').hover();
    await expect(tooltip(page).getByText('5', { exact: true })).toHaveCSS('color', 'rgb(252, 165, 165)');

    const key = page.getByTestId('key-info');
    await expect(key.getByTestId('key-high-risk')).toHaveText('高风险：避免号码 5 开奖，亏损 ¥4,650');
    await expect(key.getByTestId('key-best-draw')).toHaveText(/^最佳开奖：号码 1, 2, 3, 4, 6, .*, 49，盈利 ¥150$/);
    await expect(key.getByTestId('key-no-data')).toHaveCount(0);
  });

  test('low odds: a profit on every number is never called a loss', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '1/100\n2/100');
    await page.locator('#odds-input').fill('1.5');
    await page.locator('#odds-input').blur();
    // 200 held; each staked number pays 150: the worst number still profits 50.
    expect(await cardTexts(page, 'worst')).toEqual(['2个', '盈利 ¥50']);
    expect(await cardTexts(page, 'risk')).toEqual(['中等风险', '0 个亏损号码']);
  });

  test('the view switch keeps the table between "table" and "both" and recreates it after "chart"', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    const both = results(page).getByRole('button', { name: '表格和图表', exact: true });
    await expect(both).toHaveAttribute('aria-pressed', 'true');
    await expect(chart(page)).toBeVisible();
    await expect(table(page)).toBeVisible();

    await table(page).getByRole('button', { name: '盈亏' }).click();
    await table(page).getByLabel('只显示有投注的号码').check();
    expect(await tableNumbers(page)).toEqual([5, 12]);

    await chooseView(page, '仅表格');
    await expect(chart(page)).toHaveCount(0);
    await expect(table(page).getByLabel('只显示有投注的号码')).toBeChecked();
    await chooseView(page, '表格和图表');
    expect(await tableNumbers(page)).toEqual([5, 12]);

    await chooseView(page, '仅图表');
    await expect(table(page)).toHaveCount(0);
    await expect(chart(page)).toBeVisible();
    // The switch set while the table is away is where the new table's filter starts.
    await results(page).getByRole('button', { name: '仅投注' }).click();
    await expect(results(page).getByRole('button', { name: '显示全部' })).toBeVisible();
    await chooseView(page, '仅表格');
    await expect(table(page).getByLabel('只显示有投注的号码')).toBeChecked();
    expect(await tableNumbers(page)).toEqual([5, 12]);
    await table(page).getByLabel('只显示有投注的号码').uncheck();
    expect((await tableNumbers(page)).slice(0, 3)).toEqual([1, 2, 3]);
  });

  test('the switch reaches the chart at once but not a table already shown', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    await expect(chart(page).locator('.recharts-xAxis-tick-labels text')).not.toHaveCount(2);
    await results(page).getByRole('button', { name: '仅投注' }).click();
    await expect(chart(page).locator('.recharts-xAxis-tick-labels text')).toHaveCount(2);
    await expect(table(page).getByLabel('只显示有投注的号码')).not.toBeChecked();
    expect(await tableNumbers(page)).toHaveLength(49);
  });
});
