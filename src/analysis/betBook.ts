// The page's domain model: confirmed and preview bets, odds, adjustments, the high-amount rule,
// simulated draws. Plain TypeScript; the page root reaches it through useBetBook.
import { generateAdjustmentId } from '../parser';
import { bookText } from '../strings/book';
import type { AdjustmentRecord, ParsedBet } from '../types';
import { findHighAmountItems } from './highAmount';
import type { HighAmountAlertItem } from './highAmount';
import { createAnalysisCache, getProfitLossForNumber } from './profitLoss';
import type { AnalysisResult } from './types';

export const DEFAULT_ODDS = 48;
export const DEFAULT_HIGH_AMOUNT_THRESHOLD = 1000;

export interface SimulationResult {
  drawnNumber: number;
  profitLoss: number;
}

export type AdjustmentOperation = 'increase' | 'decrease';

export interface BetBookState {
  savedBets: ParsedBet[];
  previewBets: ParsedBet[];
  isPreviewMode: boolean;
  adjustmentRecords: AdjustmentRecord[];
  odds: number;
  highAmountThreshold: number;
  highAmountAlertEnabled: boolean;
  /** Numbers alerted since the last reset; never alerted again before it. */
  alertedNumbers: ReadonlySet<number>;
  alertNumbers: HighAmountAlertItem[];
  simulationResult: SimulationResult | null;
  highlightedNumber: number | null;
  dailyDataLoaded: boolean;
  isHighAmountAlertOpen: boolean;
  isSimulationModalOpen: boolean;
}

export interface BetBookView extends BetBookState {
  /** Confirmed bets followed by the preview while there is one: what the analysis sees. */
  allBets: ParsedBet[];
  analysisResult: AnalysisResult;
  hasData: boolean;
  totalAmountWithAdjustments: number;
}

/** What the book restores from: the day's stored record. */
export interface StoredDay {
  bets?: unknown;
  odds?: unknown;
  adjustmentRecords?: unknown;
}

/** The daily store as the book writes to it: always the whole of what the book shows. */
export interface BookStore {
  updateBets(bets: ParsedBet[], odds?: number, adjustmentRecords?: AdjustmentRecord[]): void;
  clearTodayData(odds?: number): void;
}

export interface BetBookDeps<Form = unknown, Reply = unknown> {
  store: BookStore;
  exportToExcel?: (result: AnalysisResult) => Promise<void>;
  /** `signal` is the form's cancel. */
  sendContact?: (form: Form, signal?: AbortSignal) => Promise<Reply>;
  /** The page's modal message (the shell turns it into its native dialog). */
  showMessage?: (text: string) => void;
  now?: () => number;
  log?: Pick<Console, 'log' | 'error'>;
}

export function initialBetBookState(): BetBookState {
  return {
    savedBets: [],
    previewBets: [],
    isPreviewMode: false,
    adjustmentRecords: [],
    odds: DEFAULT_ODDS,
    highAmountThreshold: DEFAULT_HIGH_AMOUNT_THRESHOLD,
    highAmountAlertEnabled: true,
    alertedNumbers: new Set(),
    alertNumbers: [],
    simulationResult: null,
    highlightedNumber: null,
    dailyDataLoaded: false,
    isHighAmountAlertOpen: false,
    isSimulationModalOpen: false,
  };
}

/** What a stored day gives the book; a missing or zero odds is the default. */
function storedParts(record: StoredDay): Pick<BetBookState, 'savedBets' | 'odds' | 'adjustmentRecords'> {
  return {
    savedBets: Array.isArray(record.bets) ? (record.bets as ParsedBet[]) : [],
    odds: typeof record.odds === 'number' && record.odds !== 0 ? record.odds : DEFAULT_ODDS,
    adjustmentRecords: Array.isArray(record.adjustmentRecords) ? (record.adjustmentRecords as AdjustmentRecord[]) : [],
  };
}

const NO_SIMULATION = { simulationResult: null, highlightedNumber: null } as const;

/** The stakes and the adjustments are summed apart and then added, as the analysis does. */
function sumTotal(bets: readonly ParsedBet[], adjustments: readonly AdjustmentRecord[]): number {
  let stakes = 0;
  for (const bet of bets) stakes += bet.amount;
  let corrections = 0;
  for (const record of adjustments) corrections += record.adjustmentAmount;
  return stakes + corrections;
}

