// What a line that read no bet leaves unread, and whether it could hold one. This is the safety
// net for every shape no format reads: left-over text that holds a numeral of any script, a sign
// of either script, an @ or a word that takes back or changes a bet is flagged, quoting it;
// greetings, names and other filler stay quiet (「生肖」, 「谢谢」, 「张三」, 「千万别漏了」). Beside a bet
// read, only what `isHarmlessRest` knows to be harmless may stay.
import { cancelWordIn } from './cancelWords';
import {
  isDigit, isFullWidthDigit, isIdeograph, isOtherNumeralCode, isSignCode, OTHER_NUMERAL_CLASS,
} from './textClasses';
import { SIGN_CHARACTERS } from './zodiac';

// Words that hold a numeral by accident: no amount and no number. Only these quiet a numeral in
// left-over text, so a word nobody listed is flagged rather than dropped. The same words end an
// amount that a magnitude after white space would otherwise continue (「43/200 十分感谢」).
const FILLER_WORDS = [
  '千万别', '千万要', '千万记', '千万不', '千萬別', '千萬要', '万一', '萬一', '十分', '万分', '萬分', '百分百', '万事', '萬事',
  '万岁', '萬歲', '万福', '萬福', '千里', '十足', '一起', '一下', '一定', '一样', '一樣', '一直', '一切', '一些', '一会', '一會',
  '一般', '一路', '一向', '一同', '一并', '一併', '一概', '一律', '一旦', '一番', '一边', '一邊', '一点点', '一點點', '一声',
  '一聲', '一天', '一次', '一遍', '一帆风顺', '一帆風順', '一心', '一致', '统一', '統一', '唯一', '三思', '不二',
  '星期一', '星期二', '星期三', '星期四', '星期五', '星期六', '礼拜一', '禮拜一', '礼拜二', '禮拜二', '礼拜三', '禮拜三',
  '礼拜四', '禮拜四', '礼拜五', '禮拜五', '礼拜六', '禮拜六', '周一', '周二', '周三', '周四', '周五', '周六', '週一',
  '週二', '週三', '週四', '週五', '週六', 'k歌', 'K歌',
];
const FILLER_BY_FIRST = new Map<number, string[]>();
for (const word of [...FILLER_WORDS].sort((a, b) => b.length - a.length)) {
  const first = word.charCodeAt(0);
  FILLER_BY_FIRST.set(first, [...(FILLER_BY_FIRST.get(first) ?? []), word]);
}

const C_YI = '一'.charCodeAt(0);
const C_XIAO = '肖'.charCodeAt(0);

/** Where the filler word that begins at i ends, or -1. None ends with the 一 of an 一肖 (「2 万一肖」). */
export function fillerWordEnd(text: string, i: number): number {
  const words = FILLER_BY_FIRST.get(text.charCodeAt(i));
  if (!words) return -1;
  for (const word of words) {
    if (!text.startsWith(word, i)) continue;
    const end = i + word.length;
    if (!(text.charCodeAt(end - 1) === C_YI && text.charCodeAt(end) === C_XIAO)) return end;
  }
  return -1;
}

const C_AT = 64;
// What a numeral in a name stands beside when it is part of a bet instead: the words of the
// formats, units, 一肖 and 点 of a spoken decimal.
const BET_WORDS = '各包数号肖米元块蚊毛角分点时生';
const BET_WORD_CODES = new Set(Array.from(BET_WORDS, (c) => c.charCodeAt(0)));
const NAME_NUMERALS = '一二三四五六七八九十';
const NAME_NUMERAL_CODES = new Set(Array.from(NAME_NUMERALS, (c) => c.charCodeAt(0)));

/** The pattern of a numeral that ends a name (`endsName`), for the pattern texts of the formats. */
export const NAME_NUMERAL_SOURCE = `(?<=[\\u4e00-\\u9fff])(?<![${BET_WORDS}${SIGN_CHARACTERS}${OTHER_NUMERAL_CLASS}])`
  + `[${NAME_NUMERALS}](?![0-9${OTHER_NUMERAL_CLASS}${SIGN_CHARACTERS}${BET_WORDS}./])`;

function standsInBet(code: number): boolean {
  return isDigit(code) || isFullWidthDigit(code) || isOtherNumeralCode(code) || isSignCode(code) || BET_WORD_CODES.has(code);
}

/**
 * A numeral that ends a name (「张三」, 「老三」, 「李四：」): one numeral after a word's character,
 * neither of them part of a bet, nor what follows.
 */
export function endsName(text: string, i: number): boolean {
  const before = text.charCodeAt(i - 1);
  const after = text.charCodeAt(i + 1);
  return NAME_NUMERAL_CODES.has(text.charCodeAt(i)) && isIdeograph(before) && !standsInBet(before)
    && !(i + 1 < text.length && (standsInBet(after) || after === 46 || after === 47));
}

/** Whether left-over text may hold a bet the formats did not read (see above). */
export function mayHoldBet(text: string): boolean {
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (isDigit(code) || isSignCode(code) || code === C_AT) return true;
    if (!isOtherNumeralCode(code)) {
      const filler = fillerWordEnd(text, i);
      if (filler > i) i = filler - 1;
      continue;
    }
    const filler = fillerWordEnd(text, i);
    if (filler > i) {
      i = filler - 1;
      continue;
    }
    if (!endsName(text, i)) return true;
  }
  return cancelWordIn(text) !== null;
}
