import type { ParsedBet, ValidationError } from '../../types';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { WHOLE_AMOUNT } from '../amounts';
import { RegexUtils } from '../RegexUtils';
import { isLineBreak, isWhiteSpace } from '../textClasses';
import type { StrategyResult } from '../types';
import { signNumbers, signOf } from '../zodiac';
import { SIGN_CLASS } from '../textClasses';
import { BaseStrategy, causeText } from './BaseStrategy';
import { makeBet, shareExact, amountProblem } from './betMaking';

// A sign of either script (「包馬200」 is 包马200).
const SIGN = SIGN_CLASS;
const AMOUNT = WHOLE_AMOUNT;
const FORM_A = `包(${SIGN}+)${AMOUNT}(?:元|米)?`;
const FORM_B = `包(${SIGN}+)各${AMOUNT}(?:元|米)?`;
const NOTE_TAIL = '(?:元|米|（[^）]*）)?';
const APPLY_A = `包(${SIGN}+)${AMOUNT}${NOTE_TAIL}`;
const APPLY_B = `包(${SIGN}+)各${AMOUNT}${NOTE_TAIL}`;

// The applicability test runs once or more per pasted line: it uses patterns compiled once,
// while `getPatterns` hands out new ones as the strategy's contract says.
const APPLY_PATTERNS = [new RegExp(APPLY_A, 'g'), new RegExp(APPLY_B, 'g')];
const SIGN_CHARACTERS = new RegExp(SIGN);

const isSign = (c: string | undefined): boolean => c !== undefined && signOf(c) !== null;

/**
 * Where a match could newly begin after a cut at `at`: the 包 of a 包 + signs (or, for the
 * form with 各, 包 + signs + 各) that now stands right before the cut; else `at` itself.
 */
function crossingStart(token: string, at: number, withEach: boolean): number {
  let s = at;
  if (withEach && token[s - 1] === '各' && isSign(token[s - 2])) s--;
  const signsEnd = s;
  while (s > 0 && isSign(token[s - 1])) s--;
  if (signsEnd !== at && s === signsEnd) return at;
  return s > 0 && token[s - 1] === '包' ? s - 1 : at;
}

class StopParse {}

interface Piece {
  start: number;
  end: number;
  text: string;
}

/** The white-space-free pieces of the text that hold a 包, in order. */
function piecesWithBao(text: string): Piece[] {
  const pieces: Piece[] = [];
  for (let at = text.indexOf('包'); at !== -1; ) {
    let start = at;
    while (start > 0 && !isWhiteSpace(text.charCodeAt(start - 1))) start--;
    let end = at;
    while (end < text.length && !isWhiteSpace(text.charCodeAt(end))) end++;
    pieces.push({ start, end, text: text.slice(start, end) });
    at = text.indexOf('包', end);
  }
  return pieces;
}

/** The places in a piece where bets were cut out, kept in step as later cuts shorten it. */
function afterCut(cuts: number[], from: number, to: number): number[] {
  const kept = cuts.filter((at) => at <= from || at >= to).map((at) => (at >= to ? at - (to - from) : at));
  return kept.includes(from) ? kept : [...kept, from].sort((a, b) => a - b);
}

/**
 * The text with each piece as the parse left it. Where a bet was cut out and nothing read
 * across the cut later, a line break keeps the two sides apart, as `cutSpans` does.
 */
function reassemble(text: string, pieces: Piece[], parts: string[], cuts: number[][]): string {
  const keepsApart = (at: number) => at > 0 && at < text.length && !isLineBreak(text.charCodeAt(at - 1)) && !isLineBreak(text.charCodeAt(at));
  let out = '';
  let at = 0;
  pieces.forEach((piece, i) => {
    out += text.slice(at, piece.start);
    let from = 0;
    for (const cut of cuts[i]) {
      out += parts[i].slice(from, cut);
      const edge = cut === 0 ? piece.start : cut === parts[i].length ? piece.end : -1;
      if (edge < 0 || keepsApart(edge)) out += '\n';
      from = cut;
    }
    out += parts[i].slice(from);
    at = piece.end;
  });
  return out + text.slice(at);
}

/** 「包马200」, 「包马羊鸡各40元」: 包, signs and an amount per sign, divided over its numbers. */
export class PackageZodiacStrategy extends BaseStrategy {
  readonly name = 'package-zodiac';
  readonly priority = 110;
  readonly description = t.packageZodiacDescription;
  override readonly examples = ['包马200', '包马羊鸡各40元', '包猴猪狗各20元'];

