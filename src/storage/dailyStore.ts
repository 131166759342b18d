// One record per UTC day: load or create at start, write on every change, follow the date while
// the page runs, drop old records. Where the days live is the backend's business (local storage,
// or the shell's day store); the rules about them are here. A day is written once it holds
// something, so a date the clock merely passes through leaves no record behind.
import { ErrorHandler, ErrorLevel } from '../services';
import { bookText } from '../strings/book';
import type { AdjustmentRecord, ParsedBet } from '../types';
import {
  CORRUPT_KEY_PREFIX,
  DATE_CHECK_INTERVAL_MS,
  DAY_MS,
  DEFAULT_ODDS,
  RETENTION_DAYS,
  createDailyData,
  dailyKey,
  isUsableOdds,
  isEmptyDay,
  mergeDays,
  sumAmounts,
  utcDate,
} from './dailyData';
import type { DailyData } from './dailyData';
import { NO_LISTS, andThen, inTurn } from './dayBackend';
import type { DayBackend, LoadedDay, Maybe, StoredLists } from './dayBackend';
import { isRollOver } from './dateChange';
import { LocalDayBackend } from './localBackend';
import { expiredDays } from './retention';
import { storageContext } from './storageContext';
import { TaskQueue } from './taskQueue';
import { planWrite } from './writePlan';

export interface DailyStoreState {
  currentDate: string;
  todayData: DailyData | null;
  /** True until the first day has been read. */
  isLoading: boolean;
  /** True from a change until the store has acknowledged it: a write waits its turn or is on its way. */
  saving: boolean;
  /** True from a failed write until the store has acknowledged a later one. */
  saveFailed: boolean;
  /** How many runs of failed writes there have been; each run is reported once. */
  saveFailureRuns: number;
  /** The store's own words for the last failure of the run, when it gave any. */
  saveFailureCause: string | null;
  /** The last day opened whose stored text was not read whole, until the user has seen it. */
  damagedDay: DamagedDay | null;
  /** Where a damaged store file was moved aside at this start, until the user has seen it. */
  movedAside: string | null;
  /** Where a log that was not the store file's own was moved aside at this start, until the user has seen it. */
  logMovedAside: string | null;
  /** The dates under which the bets shown before another day replaced them were saved, until the user has seen them. */
  savedUnder: readonly string[];
}

export interface DamagedDay {
  date: string;
  /** Stored entries left unread; the stored text itself is kept (copied aside before any write). */
  dropped: number;
}

export interface DailyStoreOptions {
  /** Where the days live; local storage (see `storage`) when not given. */
  backend?: DayBackend;
  /** The local storage to use; read on every access because merely touching storage can throw. */
  storage?: () => Storage;
  now?: () => number;
  /** Called once at the first failed write of a run of failures. */
  onSaveFailed?: () => void;
  /** Called when the page is to show this record in place of what it holds: a change of date onto
   * a stored day, any day a clock jump opens, or a day that could not be read at first and has now
   * been read and joined with the work. */
  onDayReplaced?: (record: DailyData) => void;
}

type ReadDay = Exclude<LoadedDay, { kind: 'failed' }>;

/** How the day in use came to change: the page's start, the ordinary midnight, or a clock jump. */
type DayChange = 'start' | 'rollOver' | 'jump';

const isEmpty = (record: DailyData) => isEmptyDay(record.bets.length, record.adjustmentRecords.length, record.odds);
const holdsBets = (record: DailyData) => record.bets.length > 0 || record.adjustmentRecords.length > 0;

