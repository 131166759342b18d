// Character classes of the bet texts, as the pattern engine defines them.
import { ZODIAC_SIGNS } from './zodiac';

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

const SIGN_CODES = new Set(Array.from(ZODIAC_SIGNS, (c) => c.charCodeAt(0)));

export function isSignCode(code: number): boolean {
  return SIGN_CODES.has(code);
}

/** Pattern-source forms of the classes above, for use inside [...] . */
export const HORIZONTAL_SPACE_CLASS = '\\t\\v\\f \\u00a0\\u1680\\u2000-\\u200a\\u202f\\u205f\\u3000\\ufeff';
export const LINE_BREAK_CLASS = '\\n\\r\\u2028\\u2029';
export const SIGN_CLASS = `[${ZODIAC_SIGNS}]`;
