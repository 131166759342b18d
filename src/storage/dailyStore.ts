// One record per UTC day in local storage: load or create at start, write on every change,
// follow the date while the page runs, drop records older than seven days.
import { ErrorHandler, ErrorLevel, ErrorType } from '../services';
import type { ErrorContext } from '../services';
import { bookText } from '../strings/book';
import type { AdjustmentRecord, ParsedBet } from '../types';
import {
  CORRUPT_KEY_PREFIX,
  DAILY_KEY_PREFIX,
  DATE_CHECK_INTERVAL_MS,
  DAY_MS,
  DEFAULT_ODDS,
  RETENTION_DAYS,
  createDailyData,
  dailyKey,
  entriesOfUnreadable,
  isUsableOdds,
  readDailyData,
  sumAmounts,
  utcDate,
} from './dailyData';
import type { DailyData } from './dailyData';
import { expiredDays } from './retention';

export interface DailyStoreState {
  currentDate: string;
  todayData: DailyData | null;
  isLoading: boolean;
  /** True from a failed write until the next write that succeeds. */
  saveFailed: boolean;
  /** How many runs of failed writes there have been; each run is reported once. */
  saveFailureRuns: number;
  /** The last day opened whose stored text was not read whole, until the user has seen it. */
  damagedDay: DamagedDay | null;
}

export interface DamagedDay {
  date: string;
  /** Stored entries left unread; the stored text itself is kept (copied aside before any write). */
  dropped: number;
}

export interface DailyStoreOptions {
  /** Where records live; read on every access because merely touching storage can throw. */
  storage?: () => Storage;
  now?: () => number;
  /** Called once at the first failed write of a run of failures. */
  onSaveFailed?: () => void;
  /** Called when a change of date opens a day that already has a stored record. */
  onStoredDayOpened?: (record: DailyData) => void;
}

type Loaded =
  | { kind: 'absent' }
  | { kind: 'damaged'; raw: string; dropped: number }
  | { kind: 'record'; record: DailyData; raw: string; dropped: number };

const storageContext = (operation: string, level: ErrorContext['level'], data: ErrorContext['data']): ErrorContext => ({
  type: ErrorType.STORAGE,
  level,
  operation,
  data,
});

export class DailyStore {
  private state: DailyStoreState = {
    currentDate: '',
    todayData: null,
    isLoading: true,
    saveFailed: false,
    saveFailureRuns: 0,
    damagedDay: null,
  };
  private readonly listeners = new Set<() => void>();
  private timer: ReturnType<typeof setInterval> | undefined;
  private readonly storage: () => Storage;
  private readonly now: () => number;
  /**
   * The stored text of the day in use when the record in memory does not hold all of it (unreadable,
   * or entries dropped): it is copied aside before anything is written under its key.
   */
  private uncopied: { key: string; raw: string } | null = null;
  onSaveFailed: (() => void) | undefined;
  onStoredDayOpened: ((record: DailyData) => void) | undefined;

  constructor(options: DailyStoreOptions = {}) {
    this.storage = options.storage ?? (() => globalThis.localStorage);
    this.now = options.now ?? (() => Date.now());
    this.onSaveFailed = options.onSaveFailed;
    this.onStoredDayOpened = options.onStoredDayOpened;
  }

  getState = (): DailyStoreState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Loads or creates today's record, cleans up and starts the date check. */
  start = (): void => {
    this.stop();
    this.openDay(utcDate(this.now()));
    this.cleanUp();
    this.startDateCheck();
  };

  stop = (): void => {
    if (this.timer !== undefined) clearInterval(this.timer);
    this.timer = undefined;
  };

  /** Switches to the record of the new UTC day when the date has changed. */
  checkDate = (): void => {
    const today = utcDate(this.now());
    if (today === this.state.currentDate) return;
    this.openDay(today);
    this.cleanUp();
    this.startDateCheck();
  };

  updateBets = (bets: ParsedBet[], odds?: number, adjustmentRecords?: AdjustmentRecord[]): void => {
    const current = this.state.todayData;
    if (!current) return;
    this.replace({
      ...current,
      bets,
      totalAmount: sumAmounts(bets),
      odds: odds ? odds : current.odds ? current.odds : DEFAULT_ODDS,
      adjustmentRecords: adjustmentRecords ?? current.adjustmentRecords ?? [],
      updatedAt: this.now(),
    });
  };

  updateAdjustmentRecords = (adjustmentRecords: AdjustmentRecord[]): void => {
    const current = this.state.todayData;
    if (!current) return;
    this.replace({ ...current, adjustmentRecords, updatedAt: this.now() });
  };

  /** Replaces the day's record by an empty one; the given odds survive (the default otherwise). */
  clearTodayData = (odds?: number): void => {
    if (!this.state.todayData) return;
    const kept = isUsableOdds(odds) ? odds : DEFAULT_ODDS;
    this.replace(createDailyData(this.state.currentDate, this.now(), kept));
  };

  /** The user has seen the notice of the damaged day. */
  dismissDamagedDay = (): void => {
    if (this.state.damagedDay) this.setState({ damagedDay: null });
  };

