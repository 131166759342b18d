// The days in the web view's local storage, one JSON text per day under its own key. Every
// access is guarded: merely touching storage can throw, and no failure may reach the page.
import { ErrorHandler, ErrorLevel } from '../services';
import { bookText } from '../strings/book';
import { DAILY_KEY_PREFIX, RETENTION_DAYS, dailyKey, entriesOfUnreadable, readDailyData, summaryOfStored } from './dailyData';
import type { DayBackend, DayWrite, LoadedDay, MovedAside, WriteOutcome } from './dayBackend';
import type { DaySummary } from './retention';
import { storageContext } from './storageContext';

export class LocalDayBackend implements DayBackend {
  readonly retryDelayMs = null;

  constructor(
    private readonly storage: () => Storage,
    private readonly now: () => number,
  ) {}

  open(): MovedAside {
    return { movedAside: null, logMovedAside: null };
  }

  /** A value that is no record counts as absent, its text kept for a copy. */
  load(date: string): LoadedDay {
    const context = storageContext(bookText.storage.loadOperation, ErrorLevel.ERROR, { date });
    const raw = ErrorHandler.safeSync(() => this.storage().getItem(dailyKey(date)), context, null);
    if (!raw.success || raw.data === null || raw.data === undefined) return { kind: 'absent', dropped: 0, raw: null };
    const text = raw.data;
    const parsed = ErrorHandler.safeSync<unknown>(() => JSON.parse(text), context, undefined);
    const read = parsed.success ? readDailyData(parsed.data, date, this.now()) : null;
    if (!read) return { kind: 'absent', dropped: entriesOfUnreadable(parsed.data), raw: text };
    // Every write here is whole, so what the store holds needs no closer account.
    const stored = { bets: read.record.bets, adjustments: read.record.adjustmentRecords };
    return { kind: 'record', record: read.record, stored, dropped: read.dropped, raw: text };
  }

  /** Writes the whole record; the copy asked for comes first, and without it nothing is written. */
  write({ record, copyFirst }: DayWrite): WriteOutcome {
    const context = storageContext(bookText.storage.saveOperation, ErrorLevel.ERROR, {
      date: record.date,
      betsCount: record.bets.length,
    });
    const copied =
      copyFirst !== null &&
      ErrorHandler.safeSync(() => this.storage().setItem(copyFirst.key, copyFirst.text), context, undefined).success;
    // Every write here is whole already.
    if (copyFirst !== null && !copied) return { saved: false, copied, cause: null, rewriteWhole: false };
    const saved = ErrorHandler.safeSync(
      () => this.storage().setItem(dailyKey(record.date), JSON.stringify(record)),
      context,
      undefined,
    ).success;
    return { saved, copied, cause: null, rewriteWhole: false };
  }

  /** Walks the keys once; keys of other prefixes are never touched. */
  sweep(select: (days: DaySummary[]) => string[]): void {
    ErrorHandler.safeSync(
      () => {
        const storage = this.storage();
        const days: DaySummary[] = [];
        for (let i = 0; i < storage.length; i++) {
          const key = storage.key(i);
          if (key !== null && key.startsWith(DAILY_KEY_PREFIX)) {
            days.push(summaryOfStored(key.slice(DAILY_KEY_PREFIX.length), parseOrNull(storage.getItem(key))));
          }
        }
        for (const date of select(days)) storage.removeItem(dailyKey(date));
      },
      storageContext(bookText.storage.cleanupOperation, ErrorLevel.INFO, { retentionDays: RETENTION_DAYS }),
      undefined,
    );
  }
}

function parseOrNull(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}
