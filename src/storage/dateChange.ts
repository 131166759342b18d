// Tells the ordinary midnight from a clock that was set or jumped. At midnight the page goes on
// with the work it shows into the new day; after a jump the day it shows is replaced by the
// record of the new date, and the bets shown before stay under the date they were saved under.
import { DATE_CHECK_INTERVAL_MS, DAY_MS, dayStart, utcDate } from './dailyData';

/**
 * The most the clock may have moved since the last date check for a new date to be the ordinary
 * midnight: one check interval, and one more for a timer that fires late on a busy machine.
 */
export const ROLL_OVER_MAX_MS = 2 * DATE_CHECK_INTERVAL_MS;

/**
 * True when the date has gone from `previous` to `date` as the ordinary midnight does: `date` is
 * the day after `previous`, and the clock has moved forward by no more than `ROLL_OVER_MAX_MS`
 * since the last check (`elapsedMs`). Anything else is a clock jump: a correction, a jump ahead
 * or back, or a machine that slept through midnight.
 */
export function isRollOver(previous: string, date: string, elapsedMs: number): boolean {
  const start = dayStart(previous);
  if (start === null || utcDate(start + DAY_MS) !== date) return false;
  return elapsedMs >= 0 && elapsedMs <= ROLL_OVER_MAX_MS;
}
