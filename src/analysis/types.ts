import type { AdjustmentRecord, ParsedBet } from '../types';

/** The bookmaker's position if one number is drawn. */
export interface ProfitLossItem {
  number: number;
  /** Stakes on this number alone. */
  betAmount: number;
  /** Signed manual corrections of this number. */
  adjustmentAmount: number;
  /** betAmount + adjustmentAmount; negative after large decreases. */
  totalAmount: number;
  /** totalBets − totalAmount × odds: positive is a profit. */
  profitLoss: number;
  betRecords: ParsedBet[];
  adjustmentRecords: AdjustmentRecord[];
}

export interface AnalysisResult {
  /** All stakes plus all signed adjustments: the money the bookmaker holds. */
  totalBets: number;
  /** 49 rows, numbers 1 to 49 ascending. */
  profitLossData: ProfitLossItem[];
  worstNumbers: number[];
  worstLoss: number;
  safestNumbers: number[];
  safestProfit: number;
}
