// The state of one parse: what is left of the text, what was found, and the result check.
import type { ParsedBet, ValidationError } from '../types';
import { parserText as t } from '../strings/parser';
import type { SelectionSummary } from './SelectionSummary';
import type { ParseDebugReport, ParseStatistics, ParserConfig, StrategyResult } from './types';
import { mayHoldBet } from './leftOver';

/** Defaults of a context made without a configuration (the registry's overlap check). */
export const CONTEXT_DEFAULT_CONFIG: ParserConfig = {
  odds: 48, strictMode: false, debugMode: false, maxDepth: 10, aggregateBets: true,
};

/** What one line left unread, and whether its loop marked that rest as processed. */
export interface LineRest {
  text: string;
  processed: boolean;
  /** Whether the rest may hold a bet the formats did not read: then it is reported in every mode. */
  mayHoldBet: boolean;
  /** The errors of a line that books nothing on purpose or for a fault, reported instead of its rest. */
  errors?: ValidationError[];
}

/** The number of different numbers the bets stake. */
function countDistinctNumbers(bets: readonly ParsedBet[]): number {
  const board = new Uint8Array(50);
  let others: Set<number> | null = null;
  let count = 0;
  for (const { number } of bets) {
    if (Number.isInteger(number) && number >= 0 && number < 50) {
      if (board[number] === 0) { board[number] = 1; count++; }
    } else {
      (others ??= new Set()).add(number);
    }
  }
  return count + (others?.size ?? 0);
}

/**
 * FNV-1a of a text's length and last 16 UTF-16 code units: ids differ at their end (a time
 * and random characters), and equal hashes are told apart by comparing the ids themselves.
 */
function hashId(id: string): number {
  let hash = Math.imul(0x811c9dc5 ^ id.length, 0x01000193);
  for (let i = Math.max(0, id.length - 16); i < id.length; i++) hash = Math.imul(hash ^ id.charCodeAt(i), 0x01000193);
  return hash >>> 0;
}

/**
 * Places, in order, of the bets whose non-empty id an earlier bet already has. A paste of
 * several days makes hundreds of thousands of bets; an open-addressed table of their places
 * does this in a fraction of the time a set of the ids takes.
 */
function repeatedIds(bets: readonly ParsedBet[]): number[] {
  const repeats: number[] = [];
  let size = 16;
  while (size < bets.length * 2) size *= 2;
  const slots = new Int32Array(size); // place + 1, 0 for free
  const hashes = new Uint32Array(size); // the hash of the id held, so a probe seldom reads a bet
  for (let at = 0; at < bets.length; at++) {
    const id = bets[at].id;
    if (!id) continue;
    const hash = hashId(id);
    for (let slot = hash & (size - 1); ; slot = (slot + 1) & (size - 1)) {
      const held = slots[slot];
      if (held === 0) { slots[slot] = at + 1; hashes[slot] = hash; break; }
      if (hashes[slot] === hash && bets[held - 1].id === id) { repeats.push(at); break; }
    }
  }
  return repeats;
}

export class ParseContext {
  readonly originalInput: string;
  remainingInput: string;
  readonly parsedBets: ParsedBet[] = [];
  readonly errors: ValidationError[] = [];
  readonly config: ParserConfig;
  readonly timestamp: number;
  // Made on first use: the parse makes a context per line, most of which never need it.
  private processed: Set<string> | null = null;
  readonly strategyHistory: string[] = [];
  /** Set when the text was read line by line: what each line left, in line order. */
  private lineRests: LineRest[] | null = null;
  /** Where the selector notes what it was asked, shared by the contexts of a parse's lines. */
  selection: SelectionSummary | null = null;

  constructor(text: string, config: Partial<ParserConfig> = {}, timestamp: number = Date.now()) {
    this.originalInput = text.trim();
    this.remainingInput = this.originalInput;
    this.config = { ...CONTEXT_DEFAULT_CONFIG, ...config };
    this.timestamp = timestamp;
  }

  get processedInputs(): Set<string> {
    return (this.processed ??= new Set());
  }

  addResults(result: StrategyResult, strategyName: string): void {
    this.parsedBets.push(...result.bets);
    this.errors.push(...result.errors);
    this.updateRemainingInput(result.remainingInput);
    this.strategyHistory.push(strategyName);
    if (this.config.debugMode) {
      console.log(`[ParseContext] 策略 ${strategyName} 处理完成:`, {
        解析出投注数量: result.bets.length,
        错误数量: result.errors.length,
        剩余输入长度: result.remainingInput.length,
        是否完全匹配: result.isComplete,
      });
    }
  }

