// Chat shapes that would change the money if a word of them were taken for filler: bet types the
// formats do not take, amounts and numerals in forms the formats do not read, format characters
// inside a bet, an order's index, slang for a sign, 各 with no amount after it, and the readings
// in which a format would book part of a line. Each table is one class; each line carries what
// it means: exact, or flagged with nothing booked.
import { numberList, plainAmount, SIGNS, type Amount } from './betTexts';
import { piece, plainPiece, quoting, shell, write, type Piece } from './pieces';
import type { SeededRandom as Random } from './random';

const LIST_FORMATS = ['each', 'hongkong', 'macau', 'slash', 'spacedEach'];
const SIGN_FORMATS = ['zodiac', 'zodiacEach', 'packageZodiac', 'packageEach', 'yixiao'];
const AMOUNT_FORMATS = ['each', 'spacedEach', 'slash', 'hongkong', 'macau', 'zodiac', 'zodiacEach', 'packageZodiac', 'packageEach'];
const gap = (r: Random) => r.pick(['', '', ' ', '：']);

// ---------------------------------------------------------------------------------------------
// Bet types the program does not take, before a bet of a format: the line is withheld.

const signBet = (r: Random) => plainPiece(r, ['zodiac', 'zodiacEach']).text;
const numberBet = (r: Random) => plainPiece(r, LIST_FORMATS).text;
const signList = (r: Random) => `${Array.from({ length: r.int(2, 4) }, () => r.pick(SIGNS)).join(r.pick(['、', '', ',']))}${plainAmount(r).text}`;
const amountOnly = (r: Random) => `${plainAmount(r).text}${r.pick(['', '元', '米'])}`;

const UNSUPPORTED_TYPES: ReadonlyArray<{ words: readonly string[]; bet: (r: Random) => string }> = [
  { words: ['平特', '平特肖', '平特一肖'], bet: signBet },
  { words: ['平码', '正码', '正特', '特碰', '二中二', '三中三', '二全中', '三全中', '平特码'], bet: numberBet },
  { words: ['连肖', '合肖', '二连肖', '三连肖', '六肖'], bet: signList },
  { words: ['尾', '头', '合', '尾数', '特尾', '特头', '合数'], bet: (r) => `${r.int(0, 9)}/${plainAmount(r).text}` },
  { words: ['单', '双', '大', '小', '大单', '小双', '单双', '大小', '红波', '蓝波', '绿波', '波'], bet: amountOnly },
];

/** 「平特牛20」, 「二全中14/5」, 「连肖蛇、猴20」, 「尾2/30」, 「红波50」. */
function unsupportedBetType(r: Random): Piece {
  const type = r.pick(UNSUPPORTED_TYPES);
  const word = r.pick(type.words);
  return quoting(piece(`${word}${gap(r)}${type.bet(r)}`, [], 'flagged', 'unsupportedBetType'), word);
}

// 特码, 特 and 特肖 name the special number, the only bet the program takes.
const SPECIAL_NUMBER_WORDS: ReadonlyArray<{ words: readonly string[]; formats: readonly string[] }> = [
  { words: ['特码', '特'], formats: ['slash', 'each', 'hongkong'] },
  { words: ['特肖'], formats: SIGN_FORMATS },
];

/** 「特码43/200」, 「特肖龙20」: the bet after the word, or nothing and a flag. */
function specialNumberWord(r: Random): Piece {
  const kind = r.pick(SPECIAL_NUMBER_WORDS);
  const bet = plainPiece(r, kind.formats);
  return piece(`${r.pick(kind.words)}${gap(r)}${bet.text}`, bet.stakes, 'either', 'specialNumberWord');
}

// ---------------------------------------------------------------------------------------------
// Amounts written in forms no format lists: read as meant, or withheld.

const UNLISTED_AMOUNTS: ReadonlyArray<(whole: number) => Amount> = [
  (whole) => ({ text: `${whole}Ｋ`, value: whole * 1000 }),
  (whole) => ({ text: `${whole}ｋ`, value: whole * 1000 }),
  (whole) => ({ text: `${whole}Ｗ`, value: whole * 10000 }),
  // Cantonese: 旧 (舊) is a hundred.
  (whole) => ({ text: `${whole}旧`, value: whole * 100 }),
  (whole) => ({ text: `${whole}舊`, value: whole * 100 }),
  (whole) => ({ text: `${whole}塊五`, value: whole + 0.5 }),
  (whole) => ({ text: `${whole}塊`, value: whole }),
  (whole) => ({ text: `${whole}蚊半`, value: whole + 0.5 }),
  (whole) => ({ text: `${whole}个`, value: whole }),
];

/** 「包牛8Ｋ」, 「羊各4旧」, 「01各2塊五」. */
function unlistedAmount(r: Random): Piece {
  const amount = r.pick(UNLISTED_AMOUNTS)(r.pick([1, 2, 3, 4, 5, 8, 10, 20]));
  const bet = shell(r, r.pick(AMOUNT_FORMATS), amount.value);
  return piece(write(bet, amount.text, ''), bet.stakes, 'either', 'unlistedAmount');
}

