import { describe, expect, it } from 'vitest';
import { analyzeProfitLoss } from '../analysis/profitLoss';
import { adjustment, bet } from '../../tests/unit/book/records';
import { readBack } from '../../tests/unit/book/workbook';
import { ExcelExporter } from './excelExporter';
import { percent } from './workbookRows';
import type { AdjustmentRecord, ParsedBet } from '../types';

await ExcelExporter.load();

function workbookOf(bets: ParsedBet[], odds = 48, adjustments: AdjustmentRecord[] = []) {
  return readBack(ExcelExporter.toBytes(ExcelExporter.createWorkbook(analyzeProfitLoss(bets, odds, adjustments))));
}

const others = (n: number) => Array.from({ length: 49 }, (_, i) => i + 1).filter((x) => x !== n).join(', ');

describe('the workbook of one bet of 100 on 5 at odds 48', () => {
  const book = workbookOf([bet(5, 100)]);

  it('has the five sheets in order with their header rows', () => {
    expect(book.names).toEqual(['盈亏明细', '汇总信息', '完整数据', '统计分析', '投注分布']);
    expect(book.names.map((name) => book.sheet(name).header)).toEqual([
      ['号码', '投注金额', '盈亏', '盈亏状态'],
      ['项目', '数值'],
      ['号码', '投注金额', '盈亏', '盈亏状态'],
      ['统计项目', '数量', '金额', '占比'],
      ['分析项目', '数量', '总金额', '平均金额', '占比'],
    ]);
  });

  it('lists the staked number in the detail sheet and all 49 in the complete sheet', () => {
    const detail = book.sheet('盈亏明细');
    expect(detail.rows).toEqual([[5, '100', '-4,700', '亏损']]);
    expect(detail.kinds).toEqual([['n', 's', 's', 's']]);
    const complete = book.sheet('完整数据');
    expect(complete.rows).toHaveLength(49);
    expect(complete.rows[0]).toEqual([1, '0', '100', '盈利']);
    expect(complete.rows[4]).toEqual([5, '100', '-4,700', '亏损']);
    expect(complete.kinds.every((k) => k.join() === 'n,s,s,s')).toBe(true);
  });

  it('summarises the figures, the count as a number', () => {
    const summary = book.sheet('汇总信息');
    expect(summary.rows).toEqual([
      ['总下注额', '100'],
      ['投注号码数量', 1],
      ['最亏号码', '5'],
      ['最大亏损', '-4,700'],
      ['最安全号码', others(5)],
      ['最大盈利', '100'],
      ['盈亏范围', '-4,700 ~ 100'],
      ['风险差额', '4,800'],
    ]);
    expect(summary.kinds[1]).toEqual(['s', 'n']);
  });

  it('gives the statistics with counts as numbers and everything else as text', () => {
    const statistics = book.sheet('统计分析');
    expect(statistics.rows).toEqual([
      ['投注分析', '', '', ''],
      ['总投注号码', 1, '100', '100%'],
      ['盈利号码', 0, '0', '0.0%'],
      ['亏损号码', 1, '100', '100.0%'],
      ['平衡号码', 0, '0', '0.0%'],
      ['', '', '', ''],
      ['风险分析', '', '', ''],
      ['最高风险号码', '5', '-4,700', '4700.0%'],
      ['最安全号码', others(5), '100', '100.0%'],
      ['风险波动范围', '4,800', '', '4800.0%'],
    ]);
    expect(statistics.kinds.map((k) => k[1])).toEqual(['s', 'n', 'n', 'n', 'n', 's', 's', 's', 's', 's']);
  });

  it('gives the distribution, with "1" as text in the smallest and largest rows', () => {
    const distribution = book.sheet('投注分布');
    expect(distribution.rows).toEqual([
      ['投注金额分布', '', '', '', ''],
      ['最小投注', '1', '100', '100', '100.00%'],
      ['最大投注', '1', '100', '100', '100.00%'],
      ['平均投注', 1, '100', '100', '100%'],
      ['', '', '', '', ''],
      ['0-100元区间', 1, '100', '100', '100.0%'],
      ['101-500元区间', 0, '0', '0', '0.0%'],
      ['501-1000元区间', 0, '0', '0', '0.0%'],
      ['1001-5000元区间', 0, '0', '0', '0.0%'],
      ['5000+元区间', 0, '0', '0', '0.0%'],
    ]);
    expect(distribution.kinds.map((k) => k[1])).toEqual(['s', 's', 's', 'n', 's', 'n', 'n', 'n', 'n', 'n']);
  });
});

