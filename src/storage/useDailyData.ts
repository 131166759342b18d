import { useEffect, useState, useSyncExternalStore } from 'react';
import { DailyStore } from './dailyStore';
import type { DailyStoreOptions, DailyStoreState } from './dailyStore';

export interface DailyDataHook extends DailyStoreState {
  updateBets: DailyStore['updateBets'];
  updateAdjustmentRecords: DailyStore['updateAdjustmentRecords'];
  clearTodayData: DailyStore['clearTodayData'];
  getHistoryData: DailyStore['getHistoryData'];
  dismissDamagedDay: DailyStore['dismissDamagedDay'];
}

/** The day's store: started when mounted, its date check stopped when unmounted. */
export function useDailyData(options?: DailyStoreOptions): DailyDataHook {
  const [store] = useState(() => new DailyStore(options));
  useEffect(() => {
    store.start();
    return store.stop;
  }, [store]);
  const state = useSyncExternalStore(store.subscribe, store.getState, store.getState);
  return {
    ...state,
    updateBets: store.updateBets,
    updateAdjustmentRecords: store.updateAdjustmentRecords,
    clearTodayData: store.clearTodayData,
    getHistoryData: store.getHistoryData,
    dismissDamagedDay: store.dismissDamagedDay,
  };
}
