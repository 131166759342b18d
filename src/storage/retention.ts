// Which stored days the clean-up removes. Age alone would trust the clock: one minute with the
// clock a year ahead would make every day look old. A day also needs seven newer stored days
// before it goes, so the week a correct clock keeps survives a clock far ahead.
import { DAY_MS, RETENTION_DAYS, dayStart } from './dailyData';

/**
 * The dates (YYYY-MM-DD) among `dates` to remove at `now`: a day that began more than seven
 * days before now and has at least seven newer days among `dates`. Texts that are not dates are
 * never removed and count for nothing.
 */
export function expiredDays(dates: readonly string[], now: number): string[] {
  const cutoff = now - RETENTION_DAYS * DAY_MS;
  const days: { date: string; start: number }[] = [];
  for (const date of dates) {
    const start = dayStart(date);
    if (start !== null) days.push({ date, start });
  }
  // Newest first: a day's place in the list is the number of newer days.
  days.sort((a, b) => b.start - a.start);
  return days.filter((day, newer) => newer >= RETENTION_DAYS && day.start < cutoff).map((day) => day.date);
}
