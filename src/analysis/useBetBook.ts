import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import type { RefObject } from 'react';
import { useExcelExport } from '../export/useExcelExport';
import { contactService, invokeCommand, platformService } from '../services';
import type { ContactChannel, ContactFormData } from '../services';
import { useDailyData } from '../storage/useDailyData';
import type { DamagedDay } from '../storage/dailyStore';
import { bookText } from '../strings/book';
import { BetBook } from './betBook';
import type { BetBookView } from './betBook';
import { runStartup } from './startup';

/** The part of the update panel's handle that the start-up uses. */
export interface UpdateCheckHandle {
  checkForUpdates: (silent?: boolean) => unknown;
}

export interface UseBetBookOptions {
  /** The mounted update panel; asked for a silent check 3000 ms after start. */
  updatePanelRef?: RefObject<UpdateCheckHandle | null>;
  /** Called once at the start of every run of failed saves, with the text to show. */
  onSaveFailed?: (message: string) => void;
}

type Book = BetBook<ContactFormData, ContactChannel>;

export interface BetBookHook extends BetBookView {
  handleBetsUpdate: Book['handleBetsUpdate'];
  handleConfirmBets: Book['handleConfirmBets'];
  handleCancelPreview: Book['handleCancelPreview'];
  handleOddsChange: Book['handleOddsChange'];
  openSimulation: Book['openSimulation'];
  closeSimulation: Book['closeSimulation'];
  handleSimulate: Book['handleSimulate'];
  handleBetAmountChange: Book['handleBetAmountChange'];
  resetAllData: Book['resetAllData'];
  handleExport: Book['handleExport'];
  handleContactSubmit: Book['handleContactSubmit'];
  setHighAmountThreshold: Book['setHighAmountThreshold'];
  setHighAmountAlertEnabled: Book['setHighAmountAlertEnabled'];
  closeHighAmountAlert: Book['closeHighAmountAlert'];
  simulateDrawing: Book['simulateDrawing'];
  /** True from a change until the store has acknowledged it. */
  saving: boolean;
  /** True from a failed save until the store acknowledges a later one. */
  saveFailed: boolean;
  /** The store's words for why the save failed, when it gave any. */
  saveFailureCause: string | null;
  /** A day opened whose stored text was not read whole, until the user dismisses its notice. */
  damagedDay: DamagedDay | null;
  dismissDamagedDay: () => void;
  /** Where a damaged store file was moved aside at start, until the user dismisses its notice. */
  movedAside: string | null;
  dismissMovedAside: () => void;
  /** Where a log that was not the store file's own was moved aside at start, until dismissed. */
  logMovedAside: string | null;
  dismissLogMovedAside: () => void;
  /** The dates the bets shown before another day replaced them were saved under, until the user dismisses their notice. */
  savedUnder: readonly string[];
  dismissSavedUnder: () => void;
  /** The UTC date of the day shown. */
  dayDate: string;
  /** The day is still being read: nothing may change it yet. */
  dayLoading: boolean;
  isExporting: boolean;
}

/** The page root's bet book: the model, its daily store, the export and the start-up effects. */
export function useBetBook(options: UseBetBookOptions = {}): BetBookHook {
  const bookRef = useRef<Book | null>(null);
  // Called from inside the store's date change, so no write of the book can come in between.
  const daily = useDailyData({ onDayReplaced: (record) => bookRef.current?.loadDay(record) });
  const excel = useExcelExport();
  const exportRef = useRef(excel.exportToExcel);
  exportRef.current = excel.exportToExcel;
  const optionsRef = useRef(options);
  optionsRef.current = options;

  const [book] = useState(
    (): Book =>
      new BetBook<ContactFormData, ContactChannel>({
        store: { updateBets: daily.updateBets, clearTodayData: daily.clearTodayData },
        exportToExcel: (result) => exportRef.current(result),
        sendContact: (form, signal) => contactService.sendContactEmail(form, signal),
      }),
  );
  bookRef.current = book;
  const view = useSyncExternalStore(book.subscribe, book.getView, book.getView);

  useEffect(() => {
    if (daily.todayData) book.restore(daily.todayData);
  }, [book, daily.todayData]);

  const seenFailureRuns = useRef(0);
  useEffect(() => {
    if (daily.saveFailureRuns > seenFailureRuns.current) {
      seenFailureRuns.current = daily.saveFailureRuns;
      optionsRef.current.onSaveFailed?.(bookText.messages.saveFailed);
    }
  }, [daily.saveFailureRuns]);

  useEffect(
    () =>
      runStartup({
        isAvailable: () => platformService.isAvailable(),
        activateWindow: () => invokeCommand('activate_window'),
        checkForUpdatesSilently: () => optionsRef.current.updatePanelRef?.current?.checkForUpdates(true),
      }),
    [],
  );

  return {
    ...view,
    handleBetsUpdate: book.handleBetsUpdate,
    handleConfirmBets: book.handleConfirmBets,
    handleCancelPreview: book.handleCancelPreview,
    handleOddsChange: book.handleOddsChange,
    openSimulation: book.openSimulation,
    closeSimulation: book.closeSimulation,
    handleSimulate: book.handleSimulate,
    handleBetAmountChange: book.handleBetAmountChange,
    resetAllData: book.resetAllData,
    handleExport: book.handleExport,
    handleContactSubmit: book.handleContactSubmit,
    setHighAmountThreshold: book.setHighAmountThreshold,
    setHighAmountAlertEnabled: book.setHighAmountAlertEnabled,
    closeHighAmountAlert: book.closeHighAmountAlert,
    simulateDrawing: book.simulateDrawing,
    saving: daily.saving,
    saveFailed: daily.saveFailed,
    saveFailureCause: daily.saveFailureCause,
    damagedDay: daily.damagedDay,
    dismissDamagedDay: daily.dismissDamagedDay,
    movedAside: daily.movedAside,
    dismissMovedAside: daily.dismissMovedAside,
    logMovedAside: daily.logMovedAside,
    dismissLogMovedAside: daily.dismissLogMovedAside,
    savedUnder: daily.savedUnder,
    dismissSavedUnder: daily.dismissSavedUnder,
    dayDate: daily.currentDate,
    dayLoading: daily.isLoading,
    isExporting: excel.isExporting,
  };
}
