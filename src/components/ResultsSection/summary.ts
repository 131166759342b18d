// Figures of the analysis panel, derived from one analysis result.
import type { AnalysisResult } from '../../analysis';
import type { ParsedBet } from '../../types';
import { formatCurrency } from '../../parser';
import { resultsText } from '../../strings';

export type RiskLevel = 'high' | 'medium' | 'low';

export interface ResultsSummary {
  totalBets: number;
  betNumbersCount: number;
  lossCount: number;
  worstNumbers: number[];
  worstLoss: number;
  safestNumbers: number[];
  safestProfit: number;
  riskLevel: RiskLevel;
}

/** Both comparisons are strict and take the worst result's size whatever its sign. */
export function riskLevel(worstLoss: number, totalBets: number): RiskLevel {
  const size = Math.abs(worstLoss);
  if (size > 0.5 * totalBets) return 'high';
  if (size > 0.2 * totalBets) return 'medium';
  return 'low';
}

export function deriveResultsSummary(result: AnalysisResult): ResultsSummary {
  const rows = result.profitLossData;
  return {
    totalBets: result.totalBets,
    betNumbersCount: rows.filter((r) => r.totalAmount > 0).length,
    lossCount: rows.filter((r) => r.profitLoss < 0).length,
    worstNumbers: result.worstNumbers,
    worstLoss: result.worstLoss,
    safestNumbers: result.safestNumbers,
    safestProfit: result.safestProfit,
    riskLevel: riskLevel(result.worstLoss, result.totalBets),
  };
}

/** Numbers of every row the bookmaker loses on, ascending. */
export function lossNumbers(result: AnalysisResult): number[] {
  return result.profitLossData.filter((r) => r.profitLoss < 0).map((r) => r.number);
}

/**
 * Profit or loss by the sign of the figure, so a card never calls a profit a loss
 * (low odds: every number profits) nor shows "盈利 ¥-50" (odds above 49).
 */
export function resultFootnote(value: number): string {
  const c = resultsText.cards;
  return value < 0 ? c.lossPrefix + formatCurrency(Math.abs(value)) : c.profitPrefix + formatCurrency(value);
}

export function worstFootnote(s: ResultsSummary): string {
  return s.worstNumbers.length === 0 ? resultsText.cards.noData : resultFootnote(s.worstLoss);
}

export function safestFootnote(s: ResultsSummary): string {
  return s.safestNumbers.length === 0 ? resultsText.cards.noData : resultFootnote(s.safestProfit);
}

/** "N个", or "-" when the list is empty. */
export function countFigure(numbers: readonly number[]): string {
  return numbers.length === 0 ? resultsText.cards.none : numbers.length + resultsText.cards.countSuffix;
}

export function numberList(numbers: readonly number[]): string {
  return numbers.length === 0 ? resultsText.cards.none : numbers.join(resultsText.cards.listSeparator);
}

export function sumAmounts(bets: readonly ParsedBet[]): number {
  return bets.reduce((sum, b) => sum + b.amount, 0);
}

export type KeyInfoLine =
  | { kind: 'high-risk'; numbers: number[]; loss: number }
  | { kind: 'best-draw'; numbers: number[]; profit: number }
  | { kind: 'no-data' };

/** The key-information lines, in their order; at most three. */
export function keyInfoLines(s: ResultsSummary): KeyInfoLine[] {
  const lines: KeyInfoLine[] = [];
  if (s.riskLevel === 'high' && s.worstNumbers.length > 0) {
    lines.push({ kind: 'high-risk', numbers: s.worstNumbers, loss: Math.abs(s.worstLoss) });
  }
  if (s.safestNumbers.length > 0) {
    lines.push({ kind: 'best-draw', numbers: s.safestNumbers, profit: s.safestProfit });
  }
  if (s.totalBets === 0) lines.push({ kind: 'no-data' });
  return lines;
}
