// What a save sends: only what changed against what the backend was last known to hold.
import type { DailyData } from './dailyData';
import type { DayWrite, ListPart, StoredLists } from './dayBackend';

/**
 * The tail of `list` past `stored` when `list` is `stored` with entries added at its end (the
 * same entries, not equal copies); anything else rewrites the whole list from position 0.
 */
export function listPart<T>(stored: readonly T[], list: readonly T[]): ListPart<T> {
  if (list.length < stored.length) return { from: 0, items: list };
  for (let i = 0; i < stored.length; i++) {
    if (list[i] !== stored[i]) return { from: 0, items: list };
  }
  return { from: stored.length, items: list.slice(stored.length) };
}

export function planWrite(record: DailyData, stored: StoredLists, copyFirst: DayWrite['copyFirst']): DayWrite {
  return {
    record,
    bets: listPart(stored.bets, record.bets),
    adjustments: listPart(stored.adjustments, record.adjustmentRecords),
    copyFirst,
  };
}
