// The match handling shared by the number-list formats each, hongkong and macau.
import type { ParsedBet, ValidationError } from '../../types';
import type { TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import type { StrategyResult } from '../types';
import { causeText } from './BaseStrategy';
import { cutSpans, isValidNumber, makeBet, isUsableAmount } from './betMaking';

export interface ListFormat {
  type: string;
  separators: RegExp;
  failurePrefix: string;
  /** Matches a format passes over without a word (macau lists need a space). */
  skip?: (list: string) => boolean;
}

export function splitNumbers(list: string, separators: RegExp): number[] {
  return list.split(separators).filter((piece) => piece !== '').map((piece) => parseInt(piece, 10));
}

export function readNumberLists(text: string, matches: TextMatch[], format: ListFormat, context: ParseContext): StrategyResult {
  const bets: ParsedBet[] = [];
  const errors: ValidationError[] = [];
  const consumed: TextMatch[] = [];
  for (const match of matches) {
    try {
      const list = match.groups[1]!;
      const amountText = match.groups[2]!;
      if (format.skip?.(list)) continue;
      const amount = parseFloat(amountText);
      if (!isUsableAmount(amount)) {
        errors.push({ field: 'amount', message: t.invalidAmount(amountText) });
        continue;
      }
      const numbers = splitNumbers(list, format.separators);
      if (numbers.length === 0) {
        errors.push({ field: 'numbers', message: t.noNumbersIn(list) });
        continue;
      }
      let made = 0;
      for (const n of numbers) {
        if (isValidNumber(n)) {
          bets.push(makeBet(format.type, n, amount, context));
          made++;
        } else {
          errors.push({ field: 'number', message: t.invalidNumber(n) });
        }
      }
      if (made > 0) consumed.push(match);
    } catch (error) {
      errors.push({ field: 'parsing', message: format.failurePrefix + causeText(error) });
    }
  }
  return { bets, errors, remainingInput: cutSpans(text, consumed), isComplete: consumed.length > 0 };
}
