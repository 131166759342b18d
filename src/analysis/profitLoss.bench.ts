import { bench, describe } from 'vitest';
import { analyzeProfitLoss } from './profitLoss';
import type { AdjustmentRecord, ParsedBet } from '../types';

// A heavy day: 5,000 stakes and 500 adjustments spread over the board.
const bets: ParsedBet[] = Array.from({ length: 5000 }, (_, i) => ({
  id: `bet_${i}`, number: (i % 49) + 1, amount: 10 + (i % 7) * 0.5, odds: 48, type: 'each', timestamp: i,
}));
const adjustments: AdjustmentRecord[] = Array.from({ length: 500 }, (_, i) => ({
  id: `adjustment-${i}`, number: (i % 49) + 1, adjustmentAmount: i % 2 ? 5 : -5, timestamp: i,
}));

describe('analyzeProfitLoss', () => {
  bench('5,000 bets and 500 adjustments', () => {
    analyzeProfitLoss(bets, 48, adjustments);
  });
});
