import type { ParsedBet, ValidationError } from '../../types';
import { findYixiaoMatches, YIXIAO_PATTERN_SOURCE, type TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import type { StrategyResult } from '../types';
import { besideSigns, signNumbers, signsIn } from '../zodiac';
import { BaseStrategy, causeText } from './BaseStrategy';
import { cutSpans, makeBet, shareHalfUp, amountProblem } from './betMaking';

const EACH_FIRST = /^\s*各/;
const isDigitCode = (code: number) => code >= 48 && code <= 57;

/**
 * What the prefix took in beside the signs of its bet: all the text before them that is no sign;
 * and signs before a 各 that more signs follow, a list of its own whose amount is missing
 * (「猴鼠各 虎20一肖」), written whole.
 */
function besideTheSigns(prefix: string): string {
  for (let i = prefix.lastIndexOf('各'); i >= 0; i = prefix.lastIndexOf('各', i - 1)) {
    if (signsIn(prefix.slice(i + 1)).length > 0) return prefix.slice(0, i + 1) + besideSigns(prefix.slice(i + 1));
    if (i === 0) break;
  }
  return besideSigns(prefix);
}

/** 「猪蛇兔20一肖」: the amount per sign named before it, divided over the sign's numbers. */
export class YixiaoStrategy extends BaseStrategy {
  readonly name = 'yixiao';
  readonly priority = 120;
  readonly description = t.yixiaoDescription;
  override readonly examples = ['猪蛇兔20一肖', '龙虎马30一肖'];
  private readonly pattern = new RegExp(YIXIAO_PATTERN_SOURCE, 'g');

  canHandle(text: string, _context: ParseContext): boolean {
    return text.includes('一肖') && findYixiaoMatches(text, true).length > 0;
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    const bets: ParsedBet[] = [];
    const errors: ValidationError[] = [];
    const consumed: TextMatch[] = [];
    const unread: string[] = [];
    for (const match of findYixiaoMatches(text)) {
      try {
        const prefix = match.groups[1]!;
        const amountText = match.groups[2]!;
        const amount = parseFloat(amountText);
        const problem = amountProblem(amountText, amount);
        if (problem) {
          errors.push(problem);
          continue;
        }
        const signs = signsIn(prefix);
        if (signs.length === 0) {
          errors.push({ field: 'zodiac', message: t.noValidZodiac(prefix) });
          continue;
        }
        for (const sign of signs) {
          const numbers = signNumbers(sign);
          const share = shareHalfUp(amount, numbers.length);
          for (const n of numbers) bets.push(makeBet(this.name, n, share, context, sign));
        }
        consumed.push(match);
        // A 各 right after the digits before it is that list's (「35/03各🙏鸡20一肖」): no sign's text.
        const beside = EACH_FIRST.test(prefix) && isDigitCode(text.charCodeAt(match.index - 1)) ? prefix : besideTheSigns(prefix);
        if (beside.trim() !== '') unread.push(beside);
      } catch (error) {
        errors.push({ field: 'parsing', message: t.yixiaoFailed + causeText(error) });
      }
    }
    return { bets, errors, remainingInput: cutSpans(text, consumed), isComplete: consumed.length > 0, unread };
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }
}