export class BetBook<Form = unknown, Reply = unknown> {
  private state: BetBookState = initialBetBookState();
  private view: BetBookView;
  private readonly listeners = new Set<() => void>();
  private readonly analyze = createAnalysisCache();
  private readonly deps: Required<Omit<BetBookDeps<Form, Reply>, 'exportToExcel' | 'sendContact'>> &
    Pick<BetBookDeps<Form, Reply>, 'exportToExcel' | 'sendContact'>;

  constructor(deps: BetBookDeps<Form, Reply>) {
    this.deps = {
      now: () => Date.now(),
      log: console,
      showMessage: (text) => globalThis.alert?.(text),
      ...deps,
    };
    this.view = this.buildView(this.state, undefined);
  }

  getView = (): BetBookView => this.view;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** The bookmaker's result if `drawnNumber` is drawn, in the current analysis. */
  simulateDrawing = (drawnNumber: number): number => getProfitLossForNumber(this.view.analysisResult, drawnNumber);

  // ---- operations -------------------------------------------------------------------------

  handleBetsUpdate = (bets: ParsedBet[]): void => {
    this.set({ previewBets: bets, isPreviewMode: bets.length > 0, ...NO_SIMULATION });
  };

  handleConfirmBets = (): void => {
    const { previewBets, savedBets, odds, adjustmentRecords } = this.state;
    if (previewBets.length === 0) return;
    const confirmed = [...savedBets, ...previewBets];
    this.set({ savedBets: confirmed, previewBets: [], isPreviewMode: false, ...NO_SIMULATION });
    this.deps.store.updateBets(confirmed, odds, adjustmentRecords);
    this.checkHighAmountBets(confirmed, adjustmentRecords);
  };

  handleCancelPreview = (): void => {
    this.set({ previewBets: [], isPreviewMode: false, ...NO_SIMULATION });
  };

  /** The value has passed the entry panel's own check. The highlight stays on purpose. */
  handleOddsChange = (odds: number): void => {
    this.set({ odds, simulationResult: null });
    this.deps.store.updateBets(this.state.savedBets, odds, this.state.adjustmentRecords);
  };

  openSimulation = (): void => {
    if (this.view.hasData) this.set({ isSimulationModalOpen: true });
  };

  /** Closing keeps the result, so reopening shows it again. */
  closeSimulation = (): void => {
    this.set({ isSimulationModalOpen: false });
  };

  handleSimulate = (drawnNumber: number): void => {
    if (!this.view.hasData) return;
    if (drawnNumber === 0) {
      this.set(NO_SIMULATION);
      return;
    }
    this.set({
      simulationResult: { drawnNumber, profitLoss: this.simulateDrawing(drawnNumber) },
      highlightedNumber: drawnNumber,
    });
  };

  handleBetAmountChange = (number: number, amount: number, operation: AdjustmentOperation): void => {
    const { log, now } = this.deps;
    log.log(bookText.log.adjustmentRequest, { number, adjustmentAmount: amount, operation });
    const timestamp = now();
    const record: AdjustmentRecord = {
      id: generateAdjustmentId(number, timestamp),
      number,
      adjustmentAmount: operation === 'increase' ? amount : -amount,
      timestamp,
    };
    log.log(bookText.log.adjustmentCreated, record);
    const adjustmentRecords = [...this.state.adjustmentRecords, record];
    this.set({ adjustmentRecords, ...NO_SIMULATION });
    this.deps.store.updateBets(this.state.savedBets, this.state.odds, adjustmentRecords);
    // Preview bets are not part of the check: only what is confirmed can be alerted.
    this.checkHighAmountBets(this.state.savedBets, adjustmentRecords);
  };

  /** Clears the day at once; odds, threshold, switch and an open alert stay as they are. */
  resetAllData = (): void => {
    this.set({
      savedBets: [],
      previewBets: [],
      isPreviewMode: false,
      adjustmentRecords: [],
      alertedNumbers: new Set(),
      ...NO_SIMULATION,
    });
    this.deps.store.clearTodayData(this.state.odds);
  };

