// Profit/loss analysis and the bet book.
export {
  analyzeProfitLoss,
  calculateProfitLoss,
  createAnalysisCache,
  getProfitLossForNumber,
  sumAmountsByNumber,
  LOWEST_NUMBER,
  HIGHEST_NUMBER,
} from './profitLoss';
export { useProfitLossAnalysis } from './useProfitLossAnalysis';
export { findHighAmountItems } from './highAmount';
export { BetBook, initialBetBookState, DEFAULT_ODDS, DEFAULT_HIGH_AMOUNT_THRESHOLD } from './betBook';
export { runStartup, SILENT_UPDATE_CHECK_DELAY_MS } from './startup';
export { useBetBook } from './useBetBook';
export type { AnalysisResult, ProfitLossItem } from './types';
export type { ProfitLossAnalysis } from './useProfitLossAnalysis';
export type { HighAmountAlertItem } from './highAmount';
export type {
  AdjustmentOperation,
  BetBookDeps,
  BetBookState,
  BetBookView,
  BookStore,
  SimulationResult,
  StoredDay,
} from './betBook';
export type { StartupDeps } from './startup';
export type { BetBookHook, UpdateCheckHandle, UseBetBookOptions } from './useBetBook';
