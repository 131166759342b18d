// The times and dates that pasted chat messages carry (「12:30」, 「2026-12-16」): no number of a
// bet may begin inside one.
import { isDigit } from './textClasses';

const C_COLON = 58;
const DATE_JOINERS = new Set(Array.from('-/.', (c) => c.charCodeAt(0)));

function digitsEnd(text: string, i: number): number {
  while (isDigit(text.charCodeAt(i))) i++;
  return i;
}

/** Whether exactly one or two digits stand at i, as hours, months and days are written: their end, or -1. */
function oneOrTwoDigitsEnd(text: string, i: number): number {
  const end = digitsEnd(text, i);
  return end - i === 1 || end - i === 2 ? end : -1;
}

/** A colon and exactly two digits at i (minutes, seconds). */
function sixtiethsAt(text: string, i: number): boolean {
  return text.charCodeAt(i) === C_COLON && digitsEnd(text, i + 1) - i === 3;
}

/** `H:MM` or `HH:MM`, then `:SS` if it follows, from `start`: its end, or -1. */
function timeEnd(text: string, start: number): number {
  const hours = oneOrTwoDigitsEnd(text, start);
  if (hours < 0 || !sixtiethsAt(text, hours)) return -1;
  return sixtiethsAt(text, hours + 3) ? hours + 6 : hours + 3;
}

/** A four-digit year, month and day, joined twice by the same -, / or . (「2024/05/01」), from `start`. */
function dateEnd(text: string, start: number): number {
  const year = start + 4;
  const joiner = text.charCodeAt(year);
  if (digitsEnd(text, start) !== year || !DATE_JOINERS.has(joiner)) return -1;
  const month = oneOrTwoDigitsEnd(text, year + 1);
  if (month < 0 || text.charCodeAt(month) !== joiner) return -1;
  return oneOrTwoDigitsEnd(text, month + 1);
}

/** Where the time or date written from the digit run at `start` ends, or -1. */
export function timeOrDateEnd(text: string, start: number): number {
  const time = timeEnd(text, start);
  return time >= 0 ? time : dateEnd(text, start);
}

/** Whether a time or date as `timeOrDateEnd` finds it is a real one, not only written like one (「25:30」). */
export function isRealTimeOrDate(written: string): boolean {
  if (written.includes(':')) {
    const [hours, minutes, seconds = 0] = written.split(':').map(Number);
    return hours <= 23 && minutes <= 59 && seconds <= 59;
  }
  const [, month, day] = written.split(/[-/.]/).map(Number);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