  /** The stored records of the last `days` UTC days, newest first; days without one are skipped. */
  getHistoryData = (days = RETENTION_DAYS): DailyData[] => {
    const now = this.now();
    const records: DailyData[] = [];
    for (let k = 0; k < days; k++) {
      const loaded = this.load(utcDate(now - k * DAY_MS));
      if (loaded.kind === 'record') records.push(loaded.record);
    }
    return records;
  };

  private setState(patch: Partial<DailyStoreState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) listener();
  }

  private startDateCheck(): void {
    this.stop();
    this.timer = setInterval(this.checkDate, DATE_CHECK_INTERVAL_MS);
  }

  private replace(record: DailyData): void {
    this.setState({ todayData: record });
    this.save(record);
  }

  private load(date: string): Loaded {
    const context = storageContext(bookText.storage.loadOperation, ErrorLevel.ERROR, { date });
    const raw = ErrorHandler.safeSync(() => this.storage().getItem(dailyKey(date)), context, null);
    if (!raw.success || raw.data === null || raw.data === undefined) return { kind: 'absent' };
    const text = raw.data;
    const parsed = ErrorHandler.safeSync<unknown>(() => JSON.parse(text), context, undefined);
    const read = parsed.success ? readDailyData(parsed.data, date, this.now()) : null;
    return read
      ? { kind: 'record', raw: text, ...read }
      : { kind: 'damaged', raw: text, dropped: entriesOfUnreadable(parsed.data) };
  }

  /**
   * Makes `date` the day in use. A day that already has a record keeps it: the date can come
   * back to a day already worked on (clock changes, a restart around midnight), and its record
   * is handed to whoever shows the day. A day without a usable record gets a new empty one.
   */
  private openDay(date: string): void {
    const { currentDate: previous, saveFailed, todayData: left } = this.state;
    // What could not be stored of the day being left gets one more try before it leaves memory.
    if (previous !== '' && previous !== date && saveFailed && left) this.save(left);
    const loaded = this.load(date);
    const whole = loaded.kind === 'absent' || loaded.dropped === 0;
    this.uncopied = whole ? null : { key: dailyKey(date), raw: loaded.raw };
    // The log is muted outside development, so the page itself tells the user (until dismissed).
    const damagedDay = whole ? this.state.damagedDay : { date, dropped: loaded.dropped };
    if (!whole) {
      ErrorHandler.getLogger().log(
        bookText.storage.incompleteRecord,
        storageContext(bookText.storage.loadOperation, ErrorLevel.WARN, { date }),
      );
    }
    if (loaded.kind === 'record') {
      this.setState({ currentDate: date, todayData: loaded.record, isLoading: false, damagedDay });
      if (previous !== '' && previous !== date) this.onStoredDayOpened?.(loaded.record);
      return;
    }
    const record = createDailyData(date, this.now());
    this.setState({ currentDate: date, todayData: record, isLoading: false, damagedDay });
    this.save(record);
  }

  /** Copies the stored text that the record in use does not fully hold; false when that failed. */
  private setAsideUncopied(context: ErrorContext): boolean {
    const pending = this.uncopied;
    if (!pending) return true;
    const copied = ErrorHandler.safeSync(
      () => this.storage().setItem(`${CORRUPT_KEY_PREFIX}${pending.key}_${this.now()}`, pending.raw),
      context,
      undefined,
    );
    if (copied.success) this.uncopied = null;
    return copied.success;
  }

  /** Writes the record, after its key's old text has been copied aside when that is needed. */
  private save(record: DailyData): void {
    const context = storageContext(bookText.storage.saveOperation, ErrorLevel.ERROR, {
      date: record.date,
      betsCount: record.bets.length,
    });
    // Without the copy the old text stays where it is, and the record lives in memory only.
    const written =
      this.setAsideUncopied(context) &&
      ErrorHandler.safeSync(() => this.storage().setItem(dailyKey(record.date), JSON.stringify(record)), context, undefined)
        .success;
    if (written) {
      if (this.state.saveFailed) this.setState({ saveFailed: false });
    } else if (!this.state.saveFailed) {
      this.setState({ saveFailed: true, saveFailureRuns: this.state.saveFailureRuns + 1 });
      this.onSaveFailed?.();
    }
  }

  private cleanUp(): number {
    const result = ErrorHandler.safeSync(
      () => {
        const storage = this.storage();
        const dates: string[] = [];
        for (let i = 0; i < storage.length; i++) {
          const key = storage.key(i);
          if (key !== null && key.startsWith(DAILY_KEY_PREFIX)) dates.push(key.slice(DAILY_KEY_PREFIX.length));
        }
        const expired = expiredDays(dates, this.now());
        for (const date of expired) storage.removeItem(dailyKey(date));
        return expired.length;
      },
      storageContext(bookText.storage.cleanupOperation, ErrorLevel.INFO, { retentionDays: RETENTION_DAYS }),
      0,
    );
    return result.data ?? 0;
  }
}
