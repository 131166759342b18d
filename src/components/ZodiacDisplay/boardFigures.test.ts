import { describe, expect, it } from 'vitest';
import type { AdjustmentRecord, ParsedBet } from '../../types';
import { formatBoardAmount, isHighAmount, savedNumberTotals, signsWithBets } from './boardFigures';

const bet = (number: number, amount: number): ParsedBet => ({
  id: `bet_${number}_${amount}`,
  number,
  amount,
  odds: 48,
  type: 'slash',
  timestamp: 0,
});
const adj = (number: number, adjustmentAmount: number): AdjustmentRecord => ({
  id: `adjustment-${number}-${adjustmentAmount}`,
  number,
  adjustmentAmount,
  timestamp: 0,
});

describe('formatBoardAmount', () => {
  it.each([
    [12.5, '12.5'],
    [1000, '1000'],
    [12.1 + 12.2, '24.3'],
    [0.1 + 0.2, '0.3'],
    [1234567.891, '1234567.89'],
    [-100, '-100'],
    [-0.001, '0'],
  ])('%s → %s', (value, expected) => {
    expect(formatBoardAmount(value)).toBe(expected);
  });
});

describe('savedNumberTotals', () => {
  it('adds adjustments to numbers with bets and keeps their count', () => {
    expect(savedNumberTotals([bet(5, 100)], [adj(5, 50)])[5]).toEqual({ count: 1, totalAmount: 150 });
  });

  it('gives a number with only adjustments count 0 unless they sum to exactly 0', () => {
    const totals = savedNumberTotals([], [adj(7, 30), adj(8, 20), adj(8, -20)]);
    expect(totals[7]).toEqual({ count: 0, totalAmount: 30 });
    expect(totals[8]).toBeUndefined();
  });

  it('lets a decrease take a total below zero', () => {
    expect(savedNumberTotals([bet(9, 200)], [adj(9, -300)])[9].totalAmount).toBe(-100);
  });
});

describe('signsWithBets', () => {
  it('counts signs of confirmed and preview bets, never adjustments', () => {
    expect(signsWithBets([bet(1, 10), bet(13, 5)], [bet(43, 1)])).toBe(2);
    expect(signsWithBets([], [])).toBe(0);
  });
});

describe('isHighAmount', () => {
  it.each([
    [1000, 1000, true, true],
    [999.99, 1000, true, false],
    [1000, 1000, false, false],
    [5000, 0, true, false],
  ])('total %s, threshold %s, switch %s → %s', (total, threshold, enabled, expected) => {
    expect(isHighAmount(total, threshold, enabled)).toBe(expected);
  });
});
