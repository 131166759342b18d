// Lines that book nothing on purpose, each with its one error: a line that takes back or changes
// a bet (booking it, or both sides of a correction, would stake money nobody means to bet), a
// line that quotes an earlier message (its bet was booked where it was first sent), a line that
// holds a numeral of a form no format reads (see `unreadFormsIn`) or names a bet type the
// program does not take (see `unsupportedBetTypeIn`), and a line with more parts to set apart
// than there are placeholders. The bookmaker settles them by hand.
import type { ValidationError } from '../types';
import { parserText as t } from '../strings/parser';
import { unsupportedBetTypeIn } from './betTypes';
import { cancelWordIn } from './cancelWords';
import { unreadFormsIn } from './characterForms';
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
const ANY_QUOTE = /[「『"“]/;

export function quotesEarlierMessage(line: string): boolean {
  if (REPLY.test(line)) return true;
  if (!ANY_QUOTE.test(line)) return false;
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

/**
 * A line as the parse reads it: its parts set apart, or withheld with its one error. A line
 * withheld because it takes back or changes a bet also takes back the bets before it in its
 * message (`takesBack`).
 */
export type LineReading =
  | { withheld: ValidationError; prepared: null; takesBack: boolean }
  | { withheld: null; prepared: PreparedLine | null; takesBack: false };

const withheld = (message: string, takesBack = false): LineReading => ({ withheld: { field: 'input', message }, prepared: null, takesBack });
// Most lines are read as written: one answer serves them all.
const AS_WRITTEN: LineReading = { withheld: null, prepared: null, takesBack: false };

/** How one line is read (see above); a line that books nothing shows all of itself, trimmed. */
export function readingOf(line: string): LineReading {
  const text = line.trim();
  if (quotesEarlierMessage(text)) return withheld(t.quotedLine(text));
  const word = cancelWordIn(line);
  if (word !== null) return withheld(t.cancelledLine(word, text), true);
  const forms = unreadFormsIn(line);
  if (forms !== null) return withheld(t.unreadNumeralForm(forms, text));
  const type = unsupportedBetTypeIn(line);
  if (type !== null) return withheld(t.unsupportedBetType(type, text));
  const prepared = prepareLine(line);
  if (prepared === TOO_MANY_PARTS) return withheld(t.tooManyParts(text));
  return prepared === null ? AS_WRITTEN : { withheld: null, prepared, takesBack: false };
}

