import type { AdjustmentRecord, ParsedBet } from '../types';

/** A number whose stakes plus adjustments reached the alert threshold. */
export interface HighAmountAlertItem {
  number: number;
  amount: number;
}

/**
 * The numbers at or above the threshold that were not alerted before, largest amount first
 * and, for equal amounts, ascending number. Stakes are added first, then adjustments.
 */
export function findHighAmountItems(
  bets: readonly ParsedBet[],
  adjustments: readonly AdjustmentRecord[],
  threshold: number,
  alreadyAlerted: ReadonlySet<number>,
): HighAmountAlertItem[] {
  const sums = new Map<number, number>();
  for (const bet of bets) sums.set(bet.number, (sums.get(bet.number) ?? 0) + bet.amount);
  for (const record of adjustments) {
    sums.set(record.number, (sums.get(record.number) ?? 0) + record.adjustmentAmount);
  }
  const items: HighAmountAlertItem[] = [];
  for (const [number, amount] of sums) {
    if (amount >= threshold && !alreadyAlerted.has(number)) items.push({ number, amount });
  }
  return items.sort((a, b) => b.amount - a.amount || a.number - b.number);
}
