// Records of the parse machinery: what a strategy answers, the configuration, the figures.
import type { ParsedBet, ValidationError } from '../types';

export interface StrategyResult {
  bets: ParsedBet[];
  errors: ValidationError[];
  /** The text with every accepted part removed. */
  remainingInput: string;
  /** True when the strategy accepted at least one part of the text. */
  isComplete: boolean;
  /**
   * Text inside the accepted parts that is no part of their bets (what a sign list took in
   * beside its signs): the line's left-over check weighs it with the rest.
   */
  unread?: string[];
}

export interface ParserConfig {
  odds: number;
  strictMode: boolean;
  debugMode: boolean;
  maxDepth: number;
  aggregateBets: boolean;
}

export interface ParseStatistics {
  totalBets: number;
  uniqueNumbers: number;
  totalAmount: number;
  averageAmount: number;
  errorCount: number;
  progress: number;
  strategiesUsed: number;
  processingTime: number;
}

export interface ParseDebugReport {
  originalInput: string;
  remainingInput: string;
  parsedBets: ParsedBet[];
  errors: ValidationError[];
  statistics: ParseStatistics;
  strategyHistory: string[];
  processedInputs: string[];
  config: ParserConfig;
  validationErrors: ValidationError[];
}

export interface ParseResult {
  bets: ParsedBet[];
  errors: ValidationError[];
  statistics: ParseStatistics;
  debugReport?: ParseDebugReport;
}

export interface StrategyMetrics {
  strategyName?: string;
  executionCount: number;
  successCount: number;
  failureCount: number;
  totalExecutionTime?: number;
  averageExecutionTime: number;
  lastExecutionTime?: number;
  successRate: number;
}

export interface StrategyExecutionResult {
  success: boolean;
  result?: StrategyResult;
  error?: unknown;
  metrics: StrategyMetrics;
}

export type ConflictType = 'regex_overlap' | 'priority_conflict';

export interface StrategyConflict {
  strategies: [string, string];
  strategy1: string;
  strategy2: string;
  testCase: string;
  type: ConflictType;
  description: string;
}

export interface StrategyConflictReport {
  hasConflicts: true;
  conflicts: [StrategyConflict];
  suggestions: [string];
}
