import { findHongkongMatches, type TextMatch } from '../matchers';
import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { PatternBuilder } from '../PatternBuilder';
import type { ListFormat } from './numberList';
import { NumberListStrategy } from './NumberListStrategy';

const FORMAT: ListFormat = { type: 'hongkong', separators: /[、\s]+/, failurePrefix: t.hongkongFailed };

/** 「14、15、38各2米」: numbers joined by 、, then 各 and the amount with nothing between. */
export class HongkongStrategy extends NumberListStrategy {
  readonly name = 'hongkong';
  readonly priority = 50;
  readonly description = t.hongkongDescription;
  override readonly examples = ['1、2、3各100米', '5、10、15各50米', '20、25各200米'];
  protected readonly format = FORMAT;
  protected readonly pattern = PatternBuilder.createHongkongPattern();

  canHandle(text: string, _context: ParseContext): boolean {
    return text.includes('各') && text.includes('、') && findHongkongMatches(text, true).length > 0;
  }

  protected findMatches(text: string, firstOnly = false): TextMatch[] {
    return findHongkongMatches(text, firstOnly);
  }
}
