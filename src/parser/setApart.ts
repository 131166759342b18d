// Before any format reads a line, the parts of it in which no bet may begin are set apart: the
// times and dates of chat messages, the mentions of chat members (「@阿狗」), and amounts written
// with a notation the formats do not read (「1千5」, 「1,000」, 「5毛」). Each becomes one
// placeholder character that no pattern reads or reaches across, so no number or list of a bet
// starts inside it and no bet is made from such an amount; what the line leaves unread shows each
// part again as written. A spoken amount (「2块五」) is written out for the formats as the amount
// it says (2.5), its placeholder after it.
import { amountEnd, notationEnd, NOTATION_MARKS, spokenAmountAt, standsInAmountPlace } from './amounts';
import { mayHoldBet } from './leftOver';
import { inHeaderPlace } from './messages';
import { isClockWordTime, isRealTimeOrDate, isShortDate, isSlashDayAndMonth, timeOrDateEnd } from './timesAndDates';
import {
  isDigit, isFullWidthDigit, isHorizontalSpace, isOtherNumeralCode, isSignCode, isWhiteSpace, HORIZONTAL_SPACE_CLASS as H, OTHER_NUMERAL_CLASS,
  PLACEHOLDER_FIRST, PLACEHOLDER_LAST, isPlaceholderCode,
} from './textClasses';

/** A line with parts set apart. */
export interface PreparedLine {
  /** The line with every part set apart replaced by its placeholder. */
  text: string;
  /** A rest of `text`, as the line wrote it. */
  restore(rest: string): string;
  /** Whether a rest of `text` may hold a bet the formats did not read. */
  mayHoldBet(rest: string): boolean;
  /** Whether the placeholder stands for a part that changes no stake: a real time or date, a mention, an index, or an amount read. */
  quiet(placeholder: number): boolean;
}

/** What `prepareLine` answers for a line with more parts than there are placeholders: it books nothing. */
export const TOO_MANY_PARTS = 'too many parts';

/**
 * How a part left unread counts: a real time or date, or a mention, is left like a name; any
 * other part is a bet not read; a spoken amount read as its digits is gone with its bet.
 */
type Kind = 'quiet' | 'flagged' | 'read';

interface Part {
  written: string;
  kind: Kind;
  /** What the formats read before the placeholder: the digits of a spoken amount, else nothing. */
  reading: string;
}

const PLACEHOLDERS = /[\ue000-\uf8ff]/g;

// What every part to set apart holds: a time's digit and colon or 点, a date's joiner, digits with
// a notation or a unit after them, or an @. Most lines hold none, and one search of the line
// costs less than walking it.
const MAY_HOLD_PART = new RegExp(
  `@|\\d(?:[:：]\\d\\d|[点點时時]|\\d{3}[-/.]\\d|[-.]\\d\\d?[${H}]|[${H}]*(?:[${NOTATION_MARKS}]|[,，]\\d{3})|[${H}]\\d{3}|．\\d|[米元块蚊][\\d${OTHER_NUMERAL_CLASS}]|[-/.]\\d\\d?[-/.]\\d{4})`,
);

const C_AT = 64;
const NOT_BLANK = /\S/;
const SHORT_DATE_LEADS = new Set(Array.from('.-/', (c) => c.charCodeAt(0)));
// A mention's name runs up to white space or one of these.
const MENTION_STOPS = new Set(Array.from(',，、;；:：!！?？。()（）[]【】「」『』"“”\'‘’<>《》/@', (c) => c.charCodeAt(0)));

/** The part that begins at the digit run at i, or null. */
function partAt(line: string, i: number): { end: number; kind: Kind; reading: string } | null {
  const inAmountPlace = standsInAmountPlace(line, i);
  const note = timeOrDateEnd(line, i);
  if (note >= 0) {
    const written = line.slice(i, note);
    if (isClockWordTime(written)) {
      // Where an amount stands, 「1点5」 is a spoken 1.5: an amount no format reads.
      return { end: note, kind: !inAmountPlace && isRealTimeOrDate(written) ? 'quiet' : 'flagged', reading: '' };
    }
    if (isSlashDayAndMonth(written)) {
      // Before a time, a real day and month is a header's date where a header stands, after a name
      // or a bracket, and is said elsewhere (「14/5 6:18 包马20」 may be a bet); anything else is a
      // slash bet (「43/20 12:30」).
      if (isRealTimeOrDate(written)) return { end: note, kind: inHeaderPlace(line, i) && NOT_BLANK.test(line.slice(0, i)) ? 'quiet' : 'flagged', reading: '' };
    } else if (!isShortDate(written)) {
      return { end: note, kind: isRealTimeOrDate(written) ? 'quiet' : 'flagged', reading: '' };
    } else if (!inAmountPlace && !SHORT_DATE_LEADS.has(line.charCodeAt(i - 1)) && isRealTimeOrDate(written)) {
      // A month and day may be a list of numbers as well: set apart, and said.
      return { end: note, kind: 'flagged', reading: '' };
    }
  }
  if (!inAmountPlace) return null;
  const spoken = spokenAmountAt(line, i);
  if (spoken) return { end: spoken.end, kind: 'read', reading: spoken.amount };
  const end = notationEnd(line, amountEnd(line, i));
  return end < 0 ? null : { end, kind: 'flagged', reading: '' };
}

/**
 * The mention that begins at the @ at i (「@阿狗」), also glued to a bet (「50@小龙」), or null: a
 * name that holds a numeral of any script (「@二姐」) or a sign is said.
 */
