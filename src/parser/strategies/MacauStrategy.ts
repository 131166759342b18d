import { findMacauMatches, hasMacauShape } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { PatternBuilder } from '../PatternBuilder';
import type { StrategyResult } from '../types';
import { BaseStrategy } from './BaseStrategy';
import { isValidNumber } from './betMaking';
import { readNumberLists, splitNumbers, type ListFormat } from './numberList';

const FORMAT: ListFormat = {
  type: 'macau',
  separators: /\s+/,
  failurePrefix: t.macauFailed,
  // Only a real space makes a macau list; tabs or line breaks alone do not.
  skip: (list) => !list.includes(' '),
};

/** 「1 2 3各100米」: numbers separated by spaces, then 各 and the amount. */
export class MacauStrategy extends BaseStrategy {
  readonly name = 'macau';
  readonly priority = 40;
  readonly description = t.macauDescription;
  override readonly examples = ['1 2 3各100米', '5 10 15各50米', '20 25各200米'];
  private readonly pattern = PatternBuilder.createMacauPattern();

  canHandle(text: string, _context: ParseContext): boolean {
    return hasMacauShape(text) && findMacauMatches(text, true).length > 0;
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    return readNumberLists(text, findMacauMatches(text), FORMAT, context);
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }

  isValidNumber(n: number): boolean {
    return isValidNumber(n);
  }

  extractNumbers(list: string): number[] {
    return splitNumbers(list, FORMAT.separators);
  }
}
