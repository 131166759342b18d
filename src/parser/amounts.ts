// Where an amount stands in a bet text, and what may follow one: the two rules every format
// shares so that an amount is never read as a number and never read without its magnitude.
import { isDigit, isHorizontalSpace, isSignCode, HORIZONTAL_SPACE_CLASS as H, SIGN_CLASS } from './textClasses';

/** Characters that multiply the amount they follow (「1千」 is a thousand, 「2万」 twenty thousand). */
export const MAGNITUDES = '千万百仟萬kKwW';
const MAGNITUDE_CODES = new Set(Array.from(MAGNITUDES, (c) => c.charCodeAt(0)));

export function isMagnitudeCode(code: number): boolean {
  return MAGNITUDE_CODES.has(code);
}

/**
 * Group: an amount, `\d+(?:\.\d+)?`, that is read whole or not at all. Directly followed by a
 * magnitude it is no amount this parser reads (「1千」 is not 1), and no shorter reading of its
 * digits may stand in for it (「12千」 is not 1, 「1.5千」 not 1).
 */
export const WHOLE_AMOUNT = `(\\d+(?:\\.\\d+|(?!\\.\\d)))(?![\\d${MAGNITUDES}])`;

const C_DOT = 46;
const LEADS_WITH_SPACE = new Set(Array.from('各数号/', (c) => c.charCodeAt(0)));

// An amount stands after 各, 数, 号 or "/", white space between (「各 20.5」), or directly after a
// sign (「龙10.5」).
const LEAD = `(?:[各数号/][${H}]*|${SIGN_CLASS})`;

/**
 * Holds at a place inside such an amount: its white space, digits or decimals. No number or
 * list of a bet may begin there, or the amount of one bet would become the number of another.
 */
export const INSIDE_AMOUNT =
  `(?:(?<=[各数号/][${H}]*)[${H}]*\\d|(?<=${LEAD}(?:\\d+\\.)?\\d*)\\d|(?<=${LEAD}\\d+)\\.\\d)`;

/** End of `\d+(?:\.\d+)?` at i, or -1. */
export function amountEnd(text: string, i: number): number {
  if (!isDigit(text.charCodeAt(i))) return -1;
  while (isDigit(text.charCodeAt(i))) i++;
  if (text.charCodeAt(i) === C_DOT && isDigit(text.charCodeAt(i + 1))) {
    i += 1;
    while (isDigit(text.charCodeAt(i))) i++;
  }
  return i;
}

/** End of the amount at i as WHOLE_AMOUNT reads it, or -1 (none, or a magnitude after it). */
export function wholeAmountEnd(text: string, i: number): number {
  const end = amountEnd(text, i);
  return end >= 0 && isMagnitudeCode(text.charCodeAt(end)) ? -1 : end;
}

function isAmountChar(code: number): boolean {
  return isDigit(code) || code === C_DOT || isHorizontalSpace(code);
}

/**
 * Where INSIDE_AMOUNT holds at i: the end of the amount that covers i, or -1. Only white
 * space, digits and full stops stand between an amount's lead and any place inside it.
 */
export function endOfAmountAround(text: string, i: number): number {
  if (!isAmountChar(text.charCodeAt(i))) return -1;
  let lead = i - 1;
  while (lead >= 0 && isAmountChar(text.charCodeAt(lead))) lead--;
  if (lead < 0) return -1;
  const code = text.charCodeAt(lead);
  let start = lead + 1;
  if (LEADS_WITH_SPACE.has(code)) {
    while (isHorizontalSpace(text.charCodeAt(start))) start++;
  } else if (!isSignCode(code)) {
    return -1;
  }
  const end = amountEnd(text, start);
  return end > i ? end : -1;
}

/** i, or where the amount that covers i ends. */
export function outsideAmount(text: string, i: number): number {
  const end = endOfAmountAround(text, i);
  return end < 0 ? i : end;
}
