// Where an amount stands in a bet text, and what may follow one: the two rules every format
// shares so that an amount is never read as a number and never read without its notation.
import { fillerWordEnd } from './leftOver';
import { timeOrDateEnd } from './timesAndDates';
import {
  isAsciiLetter, isDigit, isHorizontalSpace, isIdeograph, isOtherNumeralCode, isSignCode,
  HORIZONTAL_SPACE_CLASS as H, SIGN_CLASS,
} from './textClasses';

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

// What follows the 各 of a bet rather than of a word: 数 and 号 of 「各数」 and 「各号」, and the units.
const EACH_FOLLOWERS = new Set(Array.from('数號号各米元块塊蚊个個', (c) => c.charCodeAt(0)));

/**
 * Whether a 各 of the text is the each marker of a bet of a list or of signs: unless it is the 各
 * of a word (「各位老板」, a word's character after it), it is, whatever follows it (an amount,
 * 「各 数 5」, 「各五十」, a part set apart, a unit, a symbol, punctuation, an emoji or nothing:
 * 「12/30各」, 「26/31各¥30」). Where one is, "/" may join the numbers of a list, so no slash bet is read.
 */
export function holdsEachAmount(text: string): boolean {
  for (let k = text.indexOf('各'); k !== -1; k = text.indexOf('各', k + 1)) {
    let i = k + 1;
    while (isHorizontalSpace(text.charCodeAt(i))) i++;
    const code = text.charCodeAt(i);
    if (!((isIdeograph(code) && !isOtherNumeralCode(code) && !EACH_FOLLOWERS.has(code)) || isAsciiLetter(code))) return true;
  }
  return false;
}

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
const C_FULL_WIDTH_COMMA = 0xff0c;
const C_FULL_WIDTH_STOP = 0xff0e;
const C_METER = '米'.charCodeAt(0);
/** The units an amount may end with: 米, 元, 块 and the Cantonese 蚊. */
const UNIT_CODES = new Set(Array.from('米元块蚊', (c) => c.charCodeAt(0)));
const FRACTION_UNIT_CODES = new Set(Array.from('毛角分', (c) => c.charCodeAt(0)));
// What stands between the number of a bet and the rest of it: a list goes on, or an amount follows.
const BET_JOINERS = new Set(Array.from('./、,，-各', (c) => c.charCodeAt(0)));
// What makes digits a number of a bet rather than a thousands group (「1,2各10 123/50」).
const NUMBER_JOINERS = new Set(Array.from('./、-各', (c) => c.charCodeAt(0)));
// The characters after an amount that begin a bet or end the amount: a word of a format or a unit.
const BET_WORD_CODES = new Set(Array.from('米元块蚊毛角各包生一', (c) => c.charCodeAt(0)));

/**
 * Whether the digits at i, right after a unit, plainly continue the amount before it (「1块5」,
 * 「1元5角」, 「1块50」) rather than begin the next bet (「01.02各100米03.04各50」, 「虎5米28/100」,
 * 「包牛5块08/500块」, 「20块12：24」). After 米 digits begin the next bet unless 毛, 角 or 分 follows
 * them; after a money unit they continue the amount unless they begin a time or date, or two of
 * them go on into a list or an amount, as the number of a bet does.
 */
function continuesAmount(text: string, unit: number, i: number): boolean {
  let end = i;
  while (isDigit(text.charCodeAt(end))) end++;
  const next = text.charCodeAt(end);
  if (FRACTION_UNIT_CODES.has(next)) return true;
  if (text.charCodeAt(unit) === C_METER || timeOrDateEnd(text, i) >= 0) return false;
  if (end - i !== 2) return true;
  if (BET_JOINERS.has(next)) return false;
  let after = end;
  while (isHorizontalSpace(text.charCodeAt(after))) after++;
  return !(after > end && isDigit(text.charCodeAt(after)));
}

/**
 * End of one piece of notation at i, or -1: a notation mark; a thousands group, a comma of either
 * width and exactly three digits (「1,000」, 「1，000」); a full-width decimal point and digits
 * (「1．5」); or a unit with digits (「1块5」, 「1元5角」, 「1蚊5」) or other numerals (「1块五十」)
 * after it that continue the amount.
 */
function notationPieceEnd(text: string, i: number): number {
  const code = text.charCodeAt(i);
  if (isNotationCode(code)) return i + 1;
  if (UNIT_CODES.has(code)) {
    const next = text.charCodeAt(i + 1);
    if (isDigit(next)) return continuesAmount(text, i, i + 1) ? i + 1 : -1;
    if (!isOtherNumeralCode(next) || startsYixiao(text, i + 1)) return -1;
    let end = i + 1;
    while (isOtherNumeralCode(text.charCodeAt(end)) && !startsYixiao(text, end)) end++;
    return end;
  }
  if (code === C_FULL_WIDTH_STOP) return isDigit(text.charCodeAt(i + 1)) ? i + 1 : -1;
  if (code !== C_COMMA && code !== C_FULL_WIDTH_COMMA) return -1;
  return threeDigitGroupAt(text, i + 1) ? i + 4 : -1;
}

const C_YI = '一'.charCodeAt(0);
const C_XIAO = '肖'.charCodeAt(0);

