import { findMacauMatches, hasMacauShape, type TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { PatternBuilder } from '../PatternBuilder';
import type { ListFormat } from './numberList';
import { NumberListStrategy } from './NumberListStrategy';

const FORMAT: ListFormat = {
  type: 'macau',
  separators: /\s+/,
  failurePrefix: t.macauFailed,
  // Only a real space makes a macau list; tabs or line breaks alone do not.
  skip: (list) => !list.includes(' '),
};

/** 「1 2 3各100米」: numbers separated by spaces, then 各 and the amount. */
export class MacauStrategy extends NumberListStrategy {
  readonly name = 'macau';
  readonly priority = 40;
  readonly description = t.macauDescription;
  override readonly examples = ['1 2 3各100米', '5 10 15各50米', '20 25各200米'];
  protected readonly format = FORMAT;
  protected readonly pattern = PatternBuilder.createMacauPattern();

  canHandle(text: string, _context: ParseContext): boolean {
    return hasMacauShape(text) && findMacauMatches(text, true).length > 0;
  }

  protected findMatches(text: string, firstOnly = false): TextMatch[] {
    return findMacauMatches(text, firstOnly);
  }
}
