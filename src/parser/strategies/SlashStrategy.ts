import { parserText as t } from '../../strings/parser';
import type { ParseContext } from '../ParseContext';
import { RegexUtils } from '../RegexUtils';
import type { StrategyResult } from '../types';
import { BaseStrategy } from './BaseStrategy';
import { isValidNumber } from './betMaking';
import { readSingleNumbers } from './singleNumber';

/** 「43/200」: one or two digits, "/", the amount. */
export class SlashStrategy extends BaseStrategy {
  readonly name = 'slash';
  readonly priority = 70;
  readonly description = t.slashDescription;
  override readonly examples = ['1/100', '25/50', '49/200'];
  private readonly pattern = /(\d{1,2})\/(\d+(?:\.\d+)?)/g;

  canHandle(text: string, _context: ParseContext): boolean {
    return !text.includes('各') && RegexUtils.test(this.pattern, text);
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