  canHandle(text: string, _context: ParseContext): boolean {
    if (!text.includes('包') || !SIGN_CHARACTERS.test(text)) return false;
    return APPLY_PATTERNS.some((pattern) => RegexUtils.test(pattern, text));
  }

  /**
   * Reads every bet without 各 before any bet with 各, each time the first one left in the
   * text, cutting it out; a cut can join 包 and signs before it with what follows into a new
   * bet. A bet never holds white space, so this runs per white-space-free piece of the text
   * that holds a 包, in order, and the text is put together again at the end. An amount of 0
   * ends the parse.
   */
  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    const bets: ParsedBet[] = [];
    const errors: ValidationError[] = [];
    const formA = new RegExp(FORM_A, 'g');
    const formB = new RegExp(FORM_B, 'g');
    const atA = new RegExp(FORM_A, 'y');
    const pieces = piecesWithBao(text);
    const parts = pieces.map((piece) => piece.text);
    const cutsAt = pieces.map((): number[] => []);
    let cuts = 0;

    const take = (match: RegExpExecArray): void => {
      const amount = parseFloat(match[2]);
      if (!(amount > 0)) {
        errors.push({ field: 'amount', message: t.amountMustBePositive(amount) });
        throw new StopParse();
      }
      const problem = amountProblem(match[2], amount);
      if (problem) {
        errors.push(problem);
        throw new StopParse();
      }
      for (const written of Array.from(match[1])) {
        const sign = signOf(written)!;
        const numbers = signNumbers(sign);
        const share = shareExact(amount, numbers.length);
        for (const n of numbers) bets.push(makeBet(this.name, n, share, context, sign, Date.now()));
      }
      cuts++;
    };
    // A cut joins 包 and signs before it with what follows, never the digits of an amount before
    // it with digits after it (「包猪各200包狗448米46」 holds no bet of 20046).
    const joinsDigits = (index: number, match: RegExpExecArray, withEachMark: boolean): boolean => {
      const start = match.index + 1 + match[1].length + (withEachMark ? 1 : 0);
      const end = start + match[2].length;
      return cutsAt[index].some((at) => at > start && at < end);
    };
    const cut = (index: number, token: string, match: RegExpExecArray): string => {
      const end = match.index + match[0].length;
      cutsAt[index] = afterCut(cutsAt[index], match.index, end);
      return token.slice(0, match.index) + token.slice(end);
    };

    const withoutEach = (index: number): void => {
      let token = parts[index];
      for (let from = 0; ; ) {
        formA.lastIndex = from;
        const match = formA.exec(token);
        if (!match) return;
        if (joinsDigits(index, match, false)) {
          from = match.index + 1;
          continue;
        }
        take(match);
        parts[index] = token = cut(index, token, match);
        from = crossingStart(token, match.index, false);
      }
    };
    const withEach = (index: number): void => {
      let token = parts[index];
      for (let from = 0; ; ) {
        formB.lastIndex = from;
        const match = formB.exec(token);
        if (!match) return;
        if (joinsDigits(index, match, true)) {
          from = match.index + 1;
          continue;
        }
        take(match);
        parts[index] = token = cut(index, token, match);
        let at = match.index;
        // A bet without 各 formed by the cut comes before the next bet with 各.
        for (let s = crossingStart(token, at, false); s !== at; s = crossingStart(token, at, false)) {
          atA.lastIndex = s;
          const joined = atA.exec(token);
          if (!joined || joinsDigits(index, joined, false)) break;
          take(joined);
          parts[index] = token = cut(index, token, joined);
          at = s;
        }
        from = crossingStart(token, at, true);
      }
    };

    try {
      for (let i = 0; i < parts.length; i++) withoutEach(i);
      for (let i = 0; i < parts.length; i++) withEach(i);
    } catch (error) {
      if (!(error instanceof StopParse)) errors.push({ field: 'parsing', message: t.packageZodiacFailed + causeText(error) });
    }
    const remainingInput = cuts > 0 ? reassemble(text, pieces, parts, cutsAt).trim() : text;
    return { bets, errors, remainingInput, isComplete: bets.length > 0 };
  }

  /** Compiled anew on each use. */
  getPatterns(): RegExp[] {
    return [new RegExp(APPLY_A, 'g'), new RegExp(APPLY_B, 'g')];
  }
}
