// The per-day record: in local storage in a plain browser, in the shell's day store inside the shell.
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
export { LocalDayBackend } from './localBackend';
export { ShellDayBackend } from './shellBackend';
export { dayStoreApi } from './dayStoreApi';
export { expiredDays } from './retention';
export { useDailyData } from './useDailyData';
export type { DailyData, ReadDay } from './dailyData';
export type { DayBackend } from './dayBackend';
export type { DayStoreApi } from './dayStoreApi';
export type { DailyStoreOptions, DailyStoreState, DamagedDay } from './dailyStore';
export type { DailyDataHook } from './useDailyData';
