// Before any format reads a line, the parts of it in which no bet may begin are set apart: the
// times and dates of chat messages, and amounts written with a notation the formats do not read
// (「1千5」, 「1,000」, 「5毛」). Each becomes one placeholder character that no pattern reads or
// reaches across, so no number or list of a bet starts inside it and no bet is made from such
// an amount; what the line leaves unread shows each part again as written.
import { amountEnd, notationEnd, NOTATION_MARKS, standsInAmountPlace } from './amounts';
import { isRealTimeOrDate, timeOrDateEnd } from './timesAndDates';
import {
  isDigit, mayHoldBet, HORIZONTAL_SPACE_CLASS as H, PLACEHOLDER_FIRST, PLACEHOLDER_LAST,
} from './textClasses';

/** A line with parts set apart. */
export interface PreparedLine {
  /** The line with every part set apart replaced by its placeholder. */
  text: string;
  /** A rest of `text`, as the line wrote it. */
  restore(rest: string): string;
  /** Whether a rest of `text` may hold a bet the formats did not read. */
  mayHoldBet(rest: string): boolean;
}

const PLACEHOLDERS = /[\ue000-\uf8ff]/g;

// What every part to set apart holds: a time's digit and colon, a year and its joiner, or digits
// with a notation after them. Most lines hold none, and one search of the line costs less than
// walking it.
const MAY_HOLD_PART = new RegExp(`\\d(?::\\d\\d|\\d{3}[-/.]\\d|[${H}]*(?:[${NOTATION_MARKS}]|,\\d{3})|[米元块]\\d)`);

/** Where the part to set apart that begins at the digit run at i ends, or -1. */
function partEnd(line: string, i: number): number {
  const note = timeOrDateEnd(line, i);
  if (note >= 0 || !standsInAmountPlace(line, i)) return note;
  return notationEnd(line, amountEnd(line, i));
}

/** The line with its parts set apart, or null when it has none. */
export function prepareLine(line: string): PreparedLine | null {
  if (!MAY_HOLD_PART.test(line)) return null;
  // Placeholders are characters the line does not hold itself, so each stands for one part only.
  const taken = new Set(line.match(PLACEHOLDERS));
  let next = PLACEHOLDER_FIRST;
  const parts = new Map<string, string>();
  let text = '';
  let copied = 0;
  for (let i = 0; i < line.length; i++) {
    if (!isDigit(line.charCodeAt(i)) || isDigit(line.charCodeAt(i - 1))) continue;
    const end = partEnd(line, i);
    if (end < 0) continue;
    while (taken.has(String.fromCharCode(next))) next++;
    if (next > PLACEHOLDER_LAST) break;
    const placeholder = String.fromCharCode(next++);
    text += line.slice(copied, i) + placeholder;
    parts.set(placeholder, line.slice(i, end));
    copied = end;
    i = end - 1;
  }
  if (parts.size === 0) return null;
  const written = (placeholder: string) => parts.get(placeholder) ?? placeholder;
  return {
    text: text + line.slice(copied),
    restore: (rest) => rest.replace(PLACEHOLDERS, written),
    // A real time or date is left like a name; anything else set apart is a bet not read.
    mayHoldBet: (rest) => mayHoldBet(rest) || (rest.match(PLACEHOLDERS) ?? []).some((p) => parts.has(p) && !isRealTimeOrDate(written(p))),
  };
}
