// The daily store's tests over a fake clock: local storage emptied and the clock set before each
// test, the logger's lines kept off the console, and every store started stopped after it.
import { afterEach, beforeEach, vi } from 'vitest';
import type { DailyStore } from '../../../src/storage/dailyStore';

export function useStoreHarness(now: number): { started: (store: DailyStore) => DailyStore } {
  let stores: DailyStore[] = [];
  beforeEach(() => {
    localStorage.clear();
    vi.useFakeTimers({ now });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(console, 'info').mockImplementation(() => {});
  });
  afterEach(() => {
    for (const store of stores) store.stop();
    stores = [];
    vi.restoreAllMocks();
    vi.useRealTimers();
  });
  return {
    started(store) {
      store.start();
      stores.push(store);
      return store;
    },
  };
}
