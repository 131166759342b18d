import { findHongkongMatches } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { PatternBuilder } from '../PatternBuilder';
import type { StrategyResult } from '../types';
import { BaseStrategy } from './BaseStrategy';
import { isValidNumber } from './betMaking';
import { readNumberLists, splitNumbers, type ListFormat } from './numberList';

const FORMAT: ListFormat = { type: 'hongkong', separators: /[、\s]+/, failurePrefix: t.hongkongFailed };

/** 「14、15、38各2米」: numbers joined by 、, then 各 and the amount with nothing between. */
export class HongkongStrategy extends BaseStrategy {
  readonly name = 'hongkong';
  readonly priority = 50;
  readonly description = t.hongkongDescription;
  override readonly examples = ['1、2、3各100米', '5、10、15各50米', '20、25各200米'];
  private readonly pattern = PatternBuilder.createHongkongPattern();

  canHandle(text: string, _context: ParseContext): boolean {
    return text.includes('各') && text.includes('、') && findHongkongMatches(text, true).length > 0;
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    return readNumberLists(text, findHongkongMatches(text), FORMAT, context);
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
