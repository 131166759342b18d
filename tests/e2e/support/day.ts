// A day's record as the store keeps it, for pages that start from a restored day.
import type { AdjustmentRecord } from '../../../src/types';

/** The store's key for the day of DEFAULT_TIME. */
export const DAY_KEY = 'lottery_daily_data_2026-03-14';
const DAY_MS = 1773482400000;

export const storedBet = (number: number, amount: number) => ({
  id: `bet_${DAY_MS}_${number}abcdefg`,
  number,
  amount,
  odds: 48,
  type: 'slash',
  timestamp: DAY_MS,
});

/** The stored text of a day with these bets and adjustments at odds 48. */
export function storedDay(bets: ReturnType<typeof storedBet>[], adjustmentRecords: AdjustmentRecord[] = []): string {
  return JSON.stringify({
    date: '2026-03-14',
    bets,
    totalAmount: bets.reduce((sum, b) => sum + b.amount, 0),
    odds: 48,
    adjustmentRecords,
    createdAt: DAY_MS,
    updatedAt: DAY_MS,
  });
}