export class DailyStore {
  private state: DailyStoreState = {
    currentDate: '',
    todayData: null,
    isLoading: true,
    saving: false,
    saveFailed: false,
    saveFailureRuns: 0,
    saveFailureCause: null,
    damagedDay: null,
    movedAside: null,
    logMovedAside: null,
    savedUnder: [],
  };
  private readonly listeners = new Set<() => void>();
  private readonly backend: DayBackend;
  private readonly now: () => number;
  /** Every step that reaches the backend, one at a time and in order. */
  private readonly queue = new TaskQueue();
  /** Each day's newest record that the backend has not acknowledged yet. */
  private readonly pending = new Map<string, DailyData>();
  /** What the backend holds of each day, as last read or acknowledged; a day not here is unread. */
  private readonly stored = new Map<string, StoredLists>();
  /** Stored texts that the records in memory do not fully hold: copied aside before the day is written. */
  private readonly uncopied = new Map<string, string>();
  /** Days whose last write failed. */
  private readonly failedDates = new Set<string>();
  /** Days the backend holds a record of. */
  private readonly held = new Set<string>();
  /** Days this run has put something in: the clean-up never removes them. */
  private readonly worked = new Set<string>();
  /** After a midnight onto a day not yet written, the day whose work the page still shows. */
  private carried: DailyData | null = null;
  /** The clock at the last date check (or the start). */
  private lastCheckAt = 0;
  private flushQueued = false;
  private opening = false;
  private running = false;
  private dateTimer: ReturnType<typeof setInterval> | undefined;
  private retryTimer: ReturnType<typeof setTimeout> | undefined;
  onSaveFailed: (() => void) | undefined;
  onDayReplaced: ((record: DailyData) => void) | undefined;

  constructor(options: DailyStoreOptions = {}) {
    this.now = options.now ?? (() => Date.now());
    this.backend = options.backend ?? new LocalDayBackend(options.storage ?? (() => globalThis.localStorage), this.now);
    this.onSaveFailed = options.onSaveFailed;
    this.onDayReplaced = options.onDayReplaced;
  }

  getState = (): DailyStoreState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Opens the backend, loads or creates today's record, cleans up and starts the date check. */
  start = (): void => {
    this.stop();
    this.running = true;
    this.queue.run(() =>
      andThen(this.backend.open(), ({ movedAside, logMovedAside }) => {
        if (movedAside !== null) this.setState({ movedAside });
        if (logMovedAside !== null) this.setState({ logMovedAside });
      }),
    );
    this.lastCheckAt = this.now();
    this.openDate(utcDate(this.lastCheckAt), 'start');
  };

  stop = (): void => {
    this.running = false;
    if (this.dateTimer !== undefined) clearInterval(this.dateTimer);
    if (this.retryTimer !== undefined) clearTimeout(this.retryTimer);
    this.dateTimer = undefined;
    this.retryTimer = undefined;
  };

  /** Switches to the record of the new UTC day when the date has changed. */
  checkDate = (): void => {
    const now = this.now();
    const elapsed = now - this.lastCheckAt;
    this.lastCheckAt = now;
    const today = utcDate(now);
    if (today === this.state.currentDate || this.opening) return;
    this.openDate(today, isRollOver(this.state.currentDate, today, elapsed) ? 'rollOver' : 'jump');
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

  /**
   * The program is about to end: whatever the backend has not acknowledged goes out now, a change
   * marked unsaved included, without waiting for the retry. A save already out takes the changes
   * made meanwhile once it is answered, as always.
   */
  saveNow = (): void => {
    if (this.pending.size > 0) this.queueFlush();
  };

  /** The user has seen the notice of the damaged day. */
  dismissDamagedDay = (): void => {
    if (this.state.damagedDay) this.setState({ damagedDay: null });
  };

  /** The user has seen the notice of the store file moved aside. */
  dismissMovedAside = (): void => {
    if (this.state.movedAside !== null) this.setState({ movedAside: null });
  };

  /** The user has seen the notice of the log moved aside. */
  dismissLogMovedAside = (): void => {
    if (this.state.logMovedAside !== null) this.setState({ logMovedAside: null });
  };

  /** The user has seen the notice of the dates the earlier bets were saved under. */
  dismissSavedUnder = (): void => {
    if (this.state.savedUnder.length > 0) this.setState({ savedUnder: [] });
  };

  /** The stored records of the last `days` UTC days, newest first; days without one are skipped. */
  getHistoryData = async (days = RETENTION_DAYS): Promise<DailyData[]> => {
    const now = this.now();
    const records: DailyData[] = [];
    for (let k = 0; k < days; k++) {
      const loaded = await this.backend.load(utcDate(now - k * DAY_MS));
      if (loaded.kind === 'record') records.push(loaded.record);
    }
    return records;
  };

  private setState(patch: Partial<DailyStoreState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) listener();
  }

  private startDateCheck(): void {
    if (this.dateTimer !== undefined) clearInterval(this.dateTimer);
    this.dateTimer = this.running ? setInterval(this.checkDate, DATE_CHECK_INTERVAL_MS) : undefined;
  }

