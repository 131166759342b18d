// Linear-time matchers for the bet patterns whose regular-expression search backtracks
// badly on long inputs (a leftmost search retries every start inside a long run of digits,
// separators or signs). Each finds exactly the matches of the pattern text named beside it,
// in the same order and with the same groups, so the patterns stay the definition of the
// formats; the tests hold the two side by side.
import {
  amountEnd, isNotationCode, NOTATION_MARKS, outsideAmount, wholeAmountEnd, WHOLE_AMOUNT,
} from './amounts';
import { endsName, NAME_NUMERAL_SOURCE } from './leftOver';
import {
  isDigit, isFullWidthDigit, isHorizontalSpace, isLineBreak, isOtherNumeralCode, isPlaceholderCode, isSignCode,
  isWhiteSpace, FULL_WIDTH_DIGIT_CLASS as FULL_WIDTH, HORIZONTAL_SPACE_CLASS as H, LINE_BREAK_CLASS as LB,
  OTHER_NUMERAL_CLASS as NUMERALS, PLACEHOLDER_CLASS as PLACEHOLDERS, SIGN_CLASS as SIGN,
} from './textClasses';

/** One match: where it starts and ends, and its groups (0 the whole match) as exec gives them. */
export interface TextMatch {
  index: number;
  end: number;
  groups: Array<string | undefined>;
}

const C_EACH = '各'.charCodeAt(0);
const C_SHU = '数'.charCodeAt(0);
const C_HAO = '号'.charCodeAt(0);
const C_MI = '米'.charCodeAt(0);
const C_YUAN = '元'.charCodeAt(0);
const C_DOT = 46;
const C_PAUSE = '、'.charCodeAt(0);
const C_BAO = '包'.charCodeAt(0);
const C_SHENG = '生'.charCodeAt(0);
const C_XIAO = '肖'.charCodeAt(0);
const C_YI = '一'.charCodeAt(0);
const AMOUNT_LEADS = new Set(Array.from('各数号/', (c) => c.charCodeAt(0)));
const EACH_SEPARATORS = new Set(Array.from('.,，、-/', (c) => c.charCodeAt(0)));

function skipDigits(text: string, i: number): number {
  while (i < text.length && isDigit(text.charCodeAt(i))) i++;
  return i;
}

function skipHorizontalSpace(text: string, i: number): number {
  while (i < text.length && isHorizontalSpace(text.charCodeAt(i))) i++;
  return i;
}

interface Tail {
  amount: string;
  end: number;
}

/** `(?:数)?WHOLE_AMOUNT(?:米)?` directly after 各. */
function tightTail(text: string, i: number): Tail | null {
  if (text.charCodeAt(i) === C_SHU && isDigit(text.charCodeAt(i + 1))) i++;
  const end = wholeAmountEnd(text, i);
  if (end < 0) return null;
  return { amount: text.slice(i, end), end: text.charCodeAt(end) === C_MI ? end + 1 : end };
}

// ---------------------------------------------------------------- each

function isEachListChar(code: number): boolean {
  return isDigit(code) || isHorizontalSpace(code) || EACH_SEPARATORS.has(code);
}

/** `[H]*(?:数|号)?[H]*WHOLE_AMOUNT[H]*(?:米)?` after 各 (H: horizontal white space). */
function eachTail(text: string, i: number): Tail | null {
  i = skipHorizontalSpace(text, i);
  const code = text.charCodeAt(i);
  if (code === C_SHU || code === C_HAO) {
    const j = skipHorizontalSpace(text, i + 1);
    if (!isDigit(text.charCodeAt(j))) return null;
    i = j;
  }
  const end = wholeAmountEnd(text, i);
  if (end < 0) return null;
  const after = skipHorizontalSpace(text, end);
  return { amount: text.slice(i, end), end: text.charCodeAt(after) === C_MI ? after + 1 : after };
}

/**
 * Leftmost start of a list that ends at `listEnd` and begins no earlier than `from`: the run
 * of list characters before it, cut after the last place where two numbers stand with only
 * white space between them. -1 when there is none.
 */