describe('workbook rules', () => {
  it('shows a number taken below zero with its bets alone, but counts it as no staked number', () => {
    const book = workbookOf([bet(5, 100), bet(6, 50)], 48, [adjustment(6, -80)]);
    expect(book.sheet('盈亏明细').rows.map((r) => [r[0], r[1]])).toEqual([[5, '100'], [6, '50']]);
    expect(book.sheet('汇总信息').rows[1]).toEqual(['投注号码数量', 1]);
    expect(book.sheet('统计分析').rows[1][1]).toBe(1);
    expect(book.sheet('投注分布').rows[3][1]).toBe(1);
  });

  it('answers "0%" for every share of a total that is zero or below', () => {
    const book = workbookOf([], 48, [adjustment(3, -10)]);
    const statistics = book.sheet('统计分析').rows;
    expect(statistics.slice(7).map((r) => r[3])).toEqual(['0%', '0%', '0%']);
    expect(statistics.slice(2, 5).map((r) => r[3])).toEqual(['0%', '0%', '0%']);
    expect(book.sheet('投注分布').rows.map((r) => r[4])).toEqual(['', '0%', '0%', '100%', '', '0%', '0%', '0%', '0%', '0%']);
  });

  it('writes "无" and empty texts only when there are no extremes', () => {
    const book = workbookOf([]);
    expect(book.sheet('汇总信息').rows[2]).toEqual(['最亏号码', '']);
    expect(book.sheet('统计分析').rows[7][1]).toBe('无');
  });

  it('gives one profitable number out of sixteen staked the share 6.3%', () => {
    const bets = [bet(1, 1), ...Array.from({ length: 15 }, (_, i) => bet(i + 2, 100))];
    const row = workbookOf(bets).sheet('统计分析').rows[2];
    expect(row).toEqual(['盈利号码', 1, '1', '6.3%']);
  });

  it('puts every staked total into exactly one amount range', () => {
    const totals = [100, 100.5, 500, 500.01, 1000.25, 5000, 5000.5];
    const book = workbookOf(totals.map((amount, i) => bet(i + 1, amount)));
    const buckets = book.sheet('投注分布').rows.slice(5);
    expect(buckets.map((r) => [r[0], r[1]])).toEqual([
      ['0-100元区间', 1],
      ['101-500元区间', 2],
      ['501-1000元区间', 1],
      ['1001-5000元区间', 2],
      ['5000+元区间', 1],
    ]);
    expect(buckets[1][2]).toBe('600.5');
    expect(buckets[1][3]).toBe('300.25');
  });

  it.each([
    // Halves of the decimal value go away from zero, whatever x * 100 gives in binary.
    [3 / 2000, 1, '0.2%'],
    [7 / 2000, 1, '0.4%'],
    [1 / 16, 1, '6.3%'],
    [-3 / 2000, 1, '-0.2%'],
    [1 / 800, 2, '0.13%'],
    [0.125, 2, '12.50%'],
    [1 / 3, 1, '33.3%'],
    [47, 1, '4700.0%'],
    [-0.0001, 1, '-0.0%'],
    [-0, 1, '0.0%'],
  ] as const)('writes %s as the share %s digits: %s', (x, digits, text) => {
    expect(percent(x, digits)).toBe(text);
  });

  it('names the file after the UTC time', () => {
    expect(ExcelExporter.generateFilename(undefined, Date.parse('2025-01-31T01:30:00.000Z'))).toBe('庄家盈亏分析_20250131T013000.xlsx');
    expect(ExcelExporter.generateFilename('日报', Date.parse('2025-12-01T23:05:09.999Z'))).toBe('日报_20251201T230509.xlsx');
  });
});
