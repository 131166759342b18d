// The parse loop and the parser facade every caller uses.
import type { ParsedBet, ValidationError } from '../types';
import { parserText as t } from '../strings/parser';
import { metricsBatchManager as defaultBatcher, type MetricsBatchManager } from './MetricsBatchManager';
import { ParseContext, type LineRest } from './ParseContext';
import { RegexCache } from './RegexCache';
import { SelectionSummary } from './SelectionSummary';
import { mayHoldBet } from './leftOver';
import type { PreparedLine } from './setApart';
import { readingOf } from './withheldLines';
import type { BaseStrategy } from './strategies/BaseStrategy';
import { causeText } from './strategies/BaseStrategy';
import { shownRest } from './strategies/betMaking';
import { DEFAULT_STRATEGY_FACTORIES } from './strategies/defaultStrategies';
import { strategyRegistry, type StrategyRegistry } from './StrategyRegistry';
import type { ParseResult, ParserConfig, StrategyResult } from './types';

export const PARSER_DEFAULT_CONFIG: ParserConfig = {
  odds: 48, strictMode: false, debugMode: false, maxDepth: 10, aggregateBets: false,
};

/** Bets merged per number in order of first appearance; differing types joined sorted with "+". */
export function aggregateBets(bets: readonly ParsedBet[]): ParsedBet[] {
  const merged = new Map<number, ParsedBet>();
  for (const bet of bets) {
    const copy = merged.get(bet.number);
    if (!copy) {
      merged.set(bet.number, { ...bet });
      continue;
    }
    copy.amount += bet.amount;
    if (bet.type !== copy.type) copy.type = [copy.type, bet.type].sort().join('+');
  }
  return [...merged.values()];
}

export interface NewBetParserOptions {
  /** Defaults to the page's one registry; tests pass their own. */
  registry?: StrategyRegistry;
  batcher?: MetricsBatchManager;
}

export class NewBetParser {
  private readonly config: ParserConfig;
  private readonly registry: StrategyRegistry;
  private readonly batcher: MetricsBatchManager;

  constructor(config: Partial<ParserConfig> = {}, options: NewBetParserOptions = {}) {
    this.config = { ...PARSER_DEFAULT_CONFIG, ...config };
    this.registry = options.registry ?? strategyRegistry;
    this.batcher = options.batcher ?? defaultBatcher;
    if (this.registry.size === 0) this.registerDefaultStrategies();
    RegexCache.precompileCommonPatterns();
  }

  registerDefaultStrategies(): void {
    try {
      for (const make of DEFAULT_STRATEGY_FACTORIES) this.registry.register(make());
    } catch (error) {
      console.error('[NewBetParser] 注册默认策略失败:', error);
    }
  }

  async parseBets(text: string, overrides: Partial<ParserConfig> = {}): Promise<ParseResult> {
    const config = { ...this.config, ...overrides };
    const context = new ParseContext(text, config);
    const selection = (context.selection = new SelectionSummary());
    try {
      await this.parseWithStrategies(context);
      // The context ends with the parse: its own list of bets is the answer's.
      const bets = config.aggregateBets ? aggregateBets(context.parsedBets) : context.parsedBets;
      const errors = [...context.getAllErrors(), ...context.validateResults()];
      const statistics = context.getStatistics();
      this.batcher.flush();
      return { bets, errors, statistics, ...(config.debugMode ? { debugReport: context.generateDebugReport() } : {}) };
    } catch (error) {
      return {
        bets: [],
        errors: [{ field: 'parser', message: t.parserInternal(causeText(error)) }],
        statistics: context.getStatistics(),
        ...(config.debugMode ? { debugReport: context.generateDebugReport() } : {}),
      };
    } finally {
      selection.write();
    }
  }

