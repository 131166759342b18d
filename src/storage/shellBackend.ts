// The days in the shell's day store, reached through the bridge. The store is opened, and what
// local storage still holds moved in, before the first use; until that has succeeded every use
// tries it again. A save sends only what changed; a failure answers with the shell's own text.
import { ErrorHandler, ErrorLevel } from '../services';
import { bridgeContract } from '../services/contract';
import { bookText } from '../strings/book';
import type { ParsedBet } from '../types';
import { RETENTION_DAYS, isEmptyDay, readDailyData } from './dailyData';
import type { ReadDay } from './dailyData';
import type { DayBackend, DayWrite, LoadedDay, MovedAside, WriteOutcome } from './dayBackend';
import { BETS_PAGE, REMOVE_DATES_MAX, toDaySave } from './dayStoreApi';
import type { DayStoreApi } from './dayStoreApi';
import { moveIn } from './moveIn';
import type { DaySummary } from './retention';
import { storageContext } from './storageContext';

/** How long after a failed write the store tries again by itself. */
export const RETRY_DELAY_MS = 5_000;

export class ShellDayBackend implements DayBackend {
  readonly retryDelayMs = RETRY_DELAY_MS;
  private ready: Promise<void> | null = null;
  private movedAside: string | null = null;
  private logMovedAside: string | null = null;
  /** Entries of moved-in days that could not be read; their text is kept as a copy already. */
  private readonly unreadByMove = new Map<string, number>();

  constructor(
    private readonly api: DayStoreApi,
    private readonly storage: () => Storage,
    private readonly now: () => number,
  ) {}

  async open(): Promise<MovedAside> {
    try {
      await this.connect();
    } catch {
      // the loads that follow try again and tell the failure
    }
    return { movedAside: this.movedAside, logMovedAside: this.logMovedAside };
  }

  async load(date: string): Promise<LoadedDay> {
    const context = storageContext(bookText.storage.loadOperation, ErrorLevel.ERROR, { date });
    const result = await ErrorHandler.safeAsync(() => this.read(date), context);
    return result.success && result.data ? result.data : { kind: 'failed', cause: result.error ?? null };
  }

  async write(write: DayWrite): Promise<WriteOutcome> {
    const { record, copyFirst } = write;
    const context = storageContext(bookText.storage.saveOperation, ErrorLevel.ERROR, {
      date: record.date,
      betsCount: record.bets.length,
    });
    let copied = false;
    const result = await ErrorHandler.safeAsync(async () => {
      await this.connect();
      if (copyFirst) {
        await this.api.keepCopy(copyFirst.key, copyFirst.text);
        copied = true;
      }
      return this.api.save(toDaySave(write));
    }, context);
    // Counts other than the record's mean the store does not hold what the page thinks it sent.
    const counts = result.data;
    const saved =
      result.success &&
      counts?.betCount === record.bets.length &&
      counts.adjustmentCount === record.adjustmentRecords.length;
    const cause = result.success ? null : (result.error ?? null);
    // Either way the positions the page writes from are no longer known to be right.
    const rewriteWhole = result.success ? !saved : cause === bridgeContract.dayStoreFailures.positionRefused;
    return { saved, copied, cause, rewriteWhole };
  }

  async sweep(select: (days: DaySummary[]) => string[]): Promise<void> {
    const context = storageContext(bookText.storage.cleanupOperation, ErrorLevel.INFO, { retentionDays: RETENTION_DAYS });
    await ErrorHandler.safeAsync(async () => {
      await this.connect();
      const days: DaySummary[] = [];
      for (const date of (await this.api.open()).dates) {
        const row = await this.api.load(date);
        if (row === null) continue;
        // A day row that cannot be read is no sign of an empty day.
        const empty = row.odds !== null && isEmptyDay(row.betCount, row.adjustmentRecords.length, row.odds);
        days.push({ date, empty, updatedAt: row.updatedAt });
      }
      const expired = select(days);
      for (let i = 0; i < expired.length; i += REMOVE_DATES_MAX) {
        await this.api.remove(expired.slice(i, i + REMOVE_DATES_MAX));
      }
    }, context);
  }

  /** Opens the store and moves local storage in; shared by concurrent uses, tried again after a failure. */
  private connect(): Promise<void> {
    if (!this.ready) {
      const ready = (async () => {
        const opened = await this.api.open();
        this.movedAside ??= opened.movedAside;
        this.logMovedAside ??= opened.logMovedAside;
        const unread = await moveIn(this.api, this.storage, opened.dates, this.now());
        for (const [date, dropped] of unread) this.unreadByMove.set(date, dropped);
      })();
      this.ready = ready;
      ready.catch(() => {
        if (this.ready === ready) this.ready = null;
      });
    }
    return this.ready;
  }

  private async read(date: string): Promise<LoadedDay> {
    await this.connect();
    const unreadByMove = this.unreadByMove.get(date) ?? 0;
    const row = await this.api.load(date);
    if (row === null) return { kind: 'absent', dropped: unreadByMove, raw: null };
    const { createdAt, updatedAt, odds, adjustmentRecords } = row;
    const bets = await this.readBets(date, row.betCount);
    const value = { date, bets, odds, adjustmentRecords, createdAt, updatedAt };
    // A date and a list of bets: always a record. Rows the shell could not read are null and
    // dropped here; the shell keeps their text when the day is written over them.
    const read = readDailyData(value, date, this.now()) as ReadDay;
    const unreadable = nullsIn(bets) + nullsIn(adjustmentRecords) + (odds === null ? 1 : 0);
    // Anything else dropped is kept as a copy first: only those entries, so the copy stays small.
    const raw =
      read.dropped > unreadable
        ? JSON.stringify({
            ...value,
            bets: leftOut(bets, read.record.bets),
            adjustmentRecords: leftOut(adjustmentRecords, read.record.adjustmentRecords),
          })
        : null;
    const stored = { bets: asStored(bets), adjustments: asStored(adjustmentRecords) };
    return { kind: 'record', record: read.record, stored, dropped: read.dropped + unreadByMove, raw };
  }

  /** All the day's bets, page by page; a short answer fails the read rather than hide bets. */
  private async readBets(date: string, count: number): Promise<(ParsedBet | null)[]> {
    const bets: (ParsedBet | null)[] = [];
    while (bets.length < count) {
      const page = await this.api.bets(date, bets.length, Math.min(BETS_PAGE, count - bets.length));
      if (page.length === 0) break;
      for (const bet of page) bets.push(bet);
    }
    if (bets.length !== count) throw new Error(bookText.storage.shortRead);
    return bets;
  }
}

function nullsIn(list: readonly unknown[]): number {
  let n = 0;
  for (const entry of list) if (entry === null) n += 1;
  return n;
}

/** The stored entries that reading dropped, but for the rows the shell could not read. */
function leftOut<T>(stored: readonly (T | null)[], kept: readonly T[]): T[] {
  const keptSet = new Set(kept);
  return stored.filter((entry): entry is T => entry !== null && !keptSet.has(entry));
}

/**
 * What the page may write from. A list holding rows the shell could not read counts as holding
 * nothing, so the next write sends it whole from position 0: positions stay those of the store,
 * and the unreadable rows are written over (the shell keeps their text then).
 */
function asStored<T>(list: readonly (T | null)[]): readonly T[] {
  return list.includes(null) ? [] : (list as readonly T[]);
}