function listStart(
  text: string, from: number, listEnd: number, isListChar: (code: number) => boolean,
  onChar?: (i: number) => void,
): number {
  let digitSeen = false; // a digit to the right, with only white space since
  let spaceAfterDigit = false;
  let i = listEnd - 1;
  for (; i >= from; i--) {
    const code = text.charCodeAt(i);
    if (!isListChar(code)) break;
    onChar?.(i);
    if (isDigit(code)) {
      if (spaceAfterDigit) return i + 1;
      digitSeen = true;
    } else if (isHorizontalSpace(code)) {
      if (digitSeen) spaceAfterDigit = true;
      digitSeen = false;
    } else {
      digitSeen = false;
      spaceAfterDigit = false;
    }
  }
  return i + 1 < listEnd ? i + 1 : -1;
}

/** Whether a spaced each list may begin at the digit run starting at j (the pattern's look-behind). */
function spacedListMayStart(text: string, j: number): boolean {
  if (j === 0) return true;
  const before = text.charCodeAt(j - 1);
  if (before === C_DOT || isSignCode(before)) return false;
  let h = j;
  while (h > 0 && isHorizontalSpace(text.charCodeAt(h - 1))) h--;
  return h === 0 || !AMOUNT_LEADS.has(text.charCodeAt(h - 1));
}

/**
 * Leftmost start, no earlier than `from`, of two or more numbers with only horizontal white
 * space between them that end at `listEnd`; -1 when there is none.
 */
function spacedListStart(text: string, from: number, listEnd: number): number {
  if (!isDigit(text.charCodeAt(listEnd - 1))) return -1;
  let start = -1;
  let numbers = 0;
  for (let i = listEnd; ; ) {
    let j = i;
    while (j > 0 && isDigit(text.charCodeAt(j - 1))) j--;
    if (j < from) break;
    numbers++;
    if (numbers >= 2 && spacedListMayStart(text, j)) start = j;
    let h = j;
    while (h > 0 && isHorizontalSpace(text.charCodeAt(h - 1))) h--;
    if (h === j || h === 0 || !isDigit(text.charCodeAt(h - 1))) break;
    i = h;
  }
  return start;
}

/** Matches of EACH_PATTERN_SOURCE; group 1 the list, group 2 the amount. */
export function findEachMatches(text: string, firstOnly = false): TextMatch[] {
  const matches: TextMatch[] = [];
  let from = 0;
  for (let k = text.indexOf('各'); k !== -1; k = text.indexOf('各', Math.max(k + 1, from))) {
    if (k <= from) continue;
    const tail = eachTail(text, k + 1);
    if (!tail) continue;
    let w = k;
    while (w > from && isHorizontalSpace(text.charCodeAt(w - 1))) w--;
    let start = w > from && !isDigit(text.charCodeAt(k + 1)) ? spacedListStart(text, from, w) : -1;
    if (start < 0 && w > from) {
      start = listStart(text, from, w, isEachListChar);
      if (start >= 0) start = outsideAmount(text, start);
      if (start >= w) start = -1;
    }
    let listEnd = w;
    if (start < 0) {
      // The list is a single horizontal space inside the white space before 各.
      for (let i = Math.max(w, from); i < k; i++) {
        if (isHorizontalSpace(text.charCodeAt(i))) { start = i; listEnd = i + 1; break; }
      }
      if (start < 0) continue;
    }
    matches.push({ index: start, end: tail.end, groups: [text.slice(start, tail.end), text.slice(start, listEnd), tail.amount] });
    from = tail.end;
    if (firstOnly) break;
  }
  return matches;
}

// ---------------------------------------------------------------- hongkong

function isHongkongListChar(code: number): boolean {
  return isDigit(code) || code === C_PAUSE || isHorizontalSpace(code);
}

/** Matches of HONGKONG_PATTERN_SOURCE; group 1 the list, group 2 the amount. */
export function findHongkongMatches(text: string, firstOnly = false): TextMatch[] {
  const matches: TextMatch[] = [];
  let from = 0;
  for (let k = text.indexOf('各'); k !== -1; k = text.indexOf('各', Math.max(k + 1, from))) {
    if (k <= from) continue;
    const tail = tightTail(text, k + 1);
    if (!tail) continue;
    let lastPair = -1; // rightmost i where a digit and a 、 stand side by side at i, i + 1
    const start = listStart(text, from, k, isHongkongListChar, (i) => {
      if (lastPair >= 0 || i + 1 >= k) return;
      const a = text.charCodeAt(i);
      const b = text.charCodeAt(i + 1);
      if ((isDigit(a) && b === C_PAUSE) || (a === C_PAUSE && isDigit(b))) lastPair = i;
    });
    if (start < 0) continue;
    const first = outsideAmount(text, start);
    if (first >= k || lastPair < first) continue;
    matches.push({ index: first, end: tail.end, groups: [text.slice(first, tail.end), text.slice(first, k), tail.amount] });
    from = tail.end;
    if (firstOnly) break;
  }
  return matches;
}

