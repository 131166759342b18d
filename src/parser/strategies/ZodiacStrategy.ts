import type { ParsedBet, ValidationError } from '../../types';
import { findZodiacMatches, ZODIAC_PATTERN_SOURCE, type TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import type { StrategyResult } from '../types';
import { besideSigns, signOf, signsIn } from '../zodiac';
import { BaseStrategy, causeText } from './BaseStrategy';
import { cutSpans, makeBet, shareExact, amountProblem } from './betMaking';


/** 「生肖龙各50」, 「龙100」, 「龙、马各50」: the amount per sign, divided over its numbers. */
export class ZodiacStrategy extends BaseStrategy {
  readonly name = 'zodiac';
  readonly priority = 100;
  readonly description = t.zodiacDescription;
  override readonly examples = ['生肖龙各50', '生肖虎100米', '龙各30'];
  readonly zodiacMap: Readonly<Record<string, number>> = {
    鼠: 6, 牛: 5, 虎: 4, 兔: 3, 龙: 2, 蛇: 1, 马: 12, 羊: 11, 猴: 10, 鸡: 9, 狗: 8, 猪: 7,
  };
  private readonly pattern = new RegExp(ZODIAC_PATTERN_SOURCE, 'g');

  canHandle(text: string, _context: ParseContext): boolean {
    return !text.trim().startsWith('包') && findZodiacMatches(text, true).length > 0;
  }

  getZodiacNumbers(first: number): number[] {
    const numbers: number[] = [];
    for (let n = first; n <= 49; n += 12) numbers.push(n);
    return numbers;
  }

  /** The signs of a match, its amount, and what its list took in that is not a sign. */
  private signsOf(match: TextMatch): { signs: string[]; amountText: string; unread: string } {
    const g = match.groups;
    if (g[1] !== undefined) return { signs: [signOf(g[1])!], amountText: g[2]!, unread: '' };
    if (g[3] !== undefined) return { signs: [signOf(g[3])!], amountText: g[4]!, unread: '' };
    const written = g[5]!;
    const pieces = written.split(/[、，,\s]+/).filter((piece) => piece.trim() !== '');
    if (pieces.length <= 1) {
      // Signs of either script, as the table writes them (「龍」 is 龙).
      return { signs: signsIn(written), amountText: g[6]!, unread: besideSigns(written) };
    }
    const signs: string[] = [];
    const unread: string[] = [];
    for (const piece of pieces) {
      const sign = signOf(piece);
      if (sign === null) unread.push(piece);
      else signs.push(sign);
    }
    return { signs, amountText: g[6]!, unread: unread.join(' ') };
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    const bets: ParsedBet[] = [];
    const errors: ValidationError[] = [];
    const consumed: TextMatch[] = [];
    const unread: string[] = [];
    for (const match of findZodiacMatches(text)) {
      try {
        const { signs, amountText, unread: beside } = this.signsOf(match);
        const amount = parseFloat(amountText);
        const problem = amountProblem(amountText, amount);
        if (problem) {
          errors.push(problem);
          continue;
        }
        for (const sign of signs) {
          const numbers = this.getZodiacNumbers(this.zodiacMap[sign]);
          const share = shareExact(amount, numbers.length);
          for (const n of numbers) bets.push(makeBet(this.name, n, share, context, sign));
        }
        consumed.push(match);
        if (beside.trim() !== '') unread.push(beside);
      } catch (error) {
        errors.push({ field: 'parsing', message: t.zodiacFailed + causeText(error) });
      }
    }
    return { bets, errors, remainingInput: cutSpans(text, consumed), isComplete: consumed.length > 0, unread };
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }
}
