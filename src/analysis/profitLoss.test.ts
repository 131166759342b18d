import { describe, expect, it } from 'vitest';
import { analyzeProfitLoss, calculateProfitLoss, createAnalysisCache, getProfitLossForNumber, sumAmountsByNumber } from './profitLoss';
import { adjustment, bet } from '../../tests/unit/book/records';

const ALL = Array.from({ length: 49 }, (_, i) => i + 1);
const without = (...numbers: number[]) => ALL.filter((n) => !numbers.includes(n));
const row = (result: ReturnType<typeof analyzeProfitLoss>, n: number) => result.profitLossData[n - 1];

describe('analyzeProfitLoss', () => {
  it('computes the worked example: 100 on 5 and 50 on 12 at odds 48', () => {
    const result = analyzeProfitLoss([bet(5, 100), bet(12, 50)], 48);
    expect(result.totalBets).toBe(150);
    expect(result.profitLossData.map((r) => r.number)).toEqual(ALL);
    expect(row(result, 5)).toMatchObject({ betAmount: 100, adjustmentAmount: 0, totalAmount: 100, profitLoss: -4650 });
    expect(row(result, 12).profitLoss).toBe(-2250);
    expect(row(result, 1).profitLoss).toBe(150);
    expect(result).toMatchObject({ worstNumbers: [5], worstLoss: -4650, safestProfit: 150 });
    expect(result.safestNumbers).toEqual(without(5, 12));
  });

  it('gives 49 zero rows and no extremes when nothing was entered', () => {
    const result = analyzeProfitLoss([], 48, []);
    expect(result.totalBets).toBe(0);
    expect(result.profitLossData).toHaveLength(49);
    expect(result.profitLossData.every((r) => r.totalAmount === 0 && r.profitLoss === 0)).toBe(true);
    expect(result).toMatchObject({ worstNumbers: [], worstLoss: 0, safestNumbers: [], safestProfit: 0 });
  });

  it.each([
    {
      name: 'adjustments that cancel the stakes (total 0)',
      bets: [bet(5, 100), bet(7, 200)],
      adjustments: [adjustment(7, -300)],
      totalBets: 0,
      worst: [[5], -4800],
      safest: [[7], 4800],
    },
    {
      name: 'decreases only (total below 0)',
      bets: [],
      adjustments: [adjustment(3, -10)],
      totalBets: -10,
      worst: [without(3), -10],
      safest: [[3], 470],
    },
    {
      name: 'increases only',
      bets: [],
      adjustments: [adjustment(9, 100)],
      totalBets: 100,
      worst: [[9], -4700],
      safest: [without(9), 100],
    },
  ])('keeps the worst and safest numbers for $name', ({ bets, adjustments, totalBets, worst, safest }) => {
    const result = analyzeProfitLoss(bets, 48, adjustments);
    expect(result.totalBets).toBe(totalBets);
    expect([result.worstNumbers, result.worstLoss]).toEqual(worst);
    expect([result.safestNumbers, result.safestProfit]).toEqual(safest);
  });

  it('lists every tied number in both lists when all 49 are staked equally', () => {
    const result = analyzeProfitLoss(ALL.map((n) => bet(n, 10)), 48);
    expect(result.worstNumbers).toEqual(ALL);
    expect(result.safestNumbers).toEqual(ALL);
    expect(result.worstLoss).toBe(10);
    expect(result.safestProfit).toBe(10);
  });

  it('lets the safest profit be negative when the odds exceed 49 on an evenly staked board', () => {
    const result = analyzeProfitLoss(ALL.map((n) => bet(n, 10)), 50);
    expect(result.safestProfit).toBe(490 - 500);
  });

  it('makes a number whose decreases exceed its stakes better than an unstaked one', () => {
    const result = analyzeProfitLoss([bet(4, 100), bet(8, 50)], 48, [adjustment(4, -150)]);
    expect(row(result, 4)).toMatchObject({ betAmount: 100, adjustmentAmount: -150, totalAmount: -50 });
    expect(row(result, 4).profitLoss).toBeGreaterThan(result.totalBets);
  });

  it('compares extremes exactly: 0.1 + 0.2 on one number is worse than 0.3 on another', () => {
    const result = analyzeProfitLoss([bet(1, 0.1), bet(1, 0.2), bet(2, 0.3)], 48);
    expect(result.worstNumbers).toEqual([1]);
  });

  it.each([
    { name: 'stake sums in order of first occurrence', bets: [bet(3, 0.1), bet(1, 0.2), bet(2, 0.3)], adjustments: [], total: 0.6000000000000001 },
    { name: 'adjustment sums by ascending number', bets: [], adjustments: [adjustment(3, 0.1), adjustment(1, 0.2), adjustment(2, 0.3)], total: 0.6 },
    { name: 'all stakes before all adjustments', bets: [bet(2, 0.2), bet(3, 0.3)], adjustments: [adjustment(1, 0.1)], total: 0.6 },
  ])('adds $name', ({ bets, adjustments, total }) => {
    expect(analyzeProfitLoss(bets, 48, adjustments).totalBets).toBe(total);
  });

  it('keeps the records of each row in input order and leaves the inputs untouched', () => {
    const bets = [bet(6, 1), bet(2, 5), bet(6, 3)];
    const adjustments = [adjustment(6, 2), adjustment(6, -1)];
    const frozen = JSON.stringify([bets, adjustments]);
    const result = analyzeProfitLoss(bets, 48, adjustments);
    expect(row(result, 6).betRecords).toEqual([bets[0], bets[2]]);
    expect(row(result, 6).adjustmentRecords).toEqual(adjustments);
    expect(row(result, 6)).toMatchObject({ betAmount: 4, adjustmentAmount: 1, totalAmount: 5 });
    expect(JSON.stringify([bets, adjustments])).toBe(frozen);
  });
});

describe('helpers', () => {
  it('sums amounts per number in first-occurrence order', () => {
    expect([...sumAmountsByNumber([bet(9, 1), bet(2, 2), bet(9, 3)])]).toEqual([[9, 4], [2, 2]]);
  });

  it('calculates one profit/loss', () => {
    expect(calculateProfitLoss(150, 100, 48)).toBe(-4650);
  });

  it.each([
    [0, 0],
    [50, 0],
    [7, 100],
    [5, -4700],
  ])('answers the result of drawing %d', (drawn, expected) => {
    expect(getProfitLossForNumber(analyzeProfitLoss([bet(5, 100)], 48), drawn)).toBe(expected);
  });

  it('caches the result while bets, odds and adjustments stay the same', () => {
    const analyze = createAnalysisCache();
    const bets = [bet(1, 10)];
    const adjustments = [adjustment(1, 5)];
    const first = analyze(bets, 48, adjustments);
    expect(analyze(bets, 48, adjustments)).toBe(first);
    expect(analyze(bets, 40, adjustments)).not.toBe(first);
    expect(analyze([...bets], 40, adjustments).totalBets).toBe(15);
  });
});
