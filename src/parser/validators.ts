// Stateless validators: each answers a list of problems, empty when the value is acceptable.
import type { ValidationError } from '../types';
import { parserText as t } from '../strings/parser';

type Errors = ValidationError[];

/** The largest amount one bet may have. */
export const MAX_BET_AMOUNT = 1_000_000;

const err = (field: string, message: string): Errors => [{ field, message }];
const isInteger = (value: number): boolean => Number.isFinite(value) && Math.trunc(value) === value;

export interface NumberRangeOptions {
  min: number;
  max: number;
  fieldName: string;
  allowDecimals?: boolean;
}

// Market labels and totals that carry no bet.
const MARKET_LABELS = [/澳门特[：:]/g, /澳特码[：:，,]/g, /新澳\s*/g, /，?总共\d+/g];
const GROUP_CHAR = /[0-9.,，、\s\-/]/;
const GROUP_TAIL = /(?:数)?\s*(\d+(?:\.\d+)?)[米元¥]?/y;
const SEPARATORS_ONLY = /^[.,，、\-#\s]+$/;
// Starting only where a digit run starts finds the same ranges without retrying every digit.
const RANGE = /(?<!\d)(\d+)\.{2,}(\d+)/g;

function extractNumbers(text: string): number[] {
  const expanded = text.replace(RANGE, (whole, a: string, b: string) => {
    const from = parseInt(a, 10);
    const to = parseInt(b, 10);
    if (!(from < to)) return whole;
    // Only 1..49 can ever count, so the expansion is clipped to it.
    const list: number[] = [];
    for (let n = Math.max(from, 1); n <= Math.min(to, 49); n++) list.push(n);
    return `,${list.join(',')},`;
  });
  const seen = new Set<number>();
  for (const run of expanded.match(/\d+/g) ?? []) {
    const n = parseInt(run, 10);
    if (n >= 1 && n <= 49) seen.add(n);
  }
  return [...seen];
}

/**
 * The matches of `([0-9.,，、\s\-\/]+)\s*各(?:数)?\s*(\d+(?:\.\d+)?)[米元¥]?`, as [numbers, amount].
 * Found from each 各 backwards instead of by the pattern itself, whose search is quadratic
 * on a long run of digits and separators without 各. The greedy run takes the white space
 * before 各, so the inner \s* is always empty.
 */
function findEachGroups(text: string): Array<[string, string]> {
  const groups: Array<[string, string]> = [];
  let from = 0;
  for (let k = text.indexOf('各', from); k !== -1; k = text.indexOf('各', Math.max(k + 1, from))) {
    let start = k;
    while (start > from && GROUP_CHAR.test(text[start - 1])) start--;
    if (start === k) continue;
    GROUP_TAIL.lastIndex = k + 1;
    const tail = GROUP_TAIL.exec(text);
    if (!tail) continue;
    groups.push([text.slice(start, k), tail[1]]);
    from = GROUP_TAIL.lastIndex;
  }
  return groups;
}

function validateBetFormat(text: string): Errors {
  if (text.trim() === '') return [];
  let cleaned = text;
  for (const label of MARKET_LABELS) cleaned = cleaned.replace(label, '');
  const errors: Errors = [];
  const groups = findEachGroups(cleaned);
  if (groups.length > 0) {
    for (const [numbers, amount] of groups) {
      if (parseFloat(amount) === 0) errors.push({ field: 'amount', message: t.amountMustBePositive(0) });
      const numberText = numbers.trim();
      if (extractNumbers(numberText).length === 0) {
        errors.push({ field: 'format', message: t.unreadableNumbers(numberText) });
      }
    }
    return errors;
  }
  for (const raw of cleaned.split(/[,，\s]+/)) {
    const piece = raw.trim();
    if (piece === '' || SEPARATORS_ONLY.test(piece)) continue;
    // Of the accepted shapes every one contains an ASCII digit and the last is just digits,
    // so a piece passes exactly when it holds a digit.
    if (!/\d/.test(piece)) errors.push({ field: 'format', message: t.unsupportedFormat(piece) });
  }
  return errors;
}

function leadingNumber(text: string): string | null {
  const match = /^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)/.exec(text);
  return match ? match[1] : null;
}

