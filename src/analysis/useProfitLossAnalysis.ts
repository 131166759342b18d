import { useCallback, useMemo } from 'react';
import type { AdjustmentRecord, ParsedBet } from '../types';
import { analyzeProfitLoss, getProfitLossForNumber } from './profitLoss';
import type { AnalysisResult } from './types';

const NO_ADJUSTMENTS: readonly AdjustmentRecord[] = Object.freeze([]);

export interface ProfitLossAnalysis {
  analysisResult: AnalysisResult;
  simulateDrawing: (drawnNumber: number) => number;
  /** True when there are bets; adjustments alone are no data. */
  hasData: boolean;
}

export function useProfitLossAnalysis(
  bets: readonly ParsedBet[],
  odds: number,
  adjustmentRecords: readonly AdjustmentRecord[] = NO_ADJUSTMENTS,
): ProfitLossAnalysis {
  const analysisResult = useMemo(
    () => analyzeProfitLoss(bets, odds, adjustmentRecords),
    [bets, odds, adjustmentRecords],
  );
  const simulateDrawing = useCallback(
    (drawnNumber: number) => getProfitLossForNumber(analysisResult, drawnNumber),
    [analysisResult],
  );
  return { analysisResult, simulateDrawing, hasData: bets.length > 0 };
}
