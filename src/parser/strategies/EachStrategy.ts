import { findEachMatches, hasMacauListBeforeEach, type TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { PatternBuilder } from '../PatternBuilder';
import type { ListFormat } from './numberList';
import { NumberListStrategy } from './NumberListStrategy';

const FORMAT: ListFormat = { type: 'each', separators: /[.,，、\s\-/]+/, failurePrefix: t.eachFailed };

/** 「1,2,3各100」: numbers joined by . , ， - / and one amount for each. */
export class EachStrategy extends NumberListStrategy {
  readonly name = 'each';
  readonly priority = 30;
  readonly description = t.eachDescription;
  override readonly examples = ['1,2,3各100', '5.10.15各50米', '20,25各200'];
  protected readonly format = FORMAT;
  protected readonly pattern = PatternBuilder.createEachPattern();

  canHandle(text: string, _context: ParseContext): boolean {
    // Numbers with only spaces between them directly before 各 are a macau list.
    return text.includes('各') && !text.includes('、') && !hasMacauListBeforeEach(text)
      && findEachMatches(text, true).length > 0;
  }

  protected findMatches(text: string, firstOnly = false): TextMatch[] {
    return findEachMatches(text, firstOnly);
  }
}
