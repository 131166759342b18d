// Tiny analysis rows for the results side's unit tests.
import type { ProfitLossItem } from '../../../src/analysis';
import type { ParsedBet } from '../../../src/types';

export function row(number: number, totalAmount: number, profitLoss: number, betAmount = totalAmount): ProfitLossItem {
  return {
    number,
    betAmount,
    adjustmentAmount: totalAmount - betAmount,
    totalAmount,
    profitLoss,
    betRecords: [],
    adjustmentRecords: [],
  };
}

export function stake(number: number, amount: number, extra: Partial<ParsedBet> = {}): ParsedBet {
  return { id: 'bet_1_' + number, number, amount, odds: 48, type: 'each', timestamp: 1, ...extra };
}
