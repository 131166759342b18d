// Which stored days the clean-up removes. Age alone would trust the clock: one minute with the
// clock a year ahead would make every day look old. A day also needs seven newer days that hold
// something before it goes, so the week a correct clock keeps survives a clock far ahead, and a
// day the clock merely passed through (nothing in it) pushes no other day out.
import { DATE_CHECK_INTERVAL_MS, DAY_MS, RETENTION_DAYS, dayStart } from './dailyData';

/** What the clean-up needs to know of one stored day. */
export interface DaySummary {
  /** The date it is stored under; a text that is no date is never removed. */
  date: string;
  /** It holds no bet, no adjustment and the default odds (or cannot be read at all). */
  empty: boolean;
  /** When it was last written, when known. */
  updatedAt: number | null;
}

/**
 * Written after its own day was over: the page learnt its date was wrong and wrote it again, or
 * its bets were saved while the clock showed the wrong date. Such a day gets the same seven days
 * from that write as any other day gets from its date. A write within the first minute of the
 * next day is the ordinary midnight, noticed at the next date check.
 */
function writtenLate(day: DaySummary, start: number, cutoff: number): boolean {
  return day.updatedAt !== null && day.updatedAt >= cutoff && day.updatedAt > start + DAY_MS + DATE_CHECK_INTERVAL_MS;
}

/**
 * The dates among `days` to remove at `now`: a day that began more than seven days before now,
 * with at least seven newer days that are not empty, and not written late. A date in `kept` (a
 * day this run has put bets or adjustments in) is never removed.
 */
export function expiredDays(days: readonly DaySummary[], now: number, kept: ReadonlySet<string> = new Set()): string[] {
  const cutoff = now - RETENTION_DAYS * DAY_MS;
  const dated: { day: DaySummary; start: number }[] = [];
  for (const day of days) {
    const start = dayStart(day.date);
    if (start !== null) dated.push({ day, start });
  }
  dated.sort((a, b) => b.start - a.start);
  const expired: string[] = [];
  // Newest first: the days that count, seen so far, are the newer ones.
  let newer = 0;
  for (const { day, start } of dated) {
    if (newer >= RETENTION_DAYS && start < cutoff && !kept.has(day.date) && !writtenLate(day, start, cutoff)) {
      expired.push(day.date);
    }
    if (!day.empty) newer += 1;
  }
  return expired;
}
