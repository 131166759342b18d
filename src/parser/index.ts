export {
  ZODIAC_DATA, ZODIAC_SIGNS, NUMBER_TO_ZODIAC, getZodiacByNumber, getNumbersByZodiac, isValidZodiac,
  calculateZodiacTotals, calculateNumberTotals,
} from './zodiac';
export { BetValidator, validateOdds, validateDrawnNumber, formatErrorMessage } from './validators';
export { formatCurrency, getProfitLossStatus } from './format';
export { generateBetId, generateAdjustmentId } from './ids';
export { parserText } from '../strings/parser';
export { NewBetParser, aggregateBets, defaultBetParser, PARSER_DEFAULT_CONFIG } from './NewBetParser';
export { useBetParser } from './useBetParser';
export { StrategyRegistry, strategyRegistry } from './StrategyRegistry';
export { MetricsBatchManager, metricsBatchManager } from './MetricsBatchManager';
export { StrategySelector } from './StrategySelector';
export { ParseContext } from './ParseContext';
export { RegexCache } from './RegexCache';
export { RegexUtils } from './RegexUtils';
export { PatternBuilder } from './PatternBuilder';
export {
  BaseStrategy, EachStrategy, SlashStrategy, DotStrategy, HongkongStrategy, MacauStrategy, ZodiacStrategy,
  PackageZodiacStrategy, PackageZodiacEachStrategy, YixiaoStrategy,
} from './strategies';

export type { NumberRangeOptions } from './validators';
export type { ProfitLossStatus } from './format';
export type { NewBetParserOptions } from './NewBetParser';
export type { BetParserState } from './useBetParser';
export type { MetricsBatchConfig } from './MetricsBatchManager';
export type {
  ParseResult, ParserConfig, ParseStatistics, ParseDebugReport, StrategyResult, StrategyMetrics,
  StrategyExecutionResult, StrategyConflictReport, StrategyConflict,
} from './types';
