import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { holdsEachAmount, INSIDE_AMOUNT, WHOLE_AMOUNT } from '../amounts';
import { RegexUtils } from '../RegexUtils';
import type { StrategyResult } from '../types';
import { BaseStrategy } from './BaseStrategy';
import { isValidNumber } from './betMaking';
import { readSingleNumbers } from './singleNumber';

// The number never begins inside the amount of a bet before it (「龙10/20」 holds no bet on 10),
// and an amount with a magnitude after it is not read (「43/1万」 is not 43 × 1). The look-ahead
// comes first so that the look-behinds only walk back from the few places a bet can start.
const SLASH_PATTERN_SOURCE = `(?=\\d{1,2}\\/\\d)(?!${INSIDE_AMOUNT})(\\d{1,2})\\/${WHOLE_AMOUNT}`;

/** 「43/200」: one or two digits, "/", the amount. */
export class SlashStrategy extends BaseStrategy {
  readonly name = 'slash';
  readonly priority = 70;
  readonly description = t.slashDescription;
  override readonly examples = ['1/100', '25/50', '49/200'];
  private readonly pattern = new RegExp(SLASH_PATTERN_SOURCE, 'g');

  canHandle(text: string, _context: ParseContext): boolean {
    return !holdsEachAmount(text) && RegexUtils.test(this.pattern, text);
  }

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    return readSingleNumbers(text, this.pattern, this.name, t.slashFailed, context);
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }

  isValidNumber(n: number): boolean {
    return isValidNumber(n);
  }
}
