import { useEffect, useState, useSyncExternalStore } from 'react';
import { bridgeListen, hasShellMarker } from '../services/bridge';
import { shellEvents } from '../services/contract';
import { DailyStore } from './dailyStore';
import type { DailyStoreOptions, DailyStoreState } from './dailyStore';
import { dayStoreApi } from './dayStoreApi';
import { ShellDayBackend } from './shellBackend';

export interface DailyDataHook extends DailyStoreState {
  updateBets: DailyStore['updateBets'];
  updateAdjustmentRecords: DailyStore['updateAdjustmentRecords'];
  clearTodayData: DailyStore['clearTodayData'];
  getHistoryData: DailyStore['getHistoryData'];
  dismissDamagedDay: DailyStore['dismissDamagedDay'];
  dismissMovedAside: DailyStore['dismissMovedAside'];
  dismissLogMovedAside: DailyStore['dismissLogMovedAside'];
  dismissSavedUnder: DailyStore['dismissSavedUnder'];
}

/** Inside the shell the days live in its day store; in a plain browser, in local storage. */
function defaultBackend(options: DailyStoreOptions | undefined): DailyStoreOptions['backend'] {
  if (options?.backend || !hasShellMarker()) return options?.backend;
  return new ShellDayBackend(dayStoreApi(), () => globalThis.localStorage, options?.now ?? (() => Date.now()));
}

/** The day's store: started when mounted, its timers stopped when unmounted; in the shell it
 * saves at once when the shell asks for a last save before the program ends. */
export function useDailyData(options?: DailyStoreOptions): DailyDataHook {
  const [store] = useState(() => new DailyStore({ ...options, backend: defaultBackend(options) }));
  useEffect(() => {
    store.start();
    // The shell asks for a last save when the program is about to end.
    const stopHearing = bridgeListen(shellEvents.lastSave, store.saveNow);
    return () => {
      stopHearing();
      store.stop();
    };
  }, [store]);
  const state = useSyncExternalStore(store.subscribe, store.getState, store.getState);
  return {
    ...state,
    updateBets: store.updateBets,
    updateAdjustmentRecords: store.updateAdjustmentRecords,
    clearTodayData: store.clearTodayData,
    getHistoryData: store.getHistoryData,
    dismissDamagedDay: store.dismissDamagedDay,
    dismissMovedAside: store.dismissMovedAside,
    dismissLogMovedAside: store.dismissLogMovedAside,
    dismissSavedUnder: store.dismissSavedUnder,
  };
}
