// Test helpers: a compact text of bets ("1,2×100 3×50") and a parser on its own registry.
import type { ParsedBet, ValidationError } from '../../types';
import { MetricsBatchManager } from '../MetricsBatchManager';
import { NewBetParser } from '../NewBetParser';
import { ParseContext } from '../ParseContext';
import type { BaseStrategy } from '../strategies/BaseStrategy';
import { StrategyRegistry } from '../StrategyRegistry';
import type { ParserConfig } from '../types';

/** Runs of consecutive bets with one amount, written "numbers×amount", separated by spaces. */
export function stakes(bets: readonly ParsedBet[]): string {
  const groups: Array<{ amount: number; numbers: number[] }> = [];
  for (const bet of bets) {
    const last = groups[groups.length - 1];
    if (last && last.amount === bet.amount) last.numbers.push(bet.number);
    else groups.push({ amount: bet.amount, numbers: [bet.number] });
  }
  return groups.map((g) => `${g.numbers.join(',')}×${g.amount}`).join(' ');
}

export function messages(errors: readonly ValidationError[]): string[] {
  return errors.map((e) => e.message);
}

/** A parser with its own registry and a batcher without a timer. */
export function isolatedParser(config: Partial<ParserConfig> = {}): NewBetParser {
  const batcher = new MetricsBatchManager({ batchThreshold: 5, enableAutoFlush: false, maxPendingUpdates: 500 });
  return new NewBetParser(config, { registry: new StrategyRegistry(batcher), batcher });
}


/** One strategy's answer for a text, in the compact form the tables use. */
export function runStrategy(strategy: BaseStrategy, text: string, config: Partial<ParserConfig> = {}) {
  const context = new ParseContext(text, { aggregateBets: false, ...config });
  const result = strategy.parse(text, context);
  return {
    stakes: stakes(result.bets),
    errors: messages(result.errors),
    remaining: result.remainingInput,
    isComplete: result.isComplete,
    bets: result.bets,
    fields: result.errors.map((e) => e.field),
  };
}

export function canHandle(strategy: BaseStrategy, text: string): boolean {
  return strategy.canHandle(text, new ParseContext(text));
}
