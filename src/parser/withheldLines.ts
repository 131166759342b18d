// Lines that book nothing on purpose, each with its one error: a line that takes back or changes
// a bet (booking it, or both sides of a correction, would stake money nobody means to bet), a
// line that quotes an earlier message (its bet was booked where it was first sent), and a line
// with more parts to set apart than there are placeholders. The bookmaker settles them by hand.
import type { ValidationError } from '../types';
import { parserText as t } from '../strings/parser';
import { cancelWordIn } from './cancelWords';
import { prepareLine, TOO_MANY_PARTS, type PreparedLine } from './setApart';
import { isDigit } from './textClasses';

// 「回复 张三：…」, 「引用 张三：…」: a reply that quotes the message it answers.
const REPLY = /^(?:回复|回覆|回復|引用)[^:：\n]{0,40}[:：]/;
const OPENING_QUOTES = new Set(Array.from('「『"“', (c) => c.charCodeAt(0)));
const CLOSING_QUOTES = new Set(Array.from('」』"”', (c) => c.charCodeAt(0)));
const COLONS = new Set(Array.from(':：', (c) => c.charCodeAt(0)));
/** The longest name before the colon of a quoted message. */
const MAX_NAME = 40;

/**
 * Whether the line quotes an earlier message: 「X：…」 inside 「」, 『』 or double quotes, or a
 * line that begins 回复 X： or 引用 X：. A colon between digits is a time's (「「12:30」」).
 */
export function quotesEarlierMessage(line: string): boolean {
  if (REPLY.test(line)) return true;
  for (let i = 0; i < line.length; i++) {
    if (!OPENING_QUOTES.has(line.charCodeAt(i))) continue;
    for (let j = i + 1; j < line.length && j <= i + 1 + MAX_NAME; j++) {
      const code = line.charCodeAt(j);
      if (CLOSING_QUOTES.has(code) || OPENING_QUOTES.has(code) || code === 10) break;
      if (!COLONS.has(code)) continue;
      const name = line.slice(i + 1, j);
      if (name.trim() !== '' && !(isDigit(line.charCodeAt(j - 1)) && isDigit(line.charCodeAt(j + 1)))) return true;
      break;
    }
  }
  return false;
}

/** A line as the parse reads it: its parts set apart, or withheld with its one error. */
export type LineReading =
  | { withheld: ValidationError; prepared: null }
  | { withheld: null; prepared: PreparedLine | null };

/** How one line is read (see above); a line that books nothing shows all of itself, trimmed. */
export function readingOf(line: string): LineReading {
  const text = line.trim();
  if (quotesEarlierMessage(text)) return { withheld: { field: 'input', message: t.quotedLine(text) }, prepared: null };
  const word = cancelWordIn(line);
  if (word !== null) return { withheld: { field: 'input', message: t.cancelledLine(word, text) }, prepared: null };
  const prepared = prepareLine(line);
  if (prepared === TOO_MANY_PARTS) return { withheld: { field: 'input', message: t.tooManyParts(text) }, prepared: null };
  return { withheld: null, prepared };
}