// ---------------------------------------------------------------------------------------------
// Numerals of other forms: read as their plain digits, or withheld; never dropped.

const fromCode = (first: number) => (digit: number) => String.fromCodePoint(first + digit);
const KEYCAP = '\uFE0F\u20E3';

/** Whole numbers in one circled character: ⓪, ① to ⑳, ㉑ to ㉟, ㊱ to ㊿. */
function circled(n: number): string {
  if (n === 0) return '⓪';
  if (n <= 20) return String.fromCodePoint(0x2460 + n - 1);
  if (n <= 35) return String.fromCodePoint(0x3251 + n - 21);
  return String.fromCodePoint(0x32b1 + n - 36);
}

/** Each form writes a run of digits; a form of single digits writes it digit by digit. */
const NUMERAL_FORMS: Readonly<Record<string, (digits: string) => string>> = {
  mathematicalDigits: (digits) => digitwise(digits, fromCode(0x1d7ce)),
  doubleStruckDigits: (digits) => digitwise(digits, fromCode(0x1d7d8)),
  superscriptDigits: (digits) => digitwise(digits, (d) => '⁰¹²³⁴⁵⁶⁷⁸⁹'[d]),
  subscriptDigits: (digits) => digitwise(digits, fromCode(0x2080)),
  arabicIndicDigits: (digits) => digitwise(digits, fromCode(0x0660)),
  persianDigits: (digits) => digitwise(digits, fromCode(0x06f0)),
  devanagariDigits: (digits) => digitwise(digits, fromCode(0x0966)),
  fullWidthDigits: (digits) => digitwise(digits, fromCode(0xff10)),
  keycapDigits: (digits) => digitwise(digits, (d) => `${d}${KEYCAP}`),
  circledDigits: (digits) => digitwise(digits, circled),
  // 「㉒㉗」: a number of the list in one character.
  circledNumbers: (digits) => (Number(digits) <= 50 ? circled(Number(digits)) : digitwise(digits, circled)),
};

function digitwise(digits: string, write: (digit: number) => string): string {
  return Array.from(digits, (d) => write(Number(d))).join('');
}

/** 「㉒㉗各⑤⓪」, 「𝟒𝟓/𝟏𝟎𝟎」, 「٤٧各٥٠」, 「27/2️⃣0️⃣」: every run of digits, or one of them, in the form. */
function numeralForm(name: string): (r: Random) => Piece {
  return (r) => {
    const bet = plainPiece(r);
    const runs = bet.text.match(/\d+/g)?.length ?? 0;
    const only = r.next() < 0.5 ? r.int(0, runs - 1) : -1;
    let at = 0;
    const text = bet.text.replace(/\d+/g, (digits) => (only < 0 || at++ === only ? NUMERAL_FORMS[name](digits) : digits));
    return piece(text, bet.stakes, 'either', name);
  };
}

// ---------------------------------------------------------------------------------------------
// Format characters, which show nothing: the line is read as if they were absent, or withheld.

const FORMAT_CHARACTERS = [
  '\u200C', // zero-width non-joiner
  '\u200D', // zero-width joiner
  '\u2060', // word joiner
  '\u200B', // zero-width space
  '\uFEFF', // zero-width no-break space
  '\uFE0F', // variation selector 16
  '\uFE0E', // variation selector 15
  '\u200E', // left-to-right mark
  '\u200F', // right-to-left mark
  '\u061C', // Arabic letter mark
  '\u2066', // left-to-right isolate
  '\u2069', // pop directional isolate
  '\u00AD', // soft hyphen
];

/** Where a format character goes: inside a list of numbers, after a sign, anywhere. */
const FORMAT_PLACES: Readonly<Record<string, { formats: readonly string[]; after: RegExp }>> = {
  formatInList: { formats: LIST_FORMATS, after: /[\d.,，、/\s-]/ },
  formatAfterSign: { formats: SIGN_FORMATS, after: /[鼠牛虎兔龙蛇马羊猴鸡狗猪包各、]/ },
  formatAnywhere: { formats: [...LIST_FORMATS, ...SIGN_FORMATS, 'dot'], after: /./ },
};

/** 「19/2‌2/07/11各20」 (U+200C between the 2s), 「羊、猪、兔­各40」 (U+00AD after 兔). */
function formatCharacter(name: string): (r: Random) => Piece {
  return (r) => {
    const place = FORMAT_PLACES[name];
    const bet = plainPiece(r, place.formats);
    const chars = Array.from(bet.text);
    const spots = chars.flatMap((c, i) => (i < chars.length - 1 && place.after.test(c) ? [i + 1] : []));
    for (let n = r.int(1, 2); n > 0 && spots.length > 0; n--) {
      const at = r.pick(spots);
      chars[at - 1] += r.pick(FORMAT_CHARACTERS);
    }
    return piece(chars.join(''), bet.stakes, 'either', name);
  };
}

// ---------------------------------------------------------------------------------------------
// An order's index at the start of a line is no number of the bet. 「1、」 goes only before a bet
// that begins with a sign: before a number it would begin a 、-list (「1、5、24各5」 is 1, 5, 24).

