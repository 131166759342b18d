// The profit/loss of every possible draw. Plain IEEE doubles throughout, added in a fixed
// order, so the same inputs always give bit-identical figures (and exact ties stay ties).
import type { AdjustmentRecord, ParsedBet } from '../types';
import type { AnalysisResult, ProfitLossItem } from './types';

export const LOWEST_NUMBER = 1;
export const HIGHEST_NUMBER = 49;

const NO_ADJUSTMENTS: readonly AdjustmentRecord[] = Object.freeze([]);

/** Sum of stakes per number, amounts added in list order; the map keeps first-occurrence order. */
export function sumAmountsByNumber(bets: readonly ParsedBet[]): Map<number, number> {
  const sums = new Map<number, number>();
  for (const bet of bets) {
    sums.set(bet.number, (sums.get(bet.number) ?? 0) + bet.amount);
  }
  return sums;
}

export function calculateProfitLoss(totalStakes: number, amountOnNumber: number, odds: number): number {
  return totalStakes - amountOnNumber * odds;
}

function groupByNumber<T extends { number: number }>(records: readonly T[]): Map<number, T[]> {
  const groups = new Map<number, T[]>();
  for (const record of records) {
    const group = groups.get(record.number);
    if (group) group.push(record);
    else groups.set(record.number, [record]);
  }
  return groups;
}

export function analyzeProfitLoss(
  bets: readonly ParsedBet[],
  odds: number,
  adjustmentRecords: readonly AdjustmentRecord[] = NO_ADJUSTMENTS,
): AnalysisResult {
  const betSums = sumAmountsByNumber(bets);
  const betGroups = groupByNumber(bets);
  const adjustmentGroups = groupByNumber(adjustmentRecords);

  const adjustmentSums: number[] = [];
  for (let n = LOWEST_NUMBER; n <= HIGHEST_NUMBER; n++) {
    let sum = 0;
    for (const record of adjustmentGroups.get(n) ?? []) sum += record.adjustmentAmount;
    adjustmentSums[n] = sum;
  }

  let stakeTotal = 0;
  for (const sum of betSums.values()) stakeTotal += sum;
  let adjustmentTotal = 0;
  for (let n = LOWEST_NUMBER; n <= HIGHEST_NUMBER; n++) adjustmentTotal += adjustmentSums[n];
  const totalBets = stakeTotal + adjustmentTotal;

  const profitLossData: ProfitLossItem[] = [];
  for (let n = LOWEST_NUMBER; n <= HIGHEST_NUMBER; n++) {
    const betAmount = betSums.get(n) ?? 0;
    const adjustmentAmount = adjustmentSums[n];
    const totalAmount = betAmount + adjustmentAmount;
    profitLossData.push({
      number: n,
      betAmount,
      adjustmentAmount,
      totalAmount,
      profitLoss: calculateProfitLoss(totalBets, totalAmount, odds),
      betRecords: betGroups.get(n) ?? [],
      adjustmentRecords: adjustmentGroups.get(n) ?? [],
    });
  }

  // Extremes exist whenever anything was entered, even when adjustments take the total to
  // zero or below: hiding them would hide real losses on individual numbers.
  if (bets.length === 0 && adjustmentRecords.length === 0) {
    return { totalBets, profitLossData, worstNumbers: [], worstLoss: 0, safestNumbers: [], safestProfit: 0 };
  }
  let worstLoss = profitLossData[0].profitLoss;
  let safestProfit = profitLossData[0].profitLoss;
  for (const row of profitLossData) {
    if (row.profitLoss < worstLoss) worstLoss = row.profitLoss;
    if (row.profitLoss > safestProfit) safestProfit = row.profitLoss;
  }
  const worstNumbers: number[] = [];
  const safestNumbers: number[] = [];
  for (const row of profitLossData) {
    if (row.profitLoss === worstLoss) worstNumbers.push(row.number);
    if (row.profitLoss === safestProfit) safestNumbers.push(row.number);
  }
  return { totalBets, profitLossData, worstNumbers, worstLoss, safestNumbers, safestProfit };
}

/** The bookmaker's result for one drawn number; 0 for a number that has no row. */
export function getProfitLossForNumber(result: AnalysisResult, drawnNumber: number): number {
  const row = result.profitLossData.find((item) => item.number === drawnNumber);
  return row ? row.profitLoss : 0;
}

/**
 * A one-entry cache of the analysis: the same result object comes back for as long as the bet
 * list, the odds and the adjustment list are the same (by identity).
 */
export function createAnalysisCache(): (
  bets: readonly ParsedBet[],
  odds: number,
  adjustmentRecords?: readonly AdjustmentRecord[],
) => AnalysisResult {
  let last:
    | { bets: readonly ParsedBet[]; odds: number; adjustments: readonly AdjustmentRecord[]; result: AnalysisResult }
    | undefined;
  return (bets, odds, adjustments = NO_ADJUSTMENTS) => {
    if (last && last.bets === bets && Object.is(last.odds, odds) && last.adjustments === adjustments) {
      return last.result;
    }
    const result = analyzeProfitLoss(bets, odds, adjustments);
    last = { bets, odds, adjustments, result };
    return result;
  };
}
