// What every parsing strategy shares: identity, self-check, own figures and a failure-proof parse.
import type { ParsedBet, ValidationError } from '../../types';
import { generateBetId } from '../ids';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import type { StrategyMetrics, StrategyResult } from '../types';

const now = (): number => (typeof performance !== 'undefined' ? performance.now() : Date.now());

export function causeText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export abstract class BaseStrategy {
  abstract readonly name: string;
  abstract readonly priority: number;
  abstract readonly description: string;
  readonly examples: string[] = [];
  readonly version: string = '1.0.0';
  protected metrics: StrategyMetrics | null = null;

  abstract canHandle(text: string, context: ParseContext): boolean;
  protected abstract parseInternal(text: string, context: ParseContext): StrategyResult;
  abstract getPatterns(): RegExp[];

  /** Never throws: a failure inside becomes one "strategy" error and the text stays as it was. */
  parse(text: string, context: ParseContext): StrategyResult {
    const started = now();
    try {
      const result = this.parseInternal(text, context);
      this.updateMetrics(now() - started, true);
      return result;
    } catch (error) {
      this.updateMetrics(now() - started, false);
      return this.createResult([], text, [{ field: 'strategy', message: t.strategyFailed(this.name, causeText(error)) }]);
    }
  }

  private ownMetrics(): StrategyMetrics {
    if (this.metrics === null) this.metrics = this.emptyMetrics();
    return this.metrics;
  }

  private emptyMetrics(): StrategyMetrics {
    return {
      strategyName: this.name, executionCount: 0, successCount: 0, failureCount: 0,
      totalExecutionTime: 0, averageExecutionTime: 0, successRate: 0,
    };
  }

  updateMetrics(duration: number, success: boolean): void {
    const m = this.ownMetrics();
    m.executionCount += 1;
    m.totalExecutionTime = (m.totalExecutionTime ?? 0) + duration;
    m.averageExecutionTime = m.totalExecutionTime / m.executionCount;
    if (success) m.successCount += 1;
    else m.failureCount += 1;
    m.successRate = m.successCount / m.executionCount;
  }

  validate(): ValidationError[] {
    const errors: ValidationError[] = [];
    if (!this.name || this.name.trim() === '') errors.push({ field: 'name', message: t.nameEmpty });
    if (this.priority < 0 || this.priority > 1000) errors.push({ field: 'priority', message: t.priorityRange });
    if (this.getPatterns().length === 0) errors.push({ field: 'patterns', message: t.noPatterns });
    return errors;
  }

  getMetrics(): StrategyMetrics {
    return { ...this.ownMetrics() };
  }

  reset(): void {
    this.metrics = this.emptyMetrics();
  }

  createResult(bets: ParsedBet[], remainingInput: string, errors: ValidationError[] = [], isComplete = false): StrategyResult {
    return { bets, errors, remainingInput, isComplete };
  }

  generateBetId(): string {
    return generateBetId();
  }
}
