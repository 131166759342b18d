// Characters that look like, or hide inside, the digits and words of a bet. Format characters
// (zero-width joiners, the word joiner, variation selectors, bidi marks, the soft hyphen) are
// invisible: removed before a line is read, they can neither cut a number or sign apart nor
// hide one. Numerals of other forms (「㉒」, 「𝟒」, 「٤」, 「⁴」, a keycap 「2️⃣」) and compatibility
// forms of a digit or letter (「Ｋ」) are no digits a format reads: a line holding one books
// nothing and names what it found, so that no stake is dropped or read short in silence.
import { isFullWidthDigit, isIdeograph, isOtherNumeralCode } from './textClasses';

const FORMAT_CHARACTERS = /[\p{Cf}\u{fe00}-\u{fe0f}\u{e0100}-\u{e01ef}]/gu;
const ANY_FORMAT_CHARACTER = /[\p{Cf}\u{fe00}-\u{fe0f}\u{e0100}-\u{e01ef}]/u;

/** The text without its format characters. */
export function withoutFormatCharacters(text: string): string {
  return ANY_FORMAT_CHARACTER.test(text) ? text.replace(FORMAT_CHARACTERS, '') : text;
}

const NUMBER = /^\p{N}$/u;
const PLAIN_DIGIT_OR_LETTER = /[0-9A-Za-z]/;
const KEYCAP = 0x20e3;

/**
 * Whether the parser leaves the character unread as a digit: a numeral of Unicode's number
 * categories that the formats do not read (the Chinese numerals and full-width digits are read
 * or flagged where they are left), a character whose compatibility form holds a digit or letter,
 * or the keycap mark.
 */
function isUnreadForm(character: string, code: number): boolean {
  if (code === KEYCAP) return true;
  if (isFullWidthDigit(code) || isOtherNumeralCode(code)) return false;
  if (NUMBER.test(character)) return true;
  const plain = character.normalize('NFKC');
  return plain !== character && PLAIN_DIGIT_OR_LETTER.test(plain);
}

// Answers by code unit for the basic plane (0 not asked yet, 1 read as usual, 2 an unread
// form): a paste asks about the same few characters again and again.
const BASIC = new Uint8Array(0x10000);
const ASTRAL = new Map<number, boolean>();

function unreadAt(code: number, character: string): boolean {
  if (code < 0x10000) {
    if (BASIC[code] === 0) BASIC[code] = isUnreadForm(character, code) ? 2 : 1;
    return BASIC[code] === 2;
  }
  let unread = ASTRAL.get(code);
  if (unread === undefined) ASTRAL.set(code, (unread = isUnreadForm(character, code)));
  return unread;
}

// Most lines hold only ASCII and ideographs, which a search finds faster than a walk.
const BEYOND_ASCII_AND_IDEOGRAPHS = /[^\u0000-\u007f\u4e00-\u9fff]/;

/** The characters of unread forms in the line, in order and each once, or null when it holds none. */
export function unreadFormsIn(line: string): string | null {
  if (!BEYOND_ASCII_AND_IDEOGRAPHS.test(line)) return null;
  let found: string[] | null = null;
  for (let i = 0; i < line.length; i++) {
    const unit = line.charCodeAt(i);
    if (unit < 0x80 || isIdeograph(unit)) continue;
    const code = line.codePointAt(i)!;
    let character = String.fromCodePoint(code);
    if (!unreadAt(code, character)) {
      if (code > 0xffff) i++;
      continue;
    }
    // A keycap is named with what it caps (「2⃣」).
    if (code === KEYCAP && i > 0) character = line[i - 1] + character;
    if (code > 0xffff) i++;
    if (!(found ??= []).includes(character)) found.push(character);
  }
  return found === null ? null : found.join('');
}
