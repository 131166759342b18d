// Where an amount stands in a bet text, and what may follow one: the two rules every format
// shares so that an amount is never read as a number and never read without its notation.
import { isDigit, isHorizontalSpace, isSignCode, HORIZONTAL_SPACE_CLASS as H, SIGN_CLASS } from './textClasses';

/** Characters that multiply the amount they follow (「1千」 is a thousand, 「5十」 fifty). */
const MAGNITUDES = '十拾百佰千仟万萬亿億kKwW';
/** Characters that make the amount before them a fraction of a yuan (「5毛」 is 0.5). */
const FRACTION_UNITS = '毛角';
/** Every mark that makes the digits before it something else than the bare amount they spell. */
export const NOTATION_MARKS = MAGNITUDES + FRACTION_UNITS;
const NOTATION_CODES = new Set(Array.from(NOTATION_MARKS, (c) => c.charCodeAt(0)));

export function isNotationCode(code: number): boolean {
  return NOTATION_CODES.has(code);
}

/**
 * Group: an amount, `\d+(?:\.\d+)?`, that is read whole or not at all. Directly followed by a
 * notation mark it is no amount this parser reads (「1千」 is not 1), and no shorter reading of
 * its digits may stand in for it (「12千」 is not 1, 「1.5千」 not 1).
 */
export const WHOLE_AMOUNT = `(\\d+(?:\\.\\d+|(?!\\.\\d)))(?![\\d${NOTATION_MARKS}])`;

const C_DOT = 46;
const LEADS_WITH_SPACE = new Set(Array.from('各数号/', (c) => c.charCodeAt(0)));

// An amount stands after 各, 数, 号 or "/", white space between (「各 20.5」), or directly after a
// sign (「龙10.5」).
export const AMOUNT_LEAD = `(?:[各数号/][${H}]*|${SIGN_CLASS})`;

/**
 * Holds at a place inside such an amount: its white space, digits or decimals. No number or
 * list of a bet may begin there, or the amount of one bet would become the number of another.
 */
export const INSIDE_AMOUNT =
  `(?:(?<=[各数号/][${H}]*)[${H}]*\\d|(?<=${AMOUNT_LEAD}(?:\\d+\\.)?\\d*)\\d|(?<=${AMOUNT_LEAD}\\d+)\\.\\d)`;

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

/** End of the amount at i as WHOLE_AMOUNT reads it, or -1 (none, or a notation mark after it). */
export function wholeAmountEnd(text: string, i: number): number {
  const end = amountEnd(text, i);
  return end >= 0 && isNotationCode(text.charCodeAt(end)) ? -1 : end;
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

/** Whether digits at i stand where an amount stands (see AMOUNT_LEAD). */
export function standsInAmountPlace(text: string, i: number): boolean {
  if (i === 0) return false;
  const before = text.charCodeAt(i - 1);
  if (isSignCode(before) || LEADS_WITH_SPACE.has(before)) return true;
  let lead = i - 1;
  while (lead >= 0 && isHorizontalSpace(text.charCodeAt(lead))) lead--;
  return lead >= 0 && lead < i - 1 && LEADS_WITH_SPACE.has(text.charCodeAt(lead));
}

const C_COMMA = 44;
const UNIT_CODES = new Set(Array.from('米元块', (c) => c.charCodeAt(0)));

/**
 * End of one piece of notation at i, or -1: a notation mark; a thousands group, a comma and
 * exactly three digits (「1,000」); or a unit with digits after it (「1块5」, 「1元5角」).
 */
function notationPieceEnd(text: string, i: number): number {
  const code = text.charCodeAt(i);
  if (isNotationCode(code)) return i + 1;
  if (UNIT_CODES.has(code)) return isDigit(text.charCodeAt(i + 1)) ? i + 1 : -1;
  if (code !== C_COMMA) return -1;
  for (let k = 1; k <= 3; k++) if (!isDigit(text.charCodeAt(i + k))) return -1;
  return isDigit(text.charCodeAt(i + 4)) ? -1 : i + 4;
}

/**
 * Whether the amount that ends at `end` is written with a notation, directly or after
 * horizontal white space: then the end of the whole written amount, its later digits, marks,
 * groups and last unit included (「1千5」, 「2 万3千元」, 「1,000,000」); else -1. None of it is
 * read as a bare amount, and no number of another bet begins inside it.
 */
export function notationEnd(text: string, end: number): number {
  let at = end;
  while (isHorizontalSpace(text.charCodeAt(at))) at++;
  let next = notationPieceEnd(text, at);
  if (next < 0) return -1;
  while (next >= 0) {
    at = isDigit(text.charCodeAt(next)) ? amountEnd(text, next) : next;
    next = notationPieceEnd(text, at);
  }
  return UNIT_CODES.has(text.charCodeAt(at)) ? at + 1 : at;
}
