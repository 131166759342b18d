// The parse loop and the parser facade every caller uses.
import type { ParsedBet, ValidationError } from '../types';
import { parserText as t, quotedText } from '../strings/parser';
import { metricsBatchManager as defaultBatcher, type MetricsBatchManager } from './MetricsBatchManager';
import { ParseContext, type LineRest } from './ParseContext';
import { RegexCache } from './RegexCache';
import { SelectionSummary } from './SelectionSummary';
import { cancelWordIn } from './cancelWords';
import { withoutFormatCharacters } from './characterForms';
import { isHarmlessRest } from './harmless';
import { mayHoldBet } from './leftOver';
import { startsMessage } from './messages';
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
      const errors = quotedAsWritten(text, [...context.getAllErrors(), ...context.validateResults()]);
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
   * nor feed the reading of another. Format characters are removed first. A line that cancels
   * or corrects a bet, quotes an earlier message, or holds what no format may read books
   * nothing (see `readingOf`); in the others, times, dates, mentions and amounts written with a
   * notation are set apart before any format reads them (see `prepareLine`). A line books its
   * bets only when nothing on it is flagged and all it leaves is harmless (see `judged`), and a
   * line that takes back or changes a bet takes back the bets before it in its message. The
   * lines' findings are then put together (see `LineMerger`); a text of one plain line is read
   * in its own context.
   */
  async parseWithStrategies(context: ParseContext): Promise<void> {
    const text = withoutFormatCharacters(context.remainingInput);
    if (text !== context.remainingInput) context.remainingInput = text.trim();
    if (context.remainingInput === '') return;
    const lines = LINE_BREAKS.test(text) ? text.split(LINE_BREAKS) : [text];
    const first = lines.length === 1 ? readingOf(text) : null;
    if (first !== null && first.withheld === null && first.prepared === null) {
      this.readAlone(context);
      return;
    }
    const merged = new LineMerger(this.registry.getAllStrategies(), context.config.maxDepth);
    // A text with no take-back word anywhere has no line that takes back another.
    const message = new Message(merged, cancelWordIn(text) !== null);
    for (const line of lines) {
      if (!NOT_BLANK.test(line)) {
        message.end();
        continue;
      }
      if (startsMessage(line)) message.end();
      const reading = first ?? readingOf(line);
      if (reading.withheld !== null) {
        if (reading.takesBack) message.takeBack(line.trim());
        message.add(withheldLine(line, reading.withheld));
        continue;
      }
      const sub = context.createSubContext(reading.prepared?.text ?? line);
      const { passes, depthReached } = this.parseLine(sub);
      message.add(judged(sub, line, reading.prepared, passes, depthReached));
    }
    message.end();
    merged.into(context);
  }

  /** A text of one plain line, read in the parse's own context: its bets stay only if the line books them. */
  private readAlone(context: ParseContext): void {
    const written = context.remainingInput;
    const { passes, depthReached } = this.parseLine(context);
    if (depthReached) context.errors.push(depthError(context.config.maxDepth));
    const line = judged(context, written, null, passes, depthReached);
    if (line.withheld) context.parsedBets.length = 0;
    if (line.rest !== null) context.setLineRests([line.rest]);
  }

  /**
   * Passes over one line. In each pass the applicable strategies are tried in order and the
   * first that consumes something is taken; one that consumes nothing does not end the parse
   * while a later one can, nor while any other strategy that can handle the text can. Only
   * when none makes progress is the first one's result kept and the loop ended. An error a
   * strategy already reported for the same text in an earlier pass is not reported again.
   */
  private parseLine(context: ParseContext): { passes: Pass[]; depthReached: boolean } {
    const limit = context.config.maxDepth;
    const passes: Pass[] = [];
    let reported: Map<string, number> | null = null;
    let progressed = 0;
    while (context.hasRemainingInput() && progressed < limit) {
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
      context.addResults(pass.result, pass.name);
      passes.push(pass);
      if (!accepted || context.remainingInput === before) break;
      progressed++;
    }
    return { passes, depthReached: progressed >= limit };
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

/** What a line found, and whether it books its bets. */
interface LineRead {
  /** The line as written (its errors quote it trimmed). */
  written: string;
  passes: Pass[];
  depthReached: boolean;
  /** Whether its formats read any bet. */
  holdsBets: boolean;
  /** Whether it books none of them: it was flagged, or a later line took them back. */
  withheld: boolean;
  rest: LineRest | null;
}

// 「\r\n」 is one line break, not a line break around an empty line that would end the message.
const LINE_BREAKS = /\r\n|[\n\r\u2028\u2029]/;
const NOT_BLANK = /\S/;
// A line that begins with an amount: a number, its decimals, then a unit, white space or its end.
const AMOUNT_FIRST = /^\d+(?:\.\d+)?(?:[米元块塊蚊\s]|$)/;
const EACH_WITHOUT_AMOUNT = /各[数數号號]?$/;

/**
 * The errors with each line they quote as the text wrote it: the lines are read without their
 * format characters, but the bookmaker must find the line as pasted (「✖️」, not 「✖」).
 */
function quotedAsWritten(text: string, errors: ValidationError[]): ValidationError[] {
  const read = withoutFormatCharacters(text);
  if (read === text || errors.length === 0) return errors;
  const written = text.split(LINE_BREAKS);
  const lines = read.split(LINE_BREAKS);
  if (written.length !== lines.length) return errors;
  const quotes: Array<[string, string]> = [];
  lines.forEach((line, i) => {
    if (line !== written[i] && line.trim() !== '') quotes.push([quotedText(line.trim()), quotedText(written[i].trim())]);
  });
  return errors.map((error) => {
    let message = error.message;
    for (const [read, asWritten] of quotes) message = message.split(read).join(asWritten);
    return message === error.message ? error : { ...error, message };
  });
}

/** The lines of a text that hold anything but white space. */
function lineTexts(text: string): string[] {
  if (!LINE_BREAKS.test(text)) return text.trim() === '' ? [] : [text];
  return text.split(LINE_BREAKS).filter((line) => line.trim() !== '');
}

/**
 * What a line's loop left unread, shown as written (cuts inside it leave line breaks). A line
 * that read a bet decides `mayHoldBet` itself, so `holdsBets` spares the check.
 */
function restOf(line: ParseContext, prepared: PreparedLine | null, holdsBets: boolean): LineRest {
  const rest = line.remainingInput;
  const shown = shownRest(rest);
  const processed = !line.hasRemainingInput();
  if (holdsBets) return { text: prepared ? prepared.restore(shown) : shown, processed, mayHoldBet: false };
  return prepared
    ? { text: prepared.restore(shown), processed, mayHoldBet: prepared.mayHoldBet(rest) }
    : { text: shown, processed, mayHoldBet: mayHoldBet(rest) };
}

/**
 * Whether text a format took in beside its bets is harmless. It may follow the rest's first
 * part where that begins the line: 「[⟨1/27⟩ ⟨22:50⟩」 and 「] 张三：」 of 「[1/27 22:50] 张三：猪20一肖」
 * are one header.
 */
function harmlessBeside(beside: string, line: ParseContext, prepared: PreparedLine | null): boolean {
  if (isHarmlessRest(beside, line.originalInput, prepared?.quiet)) return true;
  const rest = line.remainingInput;
  const cut = rest.search(LINE_BREAKS);
  const head = cut < 0 ? rest : rest.slice(0, cut);
  return head !== '' && line.originalInput.startsWith(head) && isHarmlessRest(head + beside, line.originalInput, prepared?.quiet);
}

/** Text a format took in beside its bets, as written. */
function shownUnread(unread: string, prepared: PreparedLine | null): string {
  const shown = shownRest(unread).trim();
  return prepared ? prepared.restore(shown) : shown;
}

/** The result check's errors for the bets of a line (numbers outside 1..49, amounts not above 0). */
function betChecks(passes: readonly Pass[]): ValidationError[] {
  const errors: ValidationError[] = [];
  for (const { result } of passes) {
    for (const bet of result.bets) {
      if (bet.number < 1 || bet.number > 49) errors.push({ field: 'number', message: t.numberOutOfValidRange(bet.number) });
      if (bet.amount <= 0) errors.push({ field: 'amount', message: t.amountMustBePositive(bet.amount) });
    }
  }
  return errors;
}

/**
 * Whether a line books the bets its formats read: only when no pass reported an error, no bet
 * fails the result check, the pass limit did not cut its reading short, and all it left is harmless
 * (see `isHarmlessRest`). Otherwise it books nothing, so that no line books some bets and
 * flags the rest, and one error says why: the left-over text, whole and as written, or the
 * line's fault. A line that read no bet keeps its rest, flagged where it may hold one.
 */
function judged(
  line: ParseContext, written: string, prepared: PreparedLine | null, passes: Pass[], depthReached: boolean,
): LineRead {
  let holdsBets = false;
  let faults = false;
  let unread: string | null = null;
  for (let i = 0; i < passes.length; i++) {
    const { result } = passes[i];
    if (result.bets.length > 0) holdsBets = true;
    if (result.errors.length > 0) faults = true;
    if (unread === null && result.unread) unread = result.unread.find((beside) => !harmlessBeside(beside, line, prepared)) ?? null;
  }
  const rest = line.remainingInput === '' ? null : restOf(line, prepared, holdsBets);
  if (!holdsBets) return { written, passes, depthReached, holdsBets, withheld: false, rest };
  const checks = betChecks(passes);
  const loudRest = rest !== null && !isHarmlessRest(line.remainingInput, line.originalInput, prepared?.quiet);
  if (loudRest || unread !== null) {
    // Text a format took in beside its bets is quoted as written when the rest is harmless.
    const shown = loudRest ? rest.text : shownUnread(unread!, prepared);
    const errors = [...checks, { field: 'input', message: t.unreadLeftOver(shown, written.trim()) }];
    return {
      written, passes, depthReached, holdsBets, withheld: true,
      rest: { text: rest?.text ?? '', processed: rest?.processed ?? true, mayHoldBet: true, errors },
    };
  }
  if (faults || checks.length > 0 || (depthReached && rest !== null)) {
    const errors = [...checks, { field: 'input', message: t.flaggedLine(written.trim()) }];
    return { written, passes, depthReached, holdsBets, withheld: true, rest: { text: rest?.text ?? '', processed: true, mayHoldBet: false, errors } };
  }
  return { written, passes, depthReached, holdsBets, withheld: false, rest };
}

/** A line that books nothing on purpose (see `readingOf`): all of it is left, with its one error. */
function withheldLine(line: string, error: ValidationError): LineRead {
  const text = line.trim();
  return {
    written: line, passes: [], depthReached: false, holdsBets: false, withheld: true,
    rest: { text, processed: true, mayHoldBet: false, errors: [error] },
  };
}

const depthError = (limit: number): ValidationError => ({ field: 'depth', message: t.depthReached(limit) });

/**
 * The lines of one message, held until it ends, since a later line of it may take back the
 * bets of the lines before it: those then book nothing, each flagged naming the later line.
 */
class Message {
  private lines: LineRead[] = [];
  /** The lines before this one were taken back already. */
  private takenUpTo = 0;
  /**
   * The line before ends in a 各 with no amount (「45/15各」), whose amount the next line may be
   * when it begins with one (「100元」, 「1.25米」); a bet of its own (「07.08各50」) it is not.
   */
  private eachBefore: string | null = null;

  /** `mayTakeBack`: whether a line of the text may take back others; if none may, lines are not held. */
  constructor(private readonly merged: LineMerger, private readonly mayTakeBack: boolean) {}

  add(line: LineRead): void {
    const text = line.written.trim();
    if (this.eachBefore !== null && line.holdsBets && !line.withheld && AMOUNT_FIRST.test(text)) {
      line.withheld = true;
      line.rest = { text, processed: true, mayHoldBet: false, errors: [{ field: 'input', message: t.amountOfEarlier(text, this.eachBefore) }] };
    }
    this.eachBefore = !line.holdsBets && EACH_WITHOUT_AMOUNT.test(text) ? text : null;
    if (this.mayTakeBack) this.lines.push(line);
    else this.merged.addLine(line);
  }

  takeBack(later: string): void {
    for (; this.takenUpTo < this.lines.length; this.takenUpTo++) {
      const line = this.lines[this.takenUpTo];
      if (!line.holdsBets || line.withheld) continue;
      const text = line.written.trim();
      line.withheld = true;
      line.rest = { text, processed: true, mayHoldBet: false, errors: [{ field: 'input', message: t.takenBack(text, later) }] };
    }
  }

  end(): void {
    for (const line of this.lines) this.merged.addLine(line);
    this.lines = [];
    this.takenUpTo = 0;
    this.eachBefore = null;
  }
}

/**
 * Puts the findings of the lines together in the paste's context. A paste is read in rounds:
 * round one is every line's first pass, round two every line's second, and so on; within a
 * round the strategies come in priority order and each strategy's lines in line order. So a
 * single line lists its bets in pass order, and a paste whose lines need zodiac and each
 * lists the zodiac bets first, as one pass over the whole text would. The history names each
 * strategy once per round it worked in. Every line that used up the pass limit says so once,
 * after the strategies' errors; each line's rest is kept on its own, for its own error. A
 * withheld line brings its errors but none of its bets.
 */
class LineMerger {
  private readonly ranks: Map<string, number>;
  // round → rank → what that strategy found in that round, line after line. Only the bets and
  // errors are kept, not the strategies' answers: a long paste makes hundreds of thousands.
  private readonly rounds: Found[][] = [];
  private readonly depthErrors: ValidationError[] = [];
  private readonly rests: LineRest[] = [];

  constructor(byPriority: readonly BaseStrategy[], private readonly depthLimit: number) {
    this.ranks = new Map(byPriority.map((strategy, rank) => [strategy.name, rank]));
  }

  addLine(line: LineRead): void {
    for (let round = 0; round < line.passes.length; round++) this.add(round, line.passes[round], !line.withheld);
    if (line.depthReached) this.depthErrors.push(depthError(this.depthLimit));
    if (line.rest !== null) this.rests.push(line.rest);
  }

  private add(round: number, { name, result }: Pass, withBets: boolean): void {
    const byRank = (this.rounds[round] ??= []);
    // A strategy outside the registry ranks last.
    const found = (byRank[this.ranks.get(name) ?? this.ranks.size] ??= { bets: [], errors: [], names: new Set() });
    if (withBets) for (const bet of result.bets) found.bets.push(bet);
    for (const error of result.errors) found.errors.push(error);
    found.names.add(name);
  }

  into(context: ParseContext): void {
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
    context.setLineRests(this.rests);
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