  updateRemainingInput(text: string): void {
    const trimmed = text.trim();
    if (trimmed === this.remainingInput) this.processedInputs.add(trimmed);
    this.remainingInput = trimmed;
  }

  isInputProcessed(text: string): boolean {
    return this.processedInputs.has(text.trim());
  }

  hasRemainingInput(): boolean {
    return this.remainingInput !== '' && !(this.processed?.has(this.remainingInput) ?? false);
  }

  getAllResults(): ParsedBet[] {
    return [...this.parsedBets];
  }

  getAllErrors(): ValidationError[] {
    return [...this.errors];
  }

  getStrategyHistory(): string[] {
    return [...this.strategyHistory];
  }

  getProgress(): number {
    const total = this.originalInput.length;
    if (total === 0) return 1;
    return Math.max(0, (total - this.remainingInput.length) / total);
  }

  getStatistics(): ParseStatistics {
    const bets = this.parsedBets;
    const totalAmount = bets.reduce((sum, bet) => sum + bet.amount, 0);
    return {
      totalBets: bets.length,
      uniqueNumbers: countDistinctNumbers(bets),
      totalAmount,
      averageAmount: bets.length > 0 ? totalAmount / bets.length : 0,
      errorCount: this.errors.length,
      progress: this.getProgress(),
      strategiesUsed: new Set(this.strategyHistory).size,
      processingTime: Date.now() - this.timestamp,
    };
  }

  /**
   * Duplicate ids, numbers outside 1..49, amounts not above 0, and left-over text, one error
   * per line that left some: in strict mode any unprocessed rest; in every mode a rest that
   * could change a bet (a numeral, a sign, an @, a cancel word: see `mayHoldBet`), because
   * dropping it silently would understate the exposure. A line that books nothing on purpose
   * (it cancels a bet) or for a fault (see the parse loop) has its own errors instead.
   */
  validateResults(): ValidationError[] {
    const idErrors: ValidationError[] = [];
    const numberErrors: ValidationError[] = [];
    const amountErrors: ValidationError[] = [];
    for (const at of repeatedIds(this.parsedBets)) idErrors.push({ field: 'id', message: t.duplicateId(this.parsedBets[at].id) });
    for (const bet of this.parsedBets) {
      if (bet.number < 1 || bet.number > 49) numberErrors.push({ field: 'number', message: t.numberOutOfValidRange(bet.number) });
      if (bet.amount <= 0) amountErrors.push({ field: 'amount', message: t.amountMustBePositive(bet.amount) });
    }
    const errors = [...idErrors, ...numberErrors, ...amountErrors];
    const rests = this.lineRests
      ?? [{ text: this.remainingInput, processed: !this.hasRemainingInput(), mayHoldBet: mayHoldBet(this.remainingInput) }];
    for (const rest of rests) {
      if (rest.errors) errors.push(...rest.errors);
      else if (rest.text !== '' && ((this.config.strictMode && !rest.processed) || rest.mayHoldBet)) {
        errors.push({ field: 'input', message: t.unprocessedInput(rest.text) });
      }
    }
    if (this.config.strictMode && this.parsedBets.length === 0 && this.originalInput !== '') {
      errors.push({ field: 'result', message: t.noBetsFound });
    }
    return errors;
  }

  generateDebugReport(): ParseDebugReport {
    return {
      originalInput: this.originalInput,
      remainingInput: this.remainingInput,
      parsedBets: this.getAllResults(),
      errors: this.getAllErrors(),
      statistics: this.getStatistics(),
      strategyHistory: this.getStrategyHistory(),
      processedInputs: [...this.processedInputs],
      config: { ...this.config },
      validationErrors: this.validateResults(),
    };
  }

  /** A context for part of the text, sharing this one's configuration and time. */
  createSubContext(text: string): ParseContext {
    const sub = new ParseContext(text, this.config, this.timestamp);
    sub.selection = this.selection;
    return sub;
  }

  /**
   * Takes the rests of the lines this text was read as: each is reported on its own, and
   * together, one line each, they are the remaining text.
   */
  setLineRests(rests: LineRest[]): void {
    this.lineRests = rests;
    this.remainingInput = rests.map((rest) => rest.text).filter((text) => text !== '').join('\n');
    for (const rest of rests) if (rest.processed) this.processedInputs.add(rest.text);
  }

  mergeSubContext(sub: ParseContext): void {
    this.parsedBets.push(...sub.parsedBets);
    this.errors.push(...sub.errors);
    this.strategyHistory.push(...sub.strategyHistory);
  }
}
