// The per-day record in local storage.
export {
  CORRUPT_KEY_PREFIX,
  DAILY_KEY_PREFIX,
  DATE_CHECK_INTERVAL_MS,
  RETENTION_DAYS,
  createDailyData,
  dailyKey,
  readDailyData,
  utcDate,
} from './dailyData';
export { DailyStore } from './dailyStore';
export { expiredDays } from './retention';
export { useDailyData } from './useDailyData';
export type { DailyData, ReadDay } from './dailyData';
export type { DailyStoreOptions, DailyStoreState, DamagedDay } from './dailyStore';
export type { DailyDataHook } from './useDailyData';
