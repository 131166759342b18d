import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { RegexUtils } from '../RegexUtils';
import type { StrategyResult } from '../types';
import { BaseStrategy } from './BaseStrategy';
import { isValidNumber } from './betMaking';
import { readSingleNumbers } from './singleNumber';
import { HORIZONTAL_SPACE_CLASS as H } from '../textClasses';
import { SIGN_CHARACTERS } from '../zodiac';

// The number never begins inside an amount: not right after a decimal point, nor after 各,
// 数, 号, "/" (white space between) or a sign, which an amount follows, nor after digits that
// follow one of these (「各448.5米」 and 「各 448.5米」 hold no bet on 48, 「各10.5米」 none on 10).
// A plain longer digit run gives its last two digits, as slash does (「123.50米」 is 23 × 50
// and leaves 「1」). The look-ahead comes first so that the look-behind only walks back from
// the few places a bet can start.
const DOT_PATTERN_SOURCE =
  `(?=\\d{1,2}\\.\\d)(?<![.各数号/${SIGN_CHARACTERS}]\\d*|[各数号/][${H}]+\\d*)(\\d{1,2})\\.(\\d+(?:\\.\\d+)?)米`;

/** 「10.1500米」: one or two digits, ".", the amount and 米 directly after it. */
export class DotStrategy extends BaseStrategy {
  readonly name = 'dot';
  readonly priority = 60;
  readonly description = t.dotDescription;
  override readonly examples = ['1.100米', '25.50米', '49.200米'];
  private readonly pattern = new RegExp(DOT_PATTERN_SOURCE, 'g');

  canHandle(text: string, _context: ParseContext): boolean {
    return RegexUtils.test(this.pattern, text);
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    return readSingleNumbers(text, this.pattern, this.name, t.dotFailed, context);
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }

  isValidNumber(n: number): boolean {
    return isValidNumber(n);
  }
}