// ---------------------------------------------------------------- macau

function isMacauListChar(code: number): boolean {
  return isDigit(code) || isHorizontalSpace(code);
}

/** Matches of MACAU_PATTERN_SOURCE; group 1 the list, group 2 the amount. */
export function findMacauMatches(text: string, firstOnly = false): TextMatch[] {
  const matches: TextMatch[] = [];
  let from = 0;
  for (let k = text.indexOf('各'); k !== -1; k = text.indexOf('各', Math.max(k + 1, from))) {
    if (k <= from) continue;
    const tail = tightTail(text, k + 1);
    if (!tail) continue;
    let start = k;
    while (start > from && isMacauListChar(text.charCodeAt(start - 1))) start--;
    if (start > 0 && AMOUNT_LEADS.has(text.charCodeAt(start - 1))) {
      // The run opens with the amount of the bet before it (or white space where one would stand).
      while (start < k && isHorizontalSpace(text.charCodeAt(start))) start++;
      start = skipDigits(text, start);
    } else {
      // Or with the decimals of that amount, or the amount after a sign.
      start = outsideAmount(text, start);
    }
    if (start >= k) continue;
    matches.push({ index: start, end: tail.end, groups: [text.slice(start, tail.end), text.slice(start, k), tail.amount] });
    from = tail.end;
    if (firstOnly) break;
  }
  return matches;
}

/** The macau applicability shape as written: numbers, white space (lines too), numbers, later on that line 各 and a digit. */
export const MACAU_SHAPE_SOURCE = '\\d+\\s+\\d+.*各\\d+';

export function hasMacauShape(text: string): boolean {
  let lastNonSpaceIsDigit = false;
  let spaceSince = false;
  let armed = false; // a second number of the shape stands earlier on this line
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (isWhiteSpace(code)) {
      if (isLineBreak(code)) armed = false;
      if (lastNonSpaceIsDigit) spaceSince = true;
    } else if (isDigit(code)) {
      if (lastNonSpaceIsDigit && spaceSince) armed = true;
      lastNonSpaceIsDigit = true;
      spaceSince = false;
    } else {
      if (code === C_EACH && armed && isDigit(text.charCodeAt(i + 1))) return true;
      lastNonSpaceIsDigit = false;
      spaceSince = false;
    }
  }
  return false;
}

/**
 * The shape that makes "each" leave a text to macau: on one line, two or more numbers with
 * only white space between them, a space (U+0020) among it as macau requires, standing
 * before 各 (white space before 各 is not part of a list) with the amount directly after it,
 * as macau reads it. Lists that macau would pass over (tabs alone) do not block "each", nor
 * do lists before 各数, 各号 or 各 and white space, which "each" reads whole.
 */
export const EACH_REFUSAL_SHAPE_SOURCE =
  `(?<![0-9${H}])(?=[0-9${H}]* )[0-9${H}]*\\d[${H}]+\\d+[${H}]*各\\d`;

export function hasMacauListBeforeEach(text: string): boolean {
  for (let k = text.indexOf('各'); k !== -1; k = text.indexOf('各', k + 1)) {
    if (!isDigit(text.charCodeAt(k + 1))) continue;
    let numbers = 0;
    let space = false;
    for (let i = k - 1; i >= 0; i--) {
      const code = text.charCodeAt(i);
      if (isDigit(code)) {
        if (!isDigit(text.charCodeAt(i + 1))) numbers++;
      } else if (isHorizontalSpace(code)) {
        if (code === 32) space = true;
      } else {
        break;
      }
    }
    if (numbers >= 2 && space) return true;
  }
  return false;
}

// ---------------------------------------------------------------- yixiao

