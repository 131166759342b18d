import { findEachMatches, hasMacauListBeforeEach } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { PatternBuilder } from '../PatternBuilder';
import type { StrategyResult } from '../types';
import { BaseStrategy } from './BaseStrategy';
import { isValidNumber } from './betMaking';
import { readNumberLists, splitNumbers, type ListFormat } from './numberList';

const FORMAT: ListFormat = { type: 'each', separators: /[.,，、\s\-/]+/, failurePrefix: t.eachFailed };

/** 「1,2,3各100」: numbers joined by . , ， - / and one amount for each. */
export class EachStrategy extends BaseStrategy {
  readonly name = 'each';
  readonly priority = 30;
  readonly description = t.eachDescription;
  override readonly examples = ['1,2,3各100', '5.10.15各50米', '20,25各200'];
  private readonly pattern = PatternBuilder.createEachPattern();

  canHandle(text: string, _context: ParseContext): boolean {
    // Numbers with only spaces between them directly before 各 are a macau list.
    return text.includes('各') && !text.includes('、') && !hasMacauListBeforeEach(text)
      && findEachMatches(text, true).length > 0;
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    return readNumberLists(text, findEachMatches(text), FORMAT, context);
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