  /** Opens the day, then cleans up once the writes the change asked for have gone out. */
  private openDate(date: string, how: DayChange): void {
    this.opening = true;
    this.queue.run(() =>
      andThen(this.openDay(date, how), () => {
        this.opening = false;
        this.startDateCheck();
        // Just after a jump the clock is the last thing to trust: the clean-up waits for the
        // next start or midnight.
        if (how !== 'jump') this.queue.run(this.sweep);
      }),
    );
  }

  private sweep = (): Maybe<void> => this.backend.sweep((days) => expiredDays(days, this.now(), this.worked));

  private replace(record: DailyData): void {
    this.carried = null;
    if (isEmpty(record)) this.worked.delete(record.date);
    else this.worked.add(record.date);
    this.setState({ todayData: record });
    this.requestSave(record);
  }

  /**
   * Makes `date` the day in use. A day that already has a record keeps it: the date can come
   * back to a day already worked on (clock changes, a restart around midnight), and its record
   * is handed to whoever shows the day. A day without a usable record starts empty, in memory.
   * At midnight the page goes on with the work it shows; after a jump it shows the new date's day.
   */
  private openDay(date: string, how: DayChange): Maybe<void> {
    return andThen(this.backend.load(date), (loaded) => {
      const left = this.state.todayData;
      const shown = this.carried ?? left;
      this.carried = null;
      const record = loaded.kind === 'failed' ? this.openUnread(date, loaded.cause) : this.openRead(date, loaded);
      if (left && left.date !== date) {
        // A stored day comes onto the screen even at midnight (after a clock correction, the
        // next date can already hold bets): the work shown is then replaced, as by a jump.
        const replaced = loaded.kind === 'record' || how === 'jump';
        if (replaced && shown) this.leaveShownDay(shown, date, how);
        else if (how === 'rollOver' && holdsBets(left)) this.carried = left;
        if (replaced) this.onDayReplaced?.(record);
      }
      // Back on a day the notice names: that day is the one shown now.
      const { savedUnder } = this.state;
      if (savedUnder.includes(date)) this.setState({ savedUnder: savedUnder.filter((d) => d !== date) });
      // What could not be stored of the day being left gets another try as well.
      if (this.pending.size > 0) this.queueFlush();
    });
  }

  private openRead(date: string, loaded: ReadDay): DailyData {
    this.stored.set(date, loaded.kind === 'record' ? loaded.stored : NO_LISTS);
    this.noteHeld(date, loaded.kind === 'record');
    const damagedDay = this.noteDamage(date, loaded);
    const record = loaded.kind === 'record' ? loaded.record : createDailyData(date, this.now());
    this.setState({ currentDate: date, todayData: record, isLoading: false, damagedDay });
    return record;
  }

  /**
   * The page is taken off the day whose bets it showed, to another day's record. Those bets stay
   * in that day's record, and the page names its date. After a jump, when this run's work is in
   * it and the clock has moved past it, it is written again now: written after its own day, it is
   * then kept seven days from now by the clean-up, in later runs too, however old its date.
   */
  private leaveShownDay(shown: DailyData, date: string, how: DayChange): void {
    if (holdsBets(shown) && !this.state.savedUnder.includes(shown.date)) {
      this.setState({ savedUnder: [...this.state.savedUnder, shown.date] });
    }
    if (how === 'jump' && this.worked.has(shown.date) && date > shown.date) {
      this.pending.set(shown.date, { ...shown, updatedAt: this.now() });
      this.noteUnacknowledged();
    }
  }

  /**
   * The day could not be read: the work goes on in memory, and nothing is written over the stored
   * day before it has been read (a later try reads it and joins the work to it).
   */
  private openUnread(date: string, cause: string | null): DailyData {
    this.stored.delete(date);
    const record = createDailyData(date, this.now());
    this.setState({ currentDate: date, todayData: record, isLoading: false });
    this.pending.set(date, record);
    this.noteUnacknowledged();
    this.noteFailure(date, cause);
    this.scheduleRetry();
    return record;
  }

  private noteHeld(date: string, held: boolean): void {
    if (held) this.held.add(date);
    else this.held.delete(date);
  }

