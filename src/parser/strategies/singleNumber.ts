// The match handling shared by the one-number formats slash and dot.
import type { ParsedBet, ValidationError } from '../../types';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { RegexUtils } from '../RegexUtils';
import type { StrategyResult } from '../types';
import { causeText } from './BaseStrategy';
import { cutSpans, isValidNumber, makeBet, type Span, amountProblem } from './betMaking';

/** Group 1 the number, group 2 the amount; at most one error per match, the number's first. */
export function readSingleNumbers(
  text: string, pattern: RegExp, type: string, failurePrefix: string, context: ParseContext,
): StrategyResult {
  const bets: ParsedBet[] = [];
  const errors: ValidationError[] = [];
  const consumed: Span[] = [];
  for (const match of RegexUtils.execAll(pattern, text)) {
    try {
      const number = parseInt(match[1], 10);
      if (!isValidNumber(number)) {
        errors.push({ field: 'number', message: t.invalidNumber(number) });
        continue;
      }
      const amount = parseFloat(match[2]);
      const problem = amountProblem(match[2], amount);
      if (problem) {
        errors.push(problem);
        continue;
      }
      bets.push(makeBet(type, number, amount, context));
      consumed.push({ index: match.index, end: match.index + match[0].length });
    } catch (error) {
      errors.push({ field: 'parsing', message: failurePrefix + causeText(error) });
    }
  }
  return { bets, errors, remainingInput: cutSpans(text, consumed), isComplete: consumed.length > 0 };
}