export const BetValidator = {
  validateNumberRange(value: number, options: NumberRangeOptions): Errors {
    const { min, max, fieldName, allowDecimals = true } = options;
    if (Number.isNaN(value)) return err(fieldName, t.mustBeNumber(fieldName));
    const errors: Errors = [];
    if (!allowDecimals && !isInteger(value)) errors.push({ field: fieldName, message: t.mustBeInteger(fieldName) });
    if (value < min || value > max) errors.push({ field: fieldName, message: t.mustBeBetween(fieldName, min, max) });
    return errors;
  },

  validateBetNumber(value: number): Errors {
    if (Number.isNaN(value)) return err('betNumber', t.betNumberNotNumber);
    if (!isInteger(value)) return err('betNumber', t.betNumberNotInteger);
    if (value < 1 || value > 49) return err('betNumber', t.numberOutOfRange);
    return [];
  },

  validateDrawnNumber(value: number): Errors {
    if (Number.isNaN(value)) return err('drawnNumber', t.drawnNumberNotNumber);
    if (!isInteger(value)) return err('drawnNumber', t.drawnNumberNotInteger);
    if (value < 1 || value > 49) return err('drawnNumber', t.numberOutOfRange);
    return [];
  },

  validateOdds(value: number): Errors {
    if (Number.isNaN(value)) return err('odds', t.oddsNotNumber);
    if (value <= 0) return err('odds', t.oddsNotPositive);
    if (value > 1000) return err('odds', t.oddsTooHigh);
    return [];
  },

  validateAmount(value: number): Errors {
    if (Number.isNaN(value)) return err('amount', t.amountNotNumber);
    if (value < 0) return err('amount', t.amountNegative);
    if (value > MAX_BET_AMOUNT) return err('amount', t.amountTooHigh);
    return [];
  },

  validateRequired(text: string | null | undefined, field: string): Errors {
    return text == null || text.trim() === '' ? err(field, t.required(field)) : [];
  },

  validateStringLength(text: string, field: string, min = 0, max = Infinity): Errors {
    const errors: Errors = [];
    if (text.length < min) errors.push({ field, message: t.tooShort(field, min) });
    if (text.length > max) errors.push({ field, message: t.tooLong(field, max) });
    return errors;
  },

  extractNumbers,
  validateBetFormat,

  safeParseNumber(text: string, fallback = 0): number {
    const lead = leadingNumber(text);
    return lead === null ? fallback : Number(lead);
  },

  safeParseInt(text: string, fallback = 0): number {
    const match = /^\s*([+-]?\d+)/.exec(text);
    return match ? parseInt(match[1], 10) : fallback;
  },

  formatErrorMessage(errors: readonly ValidationError[]): string {
    if (errors.length === 0) return '';
    if (errors.length === 1) return errors[0].message;
    return errors.map((e, i) => `${i + 1}. ${e.message}`).join('\n');
  },

  hasErrors(errors: readonly ValidationError[]): boolean {
    return errors.length > 0;
  },

  getFieldErrors(errors: readonly ValidationError[], field: string): Errors {
    return errors.filter((e) => e.field === field);
  },

  mergeValidationErrors(...lists: ReadonlyArray<readonly ValidationError[]>): Errors {
    return lists.flat();
  },

  validateFields(validators: ReadonlyArray<() => Errors>): Errors {
    return validators.flatMap((validate) => validate());
  },
};

export const validateOdds = (value: number): Errors => BetValidator.validateOdds(value);
export const validateDrawnNumber = (value: number): Errors => BetValidator.validateDrawnNumber(value);
export const formatErrorMessage = (errors: readonly ValidationError[]): string =>
  BetValidator.formatErrorMessage(errors);