  /**
   * Reads the text line by line, each line as if it stood alone: no strategy's test of the
   * text, and no match, cut or rest, ever takes in another line, so one line can neither veto
   * nor feed the reading of another. A line that cancels or corrects a bet, or quotes an
   * earlier message, books nothing (see `readingOf`); in the others, times, dates, mentions and
   * amounts written with a notation are set apart before any format reads them (see
   * `prepareLine`). The lines' findings are then put together (see
   * `LineMerger`); a text of one plain line is read in its own context.
   */
  async parseWithStrategies(context: ParseContext): Promise<void> {
    const lines = lineTexts(context.remainingInput);
    const single = lines.length <= 1 ? lines[0] ?? '' : null;
    const first = single !== null ? readingOf(single) : null;
    if (first !== null && first.withheld === null && first.prepared === null) {
      this.parseLine(context, null);
      if (LINE_BREAKS.test(context.remainingInput)) context.setLineRests([restOf(context, null)]);
      return;
    }
    const merged = new LineMerger(this.registry.getAllStrategies());
    const rests: LineRest[] = [];
    for (const line of lines) {
      const { withheld, prepared } = first ?? readingOf(line);
      if (withheld !== null) {
        rests.push(withheldRest(line, withheld));
        continue;
      }
      const sub = context.createSubContext(prepared?.text ?? line);
      this.parseLine(sub, merged);
      if (sub.remainingInput !== '') rests.push(restOf(sub, prepared));
    }
    merged.into(context, rests);
  }

  /**
   * Passes over one line. In each pass the applicable strategies are tried in order and the
   * first that consumes something is taken; one that consumes nothing does not end the parse
   * while a later one can, nor while any other strategy that can handle the text can. Only
   * when none makes progress is the first one's result kept and the loop ended. An error a
   * strategy already reported for the same text in an earlier pass is not reported again.
   */
  private parseLine(context: ParseContext, merged: LineMerger | null): void {
    const limit = context.config.maxDepth;
    let reported: Map<string, number> | null = null;
    let passes = 0;
    while (context.hasRemainingInput() && passes < limit) {
      const before = context.remainingInput;
      const applicable = this.registry.getApplicableStrategies(context);
      if (applicable.length === 0) {
        if (context.config.debugMode) console.log(`[NewBetParser] 没有策略可以处理剩余输入: "${before}"`);
        break;
      }
      let accepted: Pass | null = null;
      let firstStill: Pass | null = null;
      for (const strategy of applicable) {
        const outcome = this.tryStrategy(strategy, context);
        if (!outcome) continue;
        if (outcome.result.remainingInput.trim() !== before) {
          accepted = outcome;
          break;
        }
        firstStill ??= outcome;
      }
      if (!accepted) {
        // The other strategies that can handle the text, as the fallback scan would find them.
        for (const strategy of this.registry.getOtherApplicableStrategies(context, applicable)) {
          const outcome = this.tryStrategy(strategy, context);
          if (outcome && outcome.result.remainingInput.trim() !== before) {
            accepted = outcome;
            break;
          }
        }
      }
      const chosen = accepted ?? firstStill;
      if (!chosen) break;
      let pass = chosen;
      if (chosen.result.errors.length > 0) {
        reported ??= new Map();
        pass = { name: chosen.name, result: { ...chosen.result, errors: newErrors(chosen.name, chosen.result.errors, reported) } };
      }
      merged?.add(passes, pass);
      context.addResults(pass.result, pass.name);
      if (!accepted || context.remainingInput === before) break;
      passes++;
    }
    if (passes >= limit) {
      context.errors.push(depthError(limit));
      merged?.depthReached(limit);
    }
  }

  private tryStrategy(strategy: BaseStrategy, context: ParseContext): Pass | null {
    try {
      const execution = this.registry.runStrategy(strategy.name, context);
      return execution.success && execution.result ? { name: strategy.name, result: execution.result } : null;
    } catch {
      return null;
    }
  }

  /** The formats that can read some line of the text, each line asked on its own as the parse reads it. */
  validateInput(text: string): { isValid: boolean; supportedFormats: string[] } {
    const strategies = new Set<BaseStrategy>();
    const whole = new ParseContext(text, this.config);
    const selection = (whole.selection = new SelectionSummary());
    const lines = lineTexts(whole.originalInput);
    for (const line of lines.length > 1 ? lines : [whole.originalInput]) {
      const { withheld, prepared } = readingOf(line);
      if (withheld !== null) continue;
      const sub = whole.createSubContext(prepared?.text ?? line);
      for (const strategy of this.registry.getApplicableStrategies(sub)) strategies.add(strategy);
    }
    selection.write();
    return { isValid: strategies.size > 0, supportedFormats: [...strategies].map((s) => s.description) };
  }

  aggregateBets(bets: readonly ParsedBet[]): ParsedBet[] {
    return aggregateBets(bets);
  }

  registerStrategy(strategy: BaseStrategy): void {
    this.registry.register(strategy);
  }

  unregisterStrategy(name: string): boolean {
    return this.registry.unregister(name);
  }

  getRegisteredStrategies(): BaseStrategy[] {
    return this.registry.getAllStrategies();
  }

