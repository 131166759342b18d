import { calculateNumberTotals, calculateZodiacTotals } from '../../parser';
import type { AdjustmentRecord, AmountTotal, ParsedBet } from '../../types';

type NumberTotals = Record<number, AmountTotal>;

/**
 * A board amount: the plain decimal number, rounded to two decimals so that sums such as
 * 12.1 + 12.2 never show float noise (12.5 and 1000 stay as they are).
 */
function formatBoardAmount(value: number): string {
  const rounded = Math.round(Math.abs(value) * 100) / 100;
  return String(value < 0 && rounded !== 0 ? -rounded : rounded);
}

/** Confirmed totals per number with the adjustments added in. */
function savedNumberTotals(bets: ParsedBet[], adjustments: AdjustmentRecord[]): NumberTotals {
  const totals: NumberTotals = {};
  for (const [key, total] of Object.entries(calculateNumberTotals(bets))) {
    totals[Number(key)] = { ...total };
  }
  const adjustmentSums = new Map<number, number>();
  for (const record of adjustments) {
    adjustmentSums.set(record.number, (adjustmentSums.get(record.number) ?? 0) + record.adjustmentAmount);
  }
  for (const [number, sum] of adjustmentSums) {
    const existing = totals[number];
    if (existing) existing.totalAmount += sum;
    else if (sum !== 0) totals[number] = { count: 0, totalAmount: sum };
  }
  return totals;
}

/** The number of signs that hold any confirmed or preview stake (adjustments do not count). */
function signsWithBets(bets: ParsedBet[], previewBets: ParsedBet[]): number {
  const totals = calculateZodiacTotals([...bets, ...previewBets]);
  return Object.values(totals).filter((total) => total.totalAmount > 0).length;
}

function isHighAmount(savedTotal: number, threshold: number, enabled: boolean): boolean {
  return enabled && threshold > 0 && savedTotal >= threshold;
}

export { formatBoardAmount, savedNumberTotals, signsWithBets, isHighAmount };
export type { NumberTotals };
