// What the three list formats (each, hongkong, macau) share: a list of numbers, one amount for
// each, read through the format's own matcher and separators.
import type { TextMatch } from '../matchers';
import type { ParseContext } from '../ParseContext';
import type { StrategyResult } from '../types';
import { BaseStrategy } from './BaseStrategy';
import { isValidNumber } from './betMaking';
import { readNumberLists, splitNumbers, type ListFormat } from './numberList';

export abstract class NumberListStrategy extends BaseStrategy {
  protected abstract readonly format: ListFormat;
  protected abstract readonly pattern: RegExp;
  protected abstract findMatches(text: string, firstOnly?: boolean): TextMatch[];

  protected parseInternal(text: string, context: ParseContext): StrategyResult {
    return readNumberLists(text, this.findMatches(text), this.format, context);
  }

  getPatterns(): RegExp[] {
    return [this.pattern];
  }

  isValidNumber(n: number): boolean {
    return isValidNumber(n);
  }

  extractNumbers(list: string): number[] {
    return splitNumbers(list, this.format.separators);
  }
}