  getStrategyMetrics() {
    return this.registry.getAllMetrics();
  }

  getConflictReport() {
    return this.registry.getConflictReport();
  }

  resetMetrics(): void {
    this.registry.resetMetrics();
  }

  getStatus() {
    return this.registry.getStatus();
  }
}

/** One accepted pass of a line's loop: the strategy and what it answered. */
interface Pass {
  name: string;
  result: StrategyResult;
}

const LINE_BREAKS = /[\n\r\u2028\u2029]/;

/** The lines of a text that hold anything but white space. */
function lineTexts(text: string): string[] {
  if (!LINE_BREAKS.test(text)) return text.trim() === '' ? [] : [text];
  return text.split(LINE_BREAKS).filter((line) => line.trim() !== '');
}

/** What a line's loop left unread, shown as written (cuts inside it leave line breaks). */
function restOf(line: ParseContext, prepared: PreparedLine | null): LineRest {
  const rest = line.remainingInput;
  const shown = shownRest(rest);
  return prepared
    ? { text: prepared.restore(shown), processed: !line.hasRemainingInput(), mayHoldBet: prepared.mayHoldBet(rest) }
    : { text: shown, processed: !line.hasRemainingInput(), mayHoldBet: mayHoldBet(rest) };
}

/** A line that books nothing on purpose (see `readingOf`): all of it is left, with its one error. */
function withheldRest(line: string, error: ValidationError): LineRest {
  return { text: line.trim(), processed: true, mayHoldBet: false, error };
}

const depthError = (limit: number): ValidationError => ({ field: 'depth', message: t.depthReached(limit) });

/**
 * Puts the findings of the lines together in the paste's context. A paste is read in rounds:
 * round one is every line's first pass, round two every line's second, and so on; within a
 * round the strategies come in priority order and each strategy's lines in line order. So a
 * single line lists its bets in pass order, and a paste whose lines need zodiac and each
 * lists the zodiac bets first, as one pass over the whole text would. The history names each
 * strategy once per round it worked in. Every line that used up the pass limit says so once,
 * after the strategies' errors; each line's rest is kept on its own, for its own error.
 */
class LineMerger {
  private readonly ranks: Map<string, number>;
  // round → rank → what that strategy found in that round, line after line. Only the bets and
  // errors are kept, not the strategies' answers: a long paste makes hundreds of thousands.
  private readonly rounds: Found[][] = [];
  private readonly depthErrors: ValidationError[] = [];

  constructor(byPriority: readonly BaseStrategy[]) {
    this.ranks = new Map(byPriority.map((strategy, rank) => [strategy.name, rank]));
  }

  add(round: number, { name, result }: Pass): void {
    const byRank = (this.rounds[round] ??= []);
    // A strategy outside the registry ranks last.
    const found = (byRank[this.ranks.get(name) ?? this.ranks.size] ??= { bets: [], errors: [], names: new Set() });
    for (const bet of result.bets) found.bets.push(bet);
    for (const error of result.errors) found.errors.push(error);
    found.names.add(name);
  }

  depthReached(limit: number): void {
    this.depthErrors.push(depthError(limit));
  }

  into(context: ParseContext, rests: LineRest[]): void {
    const { parsedBets, errors, strategyHistory } = context;
    for (const byRank of this.rounds) {
      for (const found of byRank) {
        if (!found) continue;
        for (const bet of found.bets) parsedBets.push(bet);
        for (const error of found.errors) errors.push(error);
        strategyHistory.push(...found.names);
      }
    }
    for (const error of this.depthErrors) errors.push(error);
    context.setLineRests(rests);
  }
}

interface Found {
  bets: ParsedBet[];
  errors: ValidationError[];
  names: Set<string>;
}

/**
 * Drops the errors that this strategy already reported in earlier passes (one fault, one
 * error), keeping genuine repeats within the pass beyond what was reported before.
 */
function newErrors(name: string, errors: ValidationError[], reported: Map<string, number>): ValidationError[] {
  const inPass = new Map<string, number>();
  const kept = errors.filter((error) => {
    const key = `${name}\u0000${error.field}\u0000${error.message}`;
    const seen = (inPass.get(key) ?? 0) + 1;
    inPass.set(key, seen);
    return seen > (reported.get(key) ?? 0);
  });
  for (const [key, count] of inPass) reported.set(key, Math.max(count, reported.get(key) ?? 0));
  return kept;
}

/** Made when the module loads, so the page's registry holds the default strategies before anything parses. */
export const defaultBetParser = new NewBetParser();