// The text of signs before an amount (the 一肖 prefix, the sign…各 form) never reaches over a
// digit of either width, a part of the line set apart, a line break, or a numeral of any
// script other than one that ends a name (「龙五十，狗兔各50」, 「鸡、羊 五十一肖；蛇各1」; but
// 「张三 猪蛇兔20一肖」): a sign beside a numeral is a bet no format reads, and taking it in
// would stake it with another bet's amount.
const signTextChar = (alsoStop: string) =>
  `(?:${NAME_NUMERAL_SOURCE}|[^${alsoStop}0-9${FULL_WIDTH}${NUMERALS}${PLACEHOLDERS}${LB}])`;

// What ends the text of signs, by character: the scanners ask at every character of a line, and
// most characters are none of these. A numeral ends it unless it ends a name; 一 and 肖 also as
// part of an 一肖 (the 一肖 prefix only).
const ALWAYS_STOPS = 1;
const NUMERAL = 2;
const OF_YIXIAO = 4;
const SIGN_TEXT_STOPS = new Uint8Array(0x10000);
for (let code = 0; code < 0x10000; code++) {
  const always = isDigit(code) || isLineBreak(code) || isFullWidthDigit(code) || isPlaceholderCode(code);
  SIGN_TEXT_STOPS[code] = (always ? ALWAYS_STOPS : 0) | (isOtherNumeralCode(code) ? NUMERAL : 0)
    | (code === C_YI || code === C_XIAO ? OF_YIXIAO : 0);
}

/** Whether the character at i, whose stops are given, ends the text of signs wherever it stands. */
function stopsSignText(text: string, i: number, stops: number): boolean {
  return (stops & ALWAYS_STOPS) !== 0 || ((stops & NUMERAL) !== 0 && !endsName(text, i));
}

/**
 * Group 1 the prefix (see above), group 2 the amount. A 米 or 元 right after a digit is the
 * unit of the amount before it, not part of the prefix: cutting it out would leave 「10.1500米
 * 猪20一肖」 as an unreadable 「10.1500」. So is a notation mark there, with the unit after it:
 * cutting 「k元」 out of 「43/1k元 猪20一肖」 would leave 43 × 1. Nor does the prefix reach over
 * an earlier 一肖 that no bet was read from (「猪一肖 龙20一肖」 is no bet on 猪).
 */
export const YIXIAO_PATTERN_SOURCE =
  `((?!(?<=\\d)[元米${NOTATION_MARKS}]|(?<=\\d[${NOTATION_MARKS}])[元米])(?:(?!一肖|(?<=一)肖)${signTextChar('')})+?)(\\d+(?:\\.\\d+)?)(?:元|米)?一肖`;

export function findYixiaoMatches(text: string, firstOnly = false): TextMatch[] {
  const matches: TextMatch[] = [];
  let prefixStart = 0;
  let i = 0;
  while (i < text.length) {
    const code = text.charCodeAt(i);
    if (!isDigit(code)) {
      const stops = SIGN_TEXT_STOPS[code];
      if (stops !== 0) {
        const yixiao = (stops & OF_YIXIAO) !== 0
          && ((code === C_YI && text.charCodeAt(i + 1) === C_XIAO) || (code === C_XIAO && text.charCodeAt(i - 1) === C_YI));
        // A later start (past the unit of the amount before) stands.
        if (stopsSignText(text, i, stops) || yixiao) prefixStart = Math.max(prefixStart, i + 1);
      }
      i++;
      continue;
    }
    const runEnd = skipDigits(text, i);
    const end = amountEnd(text, i);
    let after = end;
    const unit = text.charCodeAt(after);
    if (unit === C_YUAN || unit === C_MI) after++;
    if (prefixStart < i && text.startsWith('一肖', after)) {
      matches.push({ index: prefixStart, end: after + 2, groups: [text.slice(prefixStart, after + 2), text.slice(prefixStart, i), text.slice(i, end)] });
      if (firstOnly) break;
      prefixStart = after + 2;
      i = after + 2;
      continue;
    }
    prefixStart = isNotationCode(text.charCodeAt(runEnd)) ? runEnd + 1 : runEnd;
    const unitAfter = text.charCodeAt(prefixStart);
    if (unitAfter === C_YUAN || unitAfter === C_MI) prefixStart++;
    i = runEnd;
  }
  return matches;
}

