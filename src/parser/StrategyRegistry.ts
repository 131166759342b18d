// The registry of parsing strategies: priority order, applicability, execution and overlaps.
import { parserText as t } from '../strings/parser';
import { metricsBatchManager as defaultBatcher, type MetricsBatchManager } from './MetricsBatchManager';
import { ParseContext } from './ParseContext';
import type { BaseStrategy } from './strategies/BaseStrategy';
import { StrategySelector } from './StrategySelector';
import type { StrategyConflictReport, StrategyExecutionResult, StrategyMetrics, StrategyResult } from './types';

interface RegistryEntry {
  strategy: BaseStrategy;
  registeredAt: number;
  executionCount: number;
  totalExecutionTime: number;
  successCount: number;
  lastExecutedAt?: number;
}

const CONFLICT_TEST_INPUTS = ['01.02.03各100', '05/200', '10.1500米', '生肖龙各50', '14、15、38各2米'];

function report(
  a: string, b: string, testCase: string, type: 'regex_overlap' | 'priority_conflict',
  description: string, suggestion: string,
): StrategyConflictReport {
  return {
    hasConflicts: true,
    conflicts: [{ strategies: [a, b], strategy1: a, strategy2: b, testCase, type, description }],
    suggestions: [suggestion],
  };
}

export class StrategyRegistry {
  private readonly strategies = new Map<string, RegistryEntry>();
  private priorityOrder: string[] = [];
  private readonly conflictMatrix = new Map<string, Set<string>>();

  constructor(private readonly batcher: MetricsBatchManager = defaultBatcher) {}

  register(strategy: BaseStrategy): void {
    if (this.strategies.has(strategy.name)) throw new Error(t.alreadyRegistered(strategy.name));
    this.strategies.set(strategy.name, {
      strategy, registeredAt: Date.now(), executionCount: 0, totalExecutionTime: 0, successCount: 0,
    });
    // Before the first strictly lower priority: equal priorities keep registration order.
    const at = this.priorityOrder.findIndex((name) => this.strategies.get(name)!.strategy.priority < strategy.priority);
    if (at < 0) this.priorityOrder.push(strategy.name);
    else this.priorityOrder.splice(at, 0, strategy.name);
    this.detectConflicts(strategy);
    console.log(`[StrategyRegistry] 注册策略: ${strategy.name} (优先级: ${strategy.priority})`);
  }

  unregister(name: string): boolean {
    if (!this.strategies.delete(name)) return false;
    this.priorityOrder = this.priorityOrder.filter((n) => n !== name);
    this.conflictMatrix.delete(name);
    for (const set of this.conflictMatrix.values()) set.delete(name);
    console.log(`[StrategyRegistry] 注销策略: ${name}`);
    return true;
  }

  getStrategy(name: string): BaseStrategy | undefined {
    return this.strategies.get(name)?.strategy;
  }

  getAllStrategies(): BaseStrategy[] {
    return this.priorityOrder.map((name) => this.strategies.get(name)!.strategy);
  }

  get size(): number {
    return this.strategies.size;
  }

  private accepts(name: string, strategy: BaseStrategy, context: ParseContext): boolean {
    try {
      return strategy.canHandle(context.remainingInput, context);
    } catch (error) {
      console.warn(`策略 "${name}" 检查时出错:`, error);
      return false;
    }
  }

  getApplicableStrategies(context: ParseContext): BaseStrategy[] {
    const candidates = StrategySelector.getCandidateStrategies(context.remainingInput, context);
    const kept: BaseStrategy[] = [];
    for (const name of candidates) {
      const strategy = this.getStrategy(name);
      if (strategy && this.accepts(name, strategy, context)) kept.push(strategy);
    }
    if (kept.length > 0) return kept;
    const asked = new Set(candidates);
    for (const name of this.priorityOrder) {
      if (asked.has(name)) continue;
      const strategy = this.getStrategy(name)!;
      if (this.accepts(name, strategy, context)) kept.push(strategy);
    }
    return kept;
  }

  /**
   * The strategies not among `tried` that can handle the remaining text, in priority order:
   * where the parse loop turns when none of the applicable ones consumed anything, so that a
   * format no feature names (dot) is still read beside a bet that cannot be.
   */
  getOtherApplicableStrategies(context: ParseContext, tried: readonly BaseStrategy[]): BaseStrategy[] {
    const skip = new Set(tried.map((strategy) => strategy.name));
    const kept: BaseStrategy[] = [];
    for (const name of this.priorityOrder) {
      if (skip.has(name)) continue;
      const strategy = this.getStrategy(name)!;
      if (this.accepts(name, strategy, context)) kept.push(strategy);
    }
    return kept;
  }