const INDICES: ReadonlyArray<{ write: (n: number) => string; formats?: readonly string[] }> = [
  { write: (n) => `${n}. ` },
  { write: (n) => `(${n})` },
  { write: (n) => `(${n}) ` },
  { write: (n) => `${n})` },
  { write: (n) => `${n}）` },
  { write: (n) => `（${n}）` },
  { write: (n) => `${n}、`, formats: SIGN_FORMATS },
];

/** The index of a bet in an ordered list, and the bet: 「1. 43各500」, 「(2)包马30」. */
export function indexedBet(r: Random, n: number): Piece {
  const index = r.pick(INDICES);
  const bet = plainPiece(r, index.formats);
  return piece(`${index.write(n)}${bet.text}`, bet.stakes, 'either', 'orderIndex', true);
}

// ---------------------------------------------------------------------------------------------
// Slang for a sign or a group of signs: the formats would read the sign inside it, or nothing.

const SLANG = ['小龙', '大龙', '家禽', '野兽', '家肖', '野肖', '天肖', '地肖', '红肖', '前肖', '后肖', '阴肖', '阳肖'];

/** 「小龙20」 (小龙 is 蛇 in this lottery's chat), 「家禽各10」, 「包野兽50」. */
function slang(r: Random): Piece {
  const word = r.pick(SLANG);
  const amount = plainAmount(r).text;
  const text = r.pick([`${word}${amount}`, `${word}各${amount}`, `包${word}${amount}`, `${word}${amount}${r.pick(['元', '米'])}`]);
  return quoting(piece(text, [], 'flagged', 'slang'), word);
}

// ---------------------------------------------------------------------------------------------
// 各 with no amount after it is the each marker, and its amount is missing.

const EACH_ENDINGS = ['。', '！', '~', '👍', '🙏', '元', '米', '块', '蚊', '，'];
// Nothing at all after 各: a number after a separator would be its amount, so it ends the line.
const BARE_ENDINGS = ['', ' '];
const EACH_SYMBOLS = ['¥', '￥', '$', '💰', '=', '→'];

/** 「12/30各」, 「31/20各。」, 「龙马各👍」: nothing booked, flagged. */
function eachWithoutAmount(r: Random): Piece {
  const bare = r.next() < 0.4;
  const head = r.next() < 0.75 ? numberList(r, r.pick(['/', '.', '、', ',', ' '])) : signList(r).replace(/[\d.]+$/, '');
  const made = quoting(piece(`${head}各${r.pick(bare ? BARE_ENDINGS : EACH_ENDINGS)}`, [], 'flagged', 'eachWithoutAmount'), `${head}各`);
  return bare ? { ...made, last: true } : made;
}

/** 「26/31各¥30」: a symbol between 各 and its amount. */
function symbolBeforeAmount(r: Random): Piece {
  const amount = plainAmount(r);
  const text = `${numberList(r, r.pick(['/', '.', '、']))}各${r.pick(EACH_SYMBOLS)}${amount.text}`;
  return quoting(piece(`${text}${r.pick(['', '元'])}`, [], 'flagged', 'symbolBeforeAmount'), text);
}

// ---------------------------------------------------------------------------------------------
// Lines a format reads only in part: the line books nothing and keeps its flag.

const PARTIAL_READINGS: ReadonlyArray<(r: Random) => string> = [
  // 「121/20」, 「123/50」: no number has three digits.
  (r) => `${r.int(100, 999)}/${plainAmount(r).text}`,
  // 「55/10」: no number above 49.
  (r) => `${r.int(50, 99)}/${plainAmount(r).text}`,
  // 「5/10/20」: a slash bet with a slash after it.
  (r) => `${r.int(1, 49)}/${plainAmount(r).text}/${plainAmount(r).text}`,
  // 「龙马10」: two signs and an amount, without 各 or 包.
  (r) => `${r.pick(SIGNS)}${r.pick(SIGNS)}${plainAmount(r).text}`,
  // 「50、2各10」: a list with a number out of range.
  (r) => `${r.int(50, 99)}、${r.int(1, 49)}各${plainAmount(r).text}`,
];

function partialReading(r: Random): Piece {
  const text = r.pick(PARTIAL_READINGS)(r);
  return quoting(piece(text, [], 'flagged', 'partialReading'), text);
}

/** Every shape of the safety net, each making one piece of a line. */
export const SAFETY_SHAPES: Readonly<Record<string, (r: Random) => Piece>> = {
  unsupportedBetType,
  specialNumberWord,
  unlistedAmount,
  ...Object.fromEntries(Object.keys(NUMERAL_FORMS).map((name) => [name, numeralForm(name)])),
  ...Object.fromEntries(Object.keys(FORMAT_PLACES).map((name) => [name, formatCharacter(name)])),
  orderIndex: (r) => indexedBet(r, r.int(1, 20)),
  slang,
  eachWithoutAmount,
  symbolBeforeAmount,
  partialReading,
};