// ---------------------------------------------------------------- zodiac

/**
 * A 生肖 B sign amount C signs … 各 amount. C is text of signs (see above) up to 各, so a sign in
 * a name before a number bet does not swallow it (「小龙 01.02各100」), nor a sign written with
 * other numerals the bet after it (「龙五十，狗兔各50」 is no bet on 龙).
 */
export const ZODIAC_PATTERN_SOURCE =
  `(?:生肖(${SIGN})${WHOLE_AMOUNT}(?:米)?|(${SIGN})${WHOLE_AMOUNT}(?:米)?|(${SIGN}(?:${signTextChar('各')})*?)各(?:数)?${WHOLE_AMOUNT}(?:米)?)`;

function withMeter(text: string, end: number): number {
  return text.charCodeAt(end) === C_MI ? end + 1 : end;
}

export function findZodiacMatches(text: string, firstOnly = false): TextMatch[] {
  const matches: TextMatch[] = [];
  let stopFrom = -1; // cache: the first 各 or stop of sign text at or after stopFrom is stopAt
  let stopAt = -1;
  const nextStop = (from: number): number => {
    if (stopFrom >= 0 && from >= stopFrom && stopAt >= from) return stopAt;
    let i = from;
    while (i < text.length) {
      const code = text.charCodeAt(i);
      if (code === C_EACH || (SIGN_TEXT_STOPS[code] !== 0 && stopsSignText(text, i, SIGN_TEXT_STOPS[code]))) break;
      i++;
    }
    stopFrom = from;
    stopAt = i;
    return i;
  };
  let p = 0;
  while (p < text.length) {
    const code = text.charCodeAt(p);
    let found: TextMatch | null = null;
    if (code === C_SHENG && text.charCodeAt(p + 1) === C_XIAO && isSignCode(text.charCodeAt(p + 2))) {
      const end = wholeAmountEnd(text, p + 3);
      if (end >= 0) {
        const stop = withMeter(text, end);
        found = { index: p, end: stop, groups: [text.slice(p, stop), text[p + 2], text.slice(p + 3, end), undefined, undefined, undefined, undefined] };
      }
    }
    if (!found && isSignCode(code)) {
      const end = wholeAmountEnd(text, p + 1);
      if (end >= 0) {
        const stop = withMeter(text, end);
        found = { index: p, end: stop, groups: [text.slice(p, stop), undefined, undefined, text[p], text.slice(p + 1, end), undefined, undefined] };
      } else {
        const k = nextStop(p + 1);
        if (text.charCodeAt(k) === C_EACH) {
          const tail = tightTail(text, k + 1);
          if (tail) {
            found = { index: p, end: tail.end, groups: [text.slice(p, tail.end), undefined, undefined, undefined, undefined, text.slice(p, k), tail.amount] };
          }
        }
      }
    }
    if (found) {
      matches.push(found);
      if (firstOnly) break;
      p = found.end;
    } else {
      p++;
    }
  }
  return matches;
}

// ---------------------------------------------------------------- package-zodiac-each

export const PACKAGE_EACH_PATTERN_SOURCE = `(?:包)?(${SIGN}+)各号${WHOLE_AMOUNT}(?:元|米)?`;

export function findPackageEachMatches(text: string, firstOnly = false): TextMatch[] {
  const matches: TextMatch[] = [];
  let from = 0;
  for (let k = text.indexOf('各号'); k !== -1; k = text.indexOf('各号', Math.max(k + 1, from))) {
    if (k <= from) continue;
    const end = wholeAmountEnd(text, k + 2);
    if (end < 0) continue;
    let signs = k;
    while (signs > from && isSignCode(text.charCodeAt(signs - 1))) signs--;
    if (signs === k) continue;
    const start = signs > from && text.charCodeAt(signs - 1) === C_BAO ? signs - 1 : signs;
    const unit = text.charCodeAt(end);
    const stop = unit === C_YUAN || unit === C_MI ? end + 1 : end;
    matches.push({ index: start, end: stop, groups: [text.slice(start, stop), text.slice(signs, k), text.slice(k + 2, end)] });
    from = stop;
    if (firstOnly) break;
  }
  return matches;
}