/** Whether 一肖 begins at i: the 一 is no numeral of the amount before it (「猪20元一肖」). */
function startsYixiao(text: string, i: number): boolean {
  return text.charCodeAt(i) === C_YI && text.charCodeAt(i + 1) === C_XIAO;
}

/** Exactly three digits at i, as a thousands group is written. */
function threeDigitGroupAt(text: string, i: number): boolean {
  for (let k = 0; k < 3; k++) if (!isDigit(text.charCodeAt(i + k))) return false;
  return !isDigit(text.charCodeAt(i + 3));
}

/**
 * Whether a magnitude mark at i, after white space, belongs to the amount before it (「2 千」):
 * unless it begins a word (「千万别漏了」, 「十分感谢」, 「k歌」, 「wx已转」), as it does when
 * a unit, a separator, a digit, a bet or the end of the line follows it.
 */
function spacedMarkBelongs(text: string, i: number): boolean {
  const code = text.charCodeAt(i);
  if (!isNotationCode(code)) return false;
  if (fillerWordEnd(text, i) > i) return false;
  if (!isAsciiLetter(code)) return true;
  // A letter mark (k, w) followed by a letter or the character of a word is a word (「k线」, 「w友」).
  const next = text.charCodeAt(i + 1);
  if (isAsciiLetter(next)) return false;
  return !(isIdeograph(next) && !isSignCode(next) && !BET_WORD_CODES.has(next));
}

/** The digits of a whole amount of one to three of them end at `end` (「1」 of 「1 000」). */
function groupLeadEndsAt(text: string, end: number): boolean {
  let start = end;
  while (start > 0 && isDigit(text.charCodeAt(start - 1))) start--;
  return end - start >= 1 && end - start <= 3 && text.charCodeAt(start - 1) !== 46;
}

/**
 * The next piece of notation at `at`, directly or after horizontal white space: a magnitude mark
 * that belongs to the amount, or, after one space, a thousands group (「1 000」).
 */
function pieceAfter(text: string, at: number): number {
  const direct = notationPieceEnd(text, at);
  if (direct >= 0) return direct;
  let spaced = at;
  while (isHorizontalSpace(text.charCodeAt(spaced))) spaced++;
  if (spaced === at) return -1;
  if (spacedMarkBelongs(text, spaced)) return spaced + 1;
  // A group that goes on into a list or an amount is the number of the next bet (「1,2各10 123/50」).
  return spaced === at + 1 && groupLeadEndsAt(text, at) && threeDigitGroupAt(text, spaced) && !NUMBER_JOINERS.has(text.charCodeAt(spaced + 3))
    ? spaced : -1;
}

/**
 * Whether the amount that ends at `end` is written with a notation, directly or after
 * horizontal white space: then the end of the whole written amount, its later digits, marks,
 * groups and last unit included (「1千5」, 「2 万3千元」, 「1,000,000」, 「1 000」); else -1. None
 * of it is read as a bare amount, and no number of another bet begins inside it.
 */
export function notationEnd(text: string, end: number): number {
  let at = end;
  let next = pieceAfter(text, at);
  if (next < 0) return -1;
  while (next >= 0) {
    at = isDigit(text.charCodeAt(next)) ? amountEnd(text, next) : next;
    next = pieceAfter(text, at);
  }
  return UNIT_CODES.has(text.charCodeAt(at)) ? at + 1 : at;
}

const SPOKEN_TENTHS = '一二三四五六七八九';
const C_HALF = '半'.charCodeAt(0);
const TENTH_UNIT_CODES = new Set(Array.from('毛角', (c) => c.charCodeAt(0)));
const MONEY_UNIT_CODES = new Set(Array.from('元块蚊', (c) => c.charCodeAt(0)));

/**
 * A spoken amount at i: whole yuan in digits, 块, 元 or 蚊, then tenths in one numeral and 毛 or
 * 角 if they follow, or 半 (「2块五」 is 2.5, 「1元五角」 1.5, 「20块五毛」 20.5, 「3块半」 3.5). Its
 * end and the amount as digits, or null when none stands there (or more follows it, 「1块五十」,
 * which the notation reads and no format does).
 */
export function spokenAmountAt(text: string, i: number): { end: number; amount: string } | null {
  let end = i;
  while (isDigit(text.charCodeAt(end))) end++;
  if (end === i || !MONEY_UNIT_CODES.has(text.charCodeAt(end))) return null;
  const spoken = text.charCodeAt(end + 1);
  let tenths: number;
  let after = end + 2;
  if (spoken === C_HALF) {
    tenths = 5;
  } else {
    tenths = SPOKEN_TENTHS.indexOf(text[end + 1]) + 1;
    if (tenths === 0 || startsYixiao(text, end + 1)) return null;
    if (TENTH_UNIT_CODES.has(text.charCodeAt(after))) after++;
  }
  const next = text.charCodeAt(after);
  if (isDigit(next) || isOtherNumeralCode(next) || isNotationCode(next) || FRACTION_UNIT_CODES.has(next) || next === C_FULL_WIDTH_STOP) return null;
  return { end: after, amount: `${text.slice(i, end)}.${tenths}` };
}