  async executeStrategy(name: string, context: ParseContext): Promise<StrategyExecutionResult> {
    const { success, result, error, duration } = this.runStrategy(name, context);
    const entry = this.strategies.get(name)!;
    const metrics: StrategyMetrics = this.batcher.getCurrentMetrics(name) ?? {
      executionCount: entry.executionCount,
      successCount: entry.successCount,
      failureCount: entry.executionCount - entry.successCount,
      averageExecutionTime: entry.totalExecutionTime / entry.executionCount,
      lastExecutionTime: duration,
      successRate: entry.successCount / entry.executionCount,
    };
    return success ? { success, result, metrics } : { success, error, metrics };
  }

  /**
   * `executeStrategy` without the promise and the figures, its records kept all the same:
   * the parse loop runs a strategy once or more per line.
   */
  runStrategy(name: string, context: ParseContext): { success: boolean; result?: StrategyResult; error?: unknown; duration: number } {
    const entry = this.strategies.get(name);
    if (!entry) throw new Error(t.notRegistered(name));
    const started = Date.now();
    let success = false;
    let result: StrategyResult | undefined;
    let error: unknown;
    try {
      result = entry.strategy.parse(context.remainingInput, context);
      success = true;
      entry.successCount += 1;
    } catch (caught) {
      error = caught;
    }
    const finished = Date.now();
    const duration = finished - started;
    this.batcher.addExecution(name, duration, success);
    entry.executionCount += 1;
    entry.totalExecutionTime += duration;
    entry.lastExecutedAt = finished;
    return { success, result, error, duration };
  }

  getStrategyMetrics(name: string): StrategyMetrics | undefined {
    const entry = this.strategies.get(name);
    if (!entry) return undefined;
    const runs = entry.executionCount;
    return {
      executionCount: runs,
      successCount: entry.successCount,
      failureCount: runs - entry.successCount,
      averageExecutionTime: runs > 0 ? entry.totalExecutionTime / runs : 0,
      lastExecutionTime: 0,
      successRate: runs > 0 ? entry.successCount / runs : 0,
    };
  }

  getAllMetrics(): StrategyMetrics[] {
    return [...this.strategies.keys()].map((name) => this.getStrategyMetrics(name)!);
  }

  private link(a: string, b: string): void {
    for (const [x, y] of [[a, b], [b, a]]) {
      let set = this.conflictMatrix.get(x);
      if (!set) this.conflictMatrix.set(x, (set = new Set()));
      set.add(y);
    }
  }

  detectConflicts(strategy: BaseStrategy): StrategyConflictReport[] {
    const reports: StrategyConflictReport[] = [];
    const n = strategy.name;
    for (const [o, entry] of this.strategies) {
      if (o === n) continue;
      const other = entry.strategy;
      for (const input of CONFLICT_TEST_INPUTS) {
        const context = new ParseContext(input);
        const mine = strategy.canHandle(context.remainingInput, context);
        const theirs = other.canHandle(context.remainingInput, context);
        if (mine && theirs) {
          reports.push(report(n, o, input, 'regex_overlap', t.overlapOnInput(input), t.overlapSuggestion));
          this.link(n, o);
        }
      }
      if (strategy.priority === other.priority) {
        reports.push(report(n, o, 'priority_check', 'priority_conflict', t.samePriority(strategy.priority), t.samePrioritySuggestion));
      }
    }
    return reports;
  }

  getConflictReport(): StrategyConflictReport[] {
    const reports: StrategyConflictReport[] = [];
    for (const [a, set] of this.conflictMatrix) {
      for (const b of set) {
        if (a < b) reports.push(report(a, b, 'pattern_overlap_check', 'regex_overlap', t.patternOverlap(a, b), t.patternOverlapSuggestion));
      }
    }
    return reports;
  }

  resetMetrics(): void {
    for (const entry of this.strategies.values()) {
      entry.executionCount = 0;
      entry.totalExecutionTime = 0;
      entry.successCount = 0;
      delete entry.lastExecutedAt;
    }
  }

  getStatus() {
    return {
      totalStrategies: this.strategies.size,
      strategies: [...this.strategies.values()].map((entry) => ({
        name: entry.strategy.name,
        priority: entry.strategy.priority,
        description: entry.strategy.description,
        registeredAt: entry.registeredAt,
        executionCount: entry.executionCount,
        successRate: entry.executionCount > 0 ? entry.successCount / entry.executionCount : 0,
      })),
      conflicts: this.getConflictReport(),
      priorityOrder: [...this.priorityOrder],
    };
  }
}

/** The page's one registry, shared by every parser. */
export const strategyRegistry = new StrategyRegistry();
