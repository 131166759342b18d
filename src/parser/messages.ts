// Where the messages of a paste begin. A line that takes back or changes a bet reaches back only
// within its own message: to the blank line or chat header before it, or to the paste's start.
import { HORIZONTAL_SPACE_CLASS as H } from './textClasses';

const DATE = '(?:\\d{4}[-/.年]\\d{1,2}[-/.月]\\d{1,2}日?|\\d{1,2}[-/.]\\d{1,2}(?:[-/.]\\d{4})?|\\d{1,2}月\\d{1,2}日)';
const TIME = '\\d{1,2}[:：]\\d\\d(?![\\d])';
// What may stand before a header's date or time: a name, an opening bracket.
const LEAD = `^[${H}]*(?:[^\\s\\d:：\\[【(（]{1,20}[${H}]+)?[\\[【(（]?[${H}]*`;
// A time, a date before it if any, after that lead, where the line begins (「[1/27 22:50] 张三:」,
// 「王五 3/10 13:57」, 「2026-06-19 01:19 张三」).
const HEADER = new RegExp(`${LEAD}(?:${DATE}[${H}]+)?${TIME}`);
const HEADER_LEAD = new RegExp(`${LEAD}$`);
// A header is short: only the line's first characters are searched, however long it is.
const HEADER_REACH = 64;

const C_COLON = ':'.charCodeAt(0);
const C_WIDE_COLON = '：'.charCodeAt(0);

/** Whether the line begins with a chat app's header, and so begins a message. */
export function startsMessage(line: string): boolean {
  // A header's time holds a colon among the first characters; most lines hold none there.
  const reach = Math.min(line.length, HEADER_REACH + 1);
  for (let i = 0; i < reach; i++) {
    const code = line.charCodeAt(i);
    if (code === C_COLON || code === C_WIDE_COLON) return HEADER.test(line.length > HEADER_REACH ? line.slice(0, HEADER_REACH) : line);
  }
  return false;
}

/** Whether a date or time at i stands where a chat header's does, at the line's start. */
export function inHeaderPlace(line: string, i: number): boolean {
  return i <= HEADER_REACH && HEADER_LEAD.test(line.slice(0, i));
}
