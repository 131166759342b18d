// Character classes of the bet texts, as the pattern engine defines them.
import { SIGN_CHARACTERS } from './zodiac';

/** ASCII digit, what \d matches. */
export function isDigit(code: number): boolean {
  return code >= 48 && code <= 57;
}

/** What \s matches. */
export function isWhiteSpace(code: number): boolean {
  return (
    code === 32 || (code >= 9 && code <= 13) || code === 0xa0 || code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) || code === 0x2028 || code === 0x2029 ||
    code === 0x202f || code === 0x205f || code === 0x3000 || code === 0xfeff
  );
}

/** Line feed, carriage return, line and paragraph separator. */
export function isLineBreak(code: number): boolean {
  return code === 10 || code === 13 || code === 0x2028 || code === 0x2029;
}

/** White space that does not end a line. */
export function isHorizontalSpace(code: number): boolean {
  return isWhiteSpace(code) && !isLineBreak(code);
}

const SIGN_CODES = new Set(Array.from(SIGN_CHARACTERS, (c) => c.charCodeAt(0)));

/** A sign character of either script (「龙」 or 「龍」). */
export function isSignCode(code: number): boolean {
  return SIGN_CODES.has(code);
}

// Numerals no format reads as a number: full-width digits and Chinese numerals of both scripts,
// the financial forms among them (「５０」, 「五十」, 「伍拾」, 「兩百」), and 半. A sign written with
// them is a bet no format reads.
const OTHER_NUMERALS = '０１２３４５６７８９〇零一二三四五六七八九十百千万两半壹贰叁肆伍陆柒捌玖拾佰仟萬亿億兩貳參陸';
// A table rather than a set: the sign-text scanners ask at every character of a line.
const OTHER_NUMERAL_TABLE = new Uint8Array(0x10000);
for (const c of OTHER_NUMERALS) OTHER_NUMERAL_TABLE[c.charCodeAt(0)] = 1;

export function isOtherNumeralCode(code: number): boolean {
  return OTHER_NUMERAL_TABLE[code] === 1;
}

export function isFullWidthDigit(code: number): boolean {
  return code >= 0xff10 && code <= 0xff19;
}

/** The private-use characters that stand in for the parts of a line set apart before it is read. */
export const PLACEHOLDER_FIRST = 0xe000;
export const PLACEHOLDER_LAST = 0xf8ff;

export function isPlaceholderCode(code: number): boolean {
  return code >= PLACEHOLDER_FIRST && code <= PLACEHOLDER_LAST;
}

/** A CJK ideograph of the basic block, as words of a chat are written. */
export function isIdeograph(code: number): boolean {
  return code >= 0x4e00 && code <= 0x9fff;
}

export function isAsciiLetter(code: number): boolean {
  return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

/** Pattern-source forms of the classes above, for use inside [...] . */
export const HORIZONTAL_SPACE_CLASS = '\\t\\v\\f \\u00a0\\u1680\\u2000-\\u200a\\u202f\\u205f\\u3000\\ufeff';
export const LINE_BREAK_CLASS = '\\n\\r\\u2028\\u2029';
export const SIGN_CLASS = `[${SIGN_CHARACTERS}]`;
export const OTHER_NUMERAL_CLASS = OTHER_NUMERALS;
export const FULL_WIDTH_DIGIT_CLASS = '０-９';
export const PLACEHOLDER_CLASS = '\\ue000-\\uf8ff';
