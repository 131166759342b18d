import { describe, expect, it } from 'vitest';
import { analyzeProfitLoss } from '../../analysis';
import type { AdjustmentRecord } from '../../types';
import { stake } from '../../../tests/unit/results/rows';
import {
  countFigure,
  deriveResultsSummary,
  keyInfoLines,
  riskLevel,
  safestFootnote,
  worstFootnote,
} from './summary';

const decrease = (number: number, amount: number): AdjustmentRecord => ({
  id: 'adjustment-' + number + '-1-x',
  number,
  adjustmentAmount: amount,
  timestamp: 1,
});

describe('riskLevel', () => {
  it.each([
    [-501, 1000, 'high'],
    [-500, 1000, 'medium'],
    [-201, 1000, 'medium'],
    [-200, 1000, 'low'],
    [600, 1000, 'high'], // every number profits, the smallest profit still above half
    [0, 0, 'low'],
    [0, -10, 'high'], // decreases pushed the total below zero
  ] as const)('worstLoss %d of total %d is %s', (worst, total, level) => {
    expect(riskLevel(worst, total)).toBe(level);
  });
});

describe('summary of an analysis', () => {
  it('of a fresh page shows zeros, dashes and only "暂无数据"', () => {
    const s = deriveResultsSummary(analyzeProfitLoss([], 48, []));
    expect(s).toMatchObject({ totalBets: 0, betNumbersCount: 0, lossCount: 0, riskLevel: 'low' });
    expect(countFigure(s.worstNumbers)).toBe('-');
    expect(worstFootnote(s)).toBe('暂无数据');
    expect(safestFootnote(s)).toBe('暂无数据');
    expect(keyInfoLines(s)).toEqual([{ kind: 'no-data' }]);
  });

  it('of bets 100 on 5 and 50 on 12 at odds 48', () => {
    const s = deriveResultsSummary(analyzeProfitLoss([stake(5, 100), stake(12, 50)], 48, []));
    expect(s).toMatchObject({ totalBets: 150, betNumbersCount: 2, lossCount: 2, riskLevel: 'high' });
    expect(countFigure(s.worstNumbers)).toBe('1个');
    expect(countFigure(s.safestNumbers)).toBe('47个');
    expect(worstFootnote(s)).toBe('亏损 ¥4,650');
    expect(safestFootnote(s)).toBe('盈利 ¥150');
    expect(keyInfoLines(s).map((l) => l.kind)).toEqual(['high-risk', 'best-draw']);
  });

  it('never calls a profit a loss when every number still profits (low odds)', () => {
    const s = deriveResultsSummary(analyzeProfitLoss([stake(1, 100), stake(2, 100)], 1.5, []));
    expect(s.worstLoss).toBe(50);
    expect(s.lossCount).toBe(0);
    expect(worstFootnote(s)).toBe('盈利 ¥50');
  });

  it('never shows "盈利 ¥-…" when every number loses (odds above 49)', () => {
    const bets = Array.from({ length: 49 }, (_, i) => stake(i + 1, 10));
    const s = deriveResultsSummary(analyzeProfitLoss(bets, 50, []));
    expect(s.safestProfit).toBe(-10);
    expect(safestFootnote(s)).toBe('亏损 ¥10');
    expect(worstFootnote(s)).toBe('亏损 ¥10');
  });

  it('key box holds its heading alone when neither list has numbers and money is held', () => {
    const s = deriveResultsSummary({ ...analyzeProfitLoss([stake(3, 10)], 48, [decrease(3, -30)]), worstNumbers: [], safestNumbers: [] });
    expect(s.totalBets).toBe(-20);
    expect(s.riskLevel).toBe('high');
    expect(keyInfoLines(s)).toEqual([]);
  });
});
