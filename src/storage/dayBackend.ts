// What the daily store needs from the place that keeps the days. Local storage answers at once,
// the shell's day store later: every step takes a value or a promise of one, so the same store
// runs synchronously over the first and asynchronously over the second.
import type { AdjustmentRecord, ParsedBet } from '../types';
import type { DailyData } from './dailyData';
import type { DaySummary } from './retention';

export type Maybe<T> = T | Promise<T>;

/** Runs `next` on the value: at once when there is one, else when the promise settles. */
export function andThen<T, U>(value: Maybe<T>, next: (value: T) => Maybe<U>): Maybe<U> {
  return value instanceof Promise ? value.then(next) : next(value);
}

/** Runs `step` on each item in turn, waiting for each before the next. */
export function inTurn<T>(items: readonly T[], step: (item: T) => Maybe<void>): Maybe<void> {
  let i = 0;
  const next = (): Maybe<void> => {
    while (i < items.length) {
      const result = step(items[i++] as T);
      if (result instanceof Promise) return result.then(next);
    }
  };
  return next();
}

/** The lists of a day as the backend holds them. */
export interface StoredLists {
  bets: readonly ParsedBet[];
  adjustments: readonly AdjustmentRecord[];
}

export const NO_LISTS: StoredLists = { bets: [], adjustments: [] };

/**
 * A day as read. `dropped` counts stored entries the record leaves out; `raw` is the stored text
 * to keep as a copy before the day is written again (null when there is none to keep, or when
 * it has been kept already).
 */
export type LoadedDay =
  | { kind: 'absent'; dropped: number; raw: string | null }
  | { kind: 'record'; record: DailyData; stored: StoredLists; dropped: number; raw: string | null }
  /** The day could not be read; what it holds is unknown. */
  | { kind: 'failed'; cause: string | null };

/** One part of a write: the stored entries at positions >= `from` are replaced by `items`. */
export interface ListPart<T> {
  from: number;
  items: readonly T[];
}

export interface DayWrite {
  /** The whole record, as it is now in memory. */
  record: DailyData;
  /** What changed against what the backend was last known to hold. */
  bets: ListPart<ParsedBet>;
  adjustments: ListPart<AdjustmentRecord>;
  /** A stored text to keep under `key` before the day is written over. */
  copyFirst: { key: string; text: string } | null;
}

export interface WriteOutcome {
  saved: boolean;
  /** The copy asked for was kept (false also when none was asked for). */
  copied: boolean;
  /** The backend's own text of a failure, when it gives one. */
  cause: string | null;
  /** The backend holds something else of the day than it was last known to: the next write sends it whole. */
  rewriteWhole: boolean;
}

export interface MovedAside {
  movedAside: string | null;
  logMovedAside: string | null;
}

export interface DayBackend {
  /** Gets the backend ready; answers a damaged store file, and a log that was not the file's own,
   * that this start moved aside. */
  open(): Maybe<MovedAside>;
  load(date: string): Maybe<LoadedDay>;
  write(write: DayWrite): Maybe<WriteOutcome>;
  /** Removes the stored days that `select` picks from all stored days. */
  sweep(select: (days: DaySummary[]) => string[]): Maybe<void>;
  /** After a failed write, try again by itself after this many ms (null: only at the next change). */
  readonly retryDelayMs: number | null;
}
