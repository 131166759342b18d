// The times and dates that pasted chat messages carry (「12:30」, 「12：30」, 「12点30」,
// 「2026-12-16」, 「12-16」): no number of a bet may begin inside one.
import { isDigit, isHorizontalSpace } from './textClasses';

const C_COLON = 58;
const C_FULL_WIDTH_COLON = 0xff1a;
const C_EACH = '各'.charCodeAt(0);
const C_SLASH = 47;
const C_HALF = '半'.charCodeAt(0);
const C_MINUTE = '分'.charCodeAt(0);
const CLOCK_WORDS = new Set(Array.from('点點时時', (c) => c.charCodeAt(0)));
const DATE_JOINERS = new Set(Array.from('-/.', (c) => c.charCodeAt(0)));
const SHORT_DATE_JOINERS = new Set(Array.from('-.', (c) => c.charCodeAt(0)));

function isColon(code: number): boolean {
  return code === C_COLON || code === C_FULL_WIDTH_COLON;
}

function digitsEnd(text: string, i: number): number {
  while (isDigit(text.charCodeAt(i))) i++;
  return i;
}

/** Whether exactly one or two digits stand at i, as hours, months and days are written: their end, or -1. */
function oneOrTwoDigitsEnd(text: string, i: number): number {
  const end = digitsEnd(text, i);
  return end - i === 1 || end - i === 2 ? end : -1;
}

/** A colon of either width and exactly two digits at i (minutes, seconds). */
function sixtiethsAt(text: string, i: number): boolean {
  return isColon(text.charCodeAt(i)) && digitsEnd(text, i + 1) - i === 3;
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

/** Hours and 点 or 时, then minutes (and 分) or 半 if they follow (「12点30」, 「3点半」, 「9时5分」), from `start`. */
function clockWordEnd(text: string, start: number): number {
  const hours = oneOrTwoDigitsEnd(text, start);
  if (hours < 0 || !CLOCK_WORDS.has(text.charCodeAt(hours))) return -1;
  const after = hours + 1;
  if (text.charCodeAt(after) === C_HALF) return after + 1;
  if (!isDigit(text.charCodeAt(after))) return after;
  const minutes = oneOrTwoDigitsEnd(text, after);
  if (minutes < 0) return -1;
  return text.charCodeAt(minutes) === C_MINUTE ? minutes + 1 : minutes;
}

/**
 * A month and day joined by - or . (「12-16」, 「05.01」), then white space, from `start`: its end
 * before the white space, or -1. Written so, a list of an each bet is no date: one reaches 各
 * directly or over white space (「01.02各100」, 「01.02 各100」).
 */
function shortDateEnd(text: string, start: number): number {
  const month = oneOrTwoDigitsEnd(text, start);
  if (month < 0 || !SHORT_DATE_JOINERS.has(text.charCodeAt(month))) return -1;
  const day = oneOrTwoDigitsEnd(text, month + 1);
  if (day < 0 || !isHorizontalSpace(text.charCodeAt(day))) return -1;
  let next = day;
  while (isHorizontalSpace(text.charCodeAt(next))) next++;
  return next < text.length && text.charCodeAt(next) !== C_EACH ? day : -1;
}

/** A day and month in either order, then the same joiner and a four-digit year (「19/06/2026」), from `start`. */
function dayMonthYearEnd(text: string, start: number): number {
  const first = oneOrTwoDigitsEnd(text, start);
  const joiner = text.charCodeAt(first);
  if (first < 0 || !DATE_JOINERS.has(joiner)) return -1;
  const second = oneOrTwoDigitsEnd(text, first + 1);
  if (second < 0 || text.charCodeAt(second) !== joiner) return -1;
  return digitsEnd(text, second + 1) - second === 5 ? second + 5 : -1;
}

/**
 * A day and month joined by a slash, in either order, then white space and a time, as a chat
 * header writes them (「3/10 13:57」, 「[1/27 22:50]」), from `start`: its end before the white space.
 */
function slashDateBeforeTimeEnd(text: string, start: number): number {
  const first = oneOrTwoDigitsEnd(text, start);
  if (first < 0 || text.charCodeAt(first) !== C_SLASH) return -1;
  const day = oneOrTwoDigitsEnd(text, first + 1);
  if (day < 0 || !isHorizontalSpace(text.charCodeAt(day))) return -1;
  let next = day;
  while (isHorizontalSpace(text.charCodeAt(next))) next++;
  return timeEnd(text, next) >= 0 ? day : -1;
}

/** Where the time or date written from the digit run at `start` ends, or -1. */
export function timeOrDateEnd(text: string, start: number): number {
  const time = timeEnd(text, start);
  if (time >= 0) return time;
  const date = dateEnd(text, start);
  if (date >= 0) return date;
  const dayFirst = dayMonthYearEnd(text, start);
  if (dayFirst >= 0) return dayFirst;
  const header = slashDateBeforeTimeEnd(text, start);
  if (header >= 0) return header;
  const clock = clockWordEnd(text, start);
  return clock >= 0 ? clock : shortDateEnd(text, start);
}

/** Whether a time or date is written with 点 or 时 (「12点30」), which also spells a spoken decimal (「1点5」 is 1.5). */
export function isClockWordTime(written: string): boolean {
  return /[点點时時]/.test(written);
}

/** Whether a date is written as month and day alone (「12-16」), as a list of numbers can be too. */
export function isShortDate(written: string): boolean {
  return /^\d{1,2}[-.]\d{1,2}$/.test(written);
}

/** Whether a date is a day and month joined by a slash (「3/10」), which a slash bet is written like. */
export function isSlashDayAndMonth(written: string): boolean {
  return /^\d{1,2}\/\d{1,2}$/.test(written);
}

/** Whether a time or date as `timeOrDateEnd` finds it is a real one, not only written like one (「25:30」). */
export function isRealTimeOrDate(written: string): boolean {
  if (/[:：点點时時]/.test(written)) {
    const [hours, minutes = 0, seconds = 0] = written.split(/[:：点點时時]/).map((part) => (part === '' || part === '半' ? 0 : parseInt(part, 10)));
    return hours <= 23 && minutes <= 59 && seconds <= 59;
  }
  const pieces = written.split(/[-/.]/);
  const parts = pieces.map(Number);
  // A year of a chat's date is near today's: 「21/2/1000」 is no date.
  const year = pieces.findIndex((piece) => piece.length === 4);
  if (year >= 0 && (parts[year] < 1900 || parts[year] > 2100)) return false;
  // A day and month joined by a slash, or before the year, may come in either order.
  if (written.includes('/') && parts.length === 2) return isMonthAndDay(parts[0], parts[1]) || isMonthAndDay(parts[1], parts[0]);
  if (pieces[2]?.length === 4) return isMonthAndDay(parts[0], parts[1]) || isMonthAndDay(parts[1], parts[0]);
  const [month, day] = parts.length === 2 ? parts : parts.slice(1);
  return isMonthAndDay(month, day);
}

function isMonthAndDay(month: number, day: number): boolean {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
