// The match handling shared by the number-list formats each, hongkong and macau.
import type { ParsedBet, ValidationError } from '../../types';
import type { TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import type { StrategyResult } from '../types';
import { causeText } from './BaseStrategy';
import { isDigit } from '../textClasses';
import { cutSpans, isValidNumber, makeBet, amountProblem } from './betMaking';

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

// Beyond this many digits a number read digit by digit may round otherwise than parseInt.
const EXACT_DIGITS = 15;

/**
 * The numbers of a matched list. A list holds only digits and its format's separators, so
 * splitting it at the separators leaves its runs of digits: read here without a search.
 */
function listNumbers(list: string): number[] {
  const numbers: number[] = [];
  for (let i = 0; i < list.length; ) {
    if (!isDigit(list.charCodeAt(i))) {
      i++;
      continue;
    }
    let end = i;
    let n = 0;
    for (; isDigit(list.charCodeAt(end)); end++) n = n * 10 + list.charCodeAt(end) - 48;
    numbers.push(end - i > EXACT_DIGITS ? parseInt(list.slice(i, end), 10) : n);
    i = end;
  }
  return numbers;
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
      const problem = amountProblem(amountText, amount);
      if (problem) {
        errors.push(problem);
        continue;
      }
      const numbers = listNumbers(list);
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