  /** Remembers what of a stored day must be copied aside before it is written; the notice to show. */
  private noteDamage(date: string, loaded: ReadDay): DamagedDay | null {
    if (loaded.dropped === 0) {
      this.uncopied.delete(date);
      return this.state.damagedDay;
    }
    if (loaded.raw !== null) {
      this.uncopied.set(date, loaded.raw);
      // The log is muted outside development, so the page itself tells the user (until dismissed).
      ErrorHandler.getLogger().log(
        bookText.storage.incompleteRecord,
        storageContext(bookText.storage.loadOperation, ErrorLevel.WARN, { date }),
      );
    }
    return { date, dropped: loaded.dropped };
  }

  private requestSave(record: DailyData): void {
    this.pending.set(record.date, record);
    this.noteUnacknowledged();
    this.queueFlush();
  }

  /** Keeps `saving` in step with the records the backend has not acknowledged yet. */
  private noteUnacknowledged(): void {
    const saving = this.pending.size > 0;
    if (saving !== this.state.saving) this.setState({ saving });
  }

  /** One flush waits at a time: changes made while it waits or writes are taken by the next one. */
  private queueFlush(): void {
    if (this.flushQueued) return;
    this.flushQueued = true;
    this.queue.run(() => {
      this.flushQueued = false;
      return andThen(inTurn([...this.pending.keys()], this.writeDay), () => this.scheduleRetry());
    });
  }

  /** Writes the day's newest record, computed now from what the backend last acknowledged. */
  private writeDay = (date: string): Maybe<void> => {
    const record = this.pending.get(date);
    if (!record) return;
    const stored = this.stored.get(date);
    if (!stored) return this.readBack(date);
    if (!this.held.has(date) && isEmpty(record)) {
      // Nothing stored and nothing to store.
      this.pending.delete(date);
      this.noteUnacknowledged();
      this.noteSaved(date);
      return;
    }
    const text = this.uncopied.get(date);
    const copyFirst = text === undefined ? null : { key: `${CORRUPT_KEY_PREFIX}${dailyKey(date)}_${this.now()}`, text };
    return andThen(this.backend.write(planWrite(record, stored, copyFirst)), (outcome) => {
      if (outcome.copied) this.uncopied.delete(date);
      if (!outcome.saved) {
        // The record in memory is what the user sees: the next write puts it there whole.
        if (outcome.rewriteWhole) this.stored.set(date, NO_LISTS);
        this.noteFailure(date, outcome.cause);
        return;
      }
      this.stored.set(date, { bets: record.bets, adjustments: record.adjustmentRecords });
      this.held.add(date);
      if (this.pending.get(date) === record) this.pending.delete(date);
      this.noteUnacknowledged();
      this.noteSaved(date);
    });
  };

  /** Reads a day that could not be read before; the work done since is joined to what it holds. */
  private readBack(date: string): Maybe<void> {
    return andThen(this.backend.load(date), (loaded) => {
      if (loaded.kind === 'failed') {
        this.noteFailure(date, loaded.cause);
        return;
      }
      this.stored.set(date, loaded.kind === 'record' ? loaded.stored : NO_LISTS);
      this.noteHeld(date, loaded.kind === 'record');
      const work = this.pending.get(date);
      if (loaded.kind === 'record' && work) {
        const joined = mergeDays(loaded.record, work, this.now());
        this.pending.set(date, joined);
        if (this.state.currentDate === date) {
          this.setState({ todayData: joined, damagedDay: this.noteDamage(date, loaded) });
          this.onDayReplaced?.(joined);
        }
      }
      return this.writeDay(date);
    });
  }

  private noteFailure(date: string, cause: string | null): void {
    this.failedDates.add(date);
    if (!this.state.saveFailed) {
      this.setState({ saveFailed: true, saveFailureRuns: this.state.saveFailureRuns + 1, saveFailureCause: cause });
      this.onSaveFailed?.();
    } else if (cause !== this.state.saveFailureCause) {
      this.setState({ saveFailureCause: cause });
    }
  }

  private noteSaved(date: string): void {
    this.failedDates.delete(date);
    if (this.failedDates.size === 0 && this.state.saveFailed) this.setState({ saveFailed: false, saveFailureCause: null });
  }

  /** A backend that may recover by itself gets another try after a while, change or not. */
  private scheduleRetry(): void {
    const delay = this.backend.retryDelayMs;
    if (this.failedDates.size === 0 || delay === null || this.retryTimer !== undefined || !this.running) return;
    this.retryTimer = setTimeout(() => {
      this.retryTimer = undefined;
      this.queueFlush();
    }, delay);
  }
}
