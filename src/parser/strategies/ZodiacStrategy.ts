import type { ParsedBet, ValidationError } from '../../types';
import { findZodiacMatches, ZODIAC_PATTERN_SOURCE, type TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import type { StrategyResult } from '../types';
import { signOf } from '../zodiac';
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

  private signsOf(match: TextMatch): { signs: string[]; amountText: string } {
    const g = match.groups;
    if (g[1] !== undefined) return { signs: [signOf(g[1])!], amountText: g[2]! };
    if (g[3] !== undefined) return { signs: [signOf(g[3])!], amountText: g[4]! };
    const written = g[5]!;
    const pieces = written.split(/[、，,\s]+/).filter((piece) => piece.trim() !== '');
    // Signs of either script, as the table writes them (「龍」 is 龙).
    const signs = (pieces.length > 1 ? pieces : Array.from(written)).map(signOf).filter((sign) => sign !== null);
    return { signs, amountText: g[6]! };
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    const bets: ParsedBet[] = [];
    const errors: ValidationError[] = [];
    const consumed: TextMatch[] = [];
    for (const match of findZodiacMatches(text)) {
      try {
        const { signs, amountText } = this.signsOf(match);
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
      } catch (error) {
        errors.push({ field: 'parsing', message: t.zodiacFailed + causeText(error) });
      }
    }
    return { bets, errors, remainingInput: cutSpans(text, consumed), isComplete: consumed.length > 0 };
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }
}