function mentionAt(line: string, i: number): { end: number; kind: Kind; reading: string } | null {
  let end = i + 1;
  let holdsBet = false;
  for (; end < line.length; end++) {
    const code = line.charCodeAt(end);
    if (isWhiteSpace(code) || MENTION_STOPS.has(code) || isPlaceholderCode(code)) break;
    if (isDigit(code) || isFullWidthDigit(code) || isOtherNumeralCode(code) || isSignCode(code)) holdsBet = true;
  }
  return end > i + 1 ? { end, kind: holdsBet ? 'flagged' : 'quiet', reading: '' } : null;
}

const C_STOP = 46;
const C_ENUMERATION_COMMA = '、'.charCodeAt(0);
const C_EACH = '各'.charCodeAt(0);
const OPENING_BRACKETS = new Set(Array.from('(（', (c) => c.charCodeAt(0)));
const CLOSING_BRACKETS = new Set(Array.from(')）', (c) => c.charCodeAt(0)));

function digitsEnd(text: string, i: number): number {
  while (isDigit(text.charCodeAt(i))) i++;
  return i;
}

/**
 * The index of an order at the start of a line (「1. 」, 「(1)」, 「（1）」, 「1)」, 「1）」, 「1、」),
 * which is no number of its bet: where it begins and ends, or null. 「1、」 is an index only where
 * no list of numbers goes on after it (「1、包马200」, 「1、01.02各100」, but not 「1、5、24各5」).
 */
function orderIndexAt(line: string): { start: number; end: number } | null {
  let start = 0;
  while (isWhiteSpace(line.charCodeAt(start))) start++;
  const bracketed = OPENING_BRACKETS.has(line.charCodeAt(start));
  const digits = bracketed ? start + 1 : start;
  const end = digitsEnd(line, digits);
  if (end === digits || end - digits > 3) return null;
  const after = line.charCodeAt(end);
  if (bracketed || CLOSING_BRACKETS.has(after)) return CLOSING_BRACKETS.has(after) ? { start, end: end + 1 } : null;
  if (after === C_STOP) return isWhiteSpace(line.charCodeAt(end + 1)) ? { start, end: end + 1 } : null;
  if (after !== C_ENUMERATION_COMMA) return null;
  let next = end + 1;
  while (isHorizontalSpace(line.charCodeAt(next))) next++;
  const nextDigits = digitsEnd(line, next);
  if (nextDigits === next) return { start, end: end + 1 };
  let then = nextDigits;
  while (isHorizontalSpace(line.charCodeAt(then))) then++;
  const code = line.charCodeAt(then);
  const listGoesOn = then >= line.length || code === C_ENUMERATION_COMMA || code === C_EACH || (then > nextDigits && isDigit(code));
  return listGoesOn ? null : { start, end: end + 1 };
}

/** The line with its parts set apart, null when it has none, or TOO_MANY_PARTS. */
export function prepareLine(line: string): PreparedLine | null | typeof TOO_MANY_PARTS {
  const index = orderIndexAt(line);
  if (index === null && !MAY_HOLD_PART.test(line)) return null;
  // Placeholders are characters the line does not hold itself, so each stands for one part only;
  // parts written alike share one.
  const taken = new Set(line.match(PLACEHOLDERS));
  let next = PLACEHOLDER_FIRST;
  const parts = new Map<string, Part>();
  const placeholderOf = new Map<string, string>();
  let anyRead = false;
  let text = '';
  let copied = 0;
  for (let i = 0; i < line.length; i++) {
    const code = line.charCodeAt(i);
    let found: ReturnType<typeof partAt> = null;
    if (index !== null && i === index.start) found = { end: index.end, kind: 'quiet', reading: '' };
    else if (code === C_AT) found = mentionAt(line, i);
    else if (isDigit(code) && !isDigit(line.charCodeAt(i - 1))) found = partAt(line, i);
    if (!found) continue;
    const written = line.slice(i, found.end);
    const key = `${found.kind}\u0000${written}`;
    let placeholder = placeholderOf.get(key);
    if (placeholder === undefined) {
      while (taken.has(String.fromCharCode(next))) next++;
      if (next > PLACEHOLDER_LAST) return TOO_MANY_PARTS;
      placeholder = String.fromCharCode(next++);
      placeholderOf.set(key, placeholder);
      parts.set(placeholder, { written, kind: found.kind, reading: found.reading });
      if (found.kind === 'read') anyRead = true;
    }
    text += line.slice(copied, i) + found.reading + placeholder;
    copied = found.end;
    i = found.end - 1;
  }
  if (parts.size === 0) return null;
  const restore = anyRead
    ? (rest: string) => restoreWithReadings(rest, parts)
    : (rest: string) => rest.replace(PLACEHOLDERS, (p) => parts.get(p)?.written ?? p);
  return {
    text: text + line.slice(copied),
    restore,
    mayHoldBet: (rest) => mayHoldBet(rest) || (rest.match(PLACEHOLDERS) ?? []).some((p) => parts.get(p)?.kind === 'flagged'),
    quiet: (placeholder) => parts.get(String.fromCharCode(placeholder))?.kind !== 'flagged',
  };
}

/**
 * A rest as written where spoken amounts were read: a spoken amount left unread shows as
 * written, its digits with it; one whose bet was read leaves nothing.
 */
function restoreWithReadings(rest: string, parts: ReadonlyMap<string, Part>): string {
  let out = '';
  let copied = 0;
  for (let i = 0; i < rest.length; i++) {
    const part = isPlaceholderCode(rest.charCodeAt(i)) ? parts.get(rest[i]) : undefined;
    if (!part) continue;
    let before = rest.slice(copied, i);
    if (part.kind === 'read') {
      if (before.endsWith(part.reading)) before = before.slice(0, before.length - part.reading.length) + part.written;
      out += before;
    } else {
      out += before + part.written;
    }
    copied = i + 1;
  }
  return out + rest.slice(copied);
}
