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

/** Every bet as one "number×amount" stake, in the order made. */
export function stakesOf(result: { bets: readonly ParsedBet[] }): string[] {
  return result.bets.map((bet) => `${bet.number}×${bet.amount}`);
}

/** Whether every stake of `made` is one of `said`, each used once. */
export function within(made: readonly string[], said: readonly string[]): boolean {
  const left = new Map<string, number>();
  for (const stake of said) left.set(stake, (left.get(stake) ?? 0) + 1);
  return made.every((stake) => {
    const n = left.get(stake) ?? 0;
    left.set(stake, n - 1);
    return n > 0;
  });
}

/** Whether `made` and `said` are the same stakes, in any order. */
export function sameStakes(made: readonly string[], said: readonly string[]): boolean {
  return made.length === said.length && within(made, said);
}

/**
 * How a line of known meaning must be read. A line is read exactly, or flagged with nothing
 * booked: no line books some bets and flags the rest.
 * - "exact": its stakes and no error (shapes with one plain reading);
 * - "either": exact, or flagged with nothing booked;
 * - "flagged": flagged with nothing booked (a line that books nothing on purpose has no stakes).
 */
export type Mode = 'exact' | 'either' | 'flagged';

/** The weaker of two modes, for a line made of pieces; "flagged" wins over all. */
export function weakerMode(a: Mode, b: Mode): Mode {
  const order: Mode[] = ['exact', 'either', 'flagged'];
  return order[Math.max(order.indexOf(a), order.indexOf(b))];
}

/** What a parse made of a line of known meaning. */
export type Outcome = 'exact' | 'flaggedNothing' | 'flaggedBooked' | 'silent';

export interface Meaning {
  text: string;
  stakes: readonly string[];
  mode: Mode;
  /**
   * Stakes of earlier messages of the same paste, which a take-back further down does not reach:
   * booked whatever the rest of the paste says, and left out when its outcome is judged.
   */
  kept?: readonly string[];
  /** Text that could change the money: a flag quotes each, whole and as written. */
  quotes?: readonly string[];
}

/** `made` less one of each stake in `taken`, or undefined when `made` lacks one of them. */
function without(made: readonly string[], taken: readonly string[]): string[] | undefined {
  const rest = [...made];
  for (const stake of taken) {
    const at = rest.indexOf(stake);
    if (at < 0) return undefined;
    rest.splice(at, 1);
  }
  return rest;
}

/**
 * Silent: not exact and no error (a line that must be flagged and is not counts here too).
 * Flagged with a bet booked: an error, and a bet booked beside it, which the bookmaker who
 * re-enters the flagged line by hand then books twice.
 */
export function outcomeOf(made: readonly string[], errorCount: number, meaning: Meaning): Outcome {
  const own = without(made, meaning.kept ?? []) ?? made;
  if (errorCount === 0) return meaning.mode !== 'flagged' && sameStakes(own, meaning.stakes) ? 'exact' : 'silent';
  return own.length === 0 ? 'flaggedNothing' : 'flaggedBooked';
}

/** Whether the parse keeps the rule for the line's mode, and books the earlier messages' stakes. */
export function keepsRule(made: readonly string[], errorCount: number, meaning: Meaning): boolean {
  if (!without(made, meaning.kept ?? [])) return false;
  const outcome = outcomeOf(made, errorCount, meaning);
  switch (meaning.mode) {
    case 'exact': return outcome === 'exact';
    case 'either': return outcome === 'exact' || outcome === 'flaggedNothing';
    case 'flagged': return outcome === 'flaggedNothing';
  }
}

/** The quotes of a flagged line that no error message holds whole and as written. */
export function missingQuotes(errors: readonly ValidationError[], meaning: Meaning): string[] {
  if (errors.length === 0) return [];
  return (meaning.quotes ?? []).filter((quote) => !errors.some((e) => e.message.includes(quote)));
}

/** One line of a failure report: the line, what it means, what was booked and said. */
export function describeReading(meaning: Meaning & { shapes?: readonly string[] }, result: { bets: readonly ParsedBet[]; errors: readonly ValidationError[] }): string {
  const text = meaning.text.length > 300 ? `${meaning.text.slice(0, 120)}…(${meaning.text.length} chars)…${meaning.text.slice(-120)}` : meaning.text;
  const shapes = meaning.shapes ? ` [${meaning.shapes.join(' ')}]` : '';
  const booked = stakesOf(result).sort().join(' ') || '-';
  const said = [...meaning.stakes].sort().join(' ') || '-';
  const kept = meaning.kept?.length ? `; keeps ${[...meaning.kept].sort().join(' ')}` : '';
  const errors = messages(result.errors).map((m) => (m.length > 200 ? `${m.slice(0, 200)}…` : m));
  return `${JSON.stringify(text)}${shapes} must be ${meaning.mode}: booked ${booked}; means ${said}${kept}; errors ${JSON.stringify(errors)}`;
}
