import type { ParsedBet, ValidationError } from '../../types';
import { findPackageEachMatches, PACKAGE_EACH_PATTERN_SOURCE, type TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import type { StrategyResult } from '../types';
import { signNumbers, signsIn } from '../zodiac';
import { BaseStrategy, causeText } from './BaseStrategy';
import { cutSpans, makeBet, amountProblem } from './betMaking';

/** 「包牛羊龙狗各号10米」: every number of every sign named receives the whole amount. */
export class PackageZodiacEachStrategy extends BaseStrategy {
  readonly name = 'package-zodiac-each';
  readonly priority = 115;
  readonly description = t.packageZodiacEachDescription;
  override readonly examples = ['包牛羊龙狗各号10米', '包马各号50元', '牛羊龙狗各号10米', '马各号50元'];
  private readonly pattern = new RegExp(PACKAGE_EACH_PATTERN_SOURCE, 'g');

  canHandle(text: string, _context: ParseContext): boolean {
    return text.includes('各号') && findPackageEachMatches(text, true).length > 0;
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    const bets: ParsedBet[] = [];
    const errors: ValidationError[] = [];
    const consumed: TextMatch[] = [];
    for (const match of findPackageEachMatches(text)) {
      try {
        const amountText = match.groups[2]!;
        const amount = parseFloat(amountText);
        const problem = amountProblem(amountText, amount);
        if (problem) {
          errors.push(problem);
          continue;
        }
        for (const sign of signsIn(match.groups[1]!)) {
          for (const n of signNumbers(sign)) bets.push(makeBet(this.name, n, amount, context, sign));
        }
        consumed.push(match);
      } catch (error) {
        errors.push({ field: 'parsing', message: t.packageZodiacEachFailed + causeText(error) });
      }
    }
    return { bets, errors, remainingInput: cutSpans(text, consumed), isComplete: bets.length > 0 };
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }
}