  handleExport = async (): Promise<void> => {
    const { showMessage, log, exportToExcel } = this.deps;
    if (!this.view.hasData) {
      showMessage(bookText.messages.noDataToExport);
      return;
    }
    try {
      await exportToExcel?.(this.view.analysisResult);
    } catch (error) {
      log.error(bookText.log.exportFailed, error);
      showMessage(bookText.messages.exportFailed);
    }
  };

  /** Sends the feedback form and answers the sender's reply; a failure is logged and passed on. */
  handleContactSubmit = async (form: Form, signal?: AbortSignal): Promise<Reply | undefined> => {
    const { log, sendContact } = this.deps;
    try {
      const reply = await sendContact?.(form, signal);
      log.log(bookText.log.contactSent, form);
      return reply;
    } catch (error) {
      log.error(bookText.log.contactFailed, error);
      throw error;
    }
  };

  /** A new threshold re-examines nothing: it applies from the next confirmation or adjustment. */
  setHighAmountThreshold = (threshold: number): void => {
    this.set({ highAmountThreshold: threshold });
  };

  setHighAmountAlertEnabled = (enabled: boolean): void => {
    this.set({ highAmountAlertEnabled: enabled });
  };

  closeHighAmountAlert = (): void => {
    this.set({ isHighAmountAlertOpen: false });
  };

  /** Takes the day's stored record once per page life; writes nothing and alerts nothing. */
  restore = (record: StoredDay): void => {
    if (this.state.dailyDataLoaded) return;
    const { savedBets, odds, adjustmentRecords } = storedParts(record);
    const patch: Partial<BetBookState> = { dailyDataLoaded: true };
    if (savedBets.length > 0) patch.savedBets = savedBets;
    if (odds !== DEFAULT_ODDS) patch.odds = odds;
    if (adjustmentRecords.length > 0) patch.adjustmentRecords = adjustmentRecords;
    this.set(patch);
  };

  /**
   * Shows a stored day that a change of date has brought in, in place of what the book holds,
   * so that the next write goes on from that day's record instead of replacing it. Writes
   * nothing. Numbers alerted for the day left say nothing about this one, so the alerted set
   * starts empty, as after a restart; the preview stays for the user to confirm or cancel.
   */
  loadDay = (record: StoredDay): void => {
    this.set({
      ...storedParts(record),
      alertedNumbers: new Set(),
      dailyDataLoaded: true,
      ...NO_SIMULATION,
    });
  };

  // ---- internals --------------------------------------------------------------------------

  private checkHighAmountBets(bets: readonly ParsedBet[], adjustments: readonly AdjustmentRecord[]): void {
    const { highAmountAlertEnabled, highAmountThreshold, alertedNumbers } = this.state;
    if (!highAmountAlertEnabled || highAmountThreshold <= 0) return;
    const items = findHighAmountItems(bets, adjustments, highAmountThreshold, alertedNumbers);
    if (items.length === 0) return;
    const alerted = new Set(alertedNumbers);
    for (const item of items) alerted.add(item.number);
    this.set({ alertedNumbers: alerted, alertNumbers: items, isHighAmountAlertOpen: true });
  }

  private set(patch: Partial<BetBookState>): void {
    this.state = { ...this.state, ...patch };
    this.view = this.buildView(this.state, this.view);
    for (const listener of [...this.listeners]) listener();
  }

  private buildView(state: BetBookState, previous: BetBookView | undefined): BetBookView {
    // Keep the identity of allBets while its inputs are unchanged, so the analysis stays cached.
    const allBets =
      previous &&
      previous.savedBets === state.savedBets &&
      previous.previewBets === state.previewBets &&
      previous.isPreviewMode === state.isPreviewMode
        ? previous.allBets
        : state.isPreviewMode
          ? [...state.savedBets, ...state.previewBets]
          : state.savedBets;
    return {
      ...state,
      allBets,
      analysisResult: this.analyze(allBets, state.odds, state.adjustmentRecords),
      hasData: allBets.length > 0,
      totalAmountWithAdjustments: sumTotal(allBets, state.adjustmentRecords),
    };
  }
}
