// Carries the days and kept copies that local storage still holds into the shell's day store.
// Each key leaves local storage only after the store has acknowledged it, so a move cut short
// loses nothing: it runs again at the next start and finds what is left.
import { CORRUPT_KEY_PREFIX, DAILY_KEY_PREFIX, dayStart, entriesOfUnreadable, readDailyData } from './dailyData';
import type { ReadDay } from './dailyData';
import { NO_LISTS } from './dayBackend';
import { toDaySave } from './dayStoreApi';
import type { DayStoreApi } from './dayStoreApi';
import { planWrite } from './writePlan';

/**
 * Moves every day record and kept copy. Answers, per date, how many entries of its record could
 * not be read (their text is kept as a copy). Rejects when the store fails; local storage that
 * cannot be read is left as it is.
 */
export async function moveIn(
  api: DayStoreApi,
  storage: () => Storage,
  storedDates: readonly string[],
  now: number,
): Promise<Map<string, number>> {
  const known = new Set(storedDates);
  const unread = new Map<string, number>();
  for (const key of keysToMove(storage)) {
    const text = readItem(storage, key);
    if (text === null) continue;
    if (key.startsWith(CORRUPT_KEY_PREFIX)) {
      await api.keepCopy(key, text);
    } else {
      const date = key.slice(DAILY_KEY_PREFIX.length);
      const dropped = await moveDay(api, key, date, text, known, now);
      if (dropped > 0) unread.set(date, dropped);
    }
    removeItem(storage, key);
  }
  return unread;
}

/** Moves one day's record; answers how many of its entries could not be read. */
async function moveDay(api: DayStoreApi, key: string, date: string, text: string, known: Set<string>, now: number) {
  const keepCopy = () => api.keepCopy(`${CORRUPT_KEY_PREFIX}${key}_${now}`, text);
  const { read, value } = readText(text, date, now);
  if (!read) {
    await keepCopy();
    return dayStart(date) === null ? 0 : entriesOfUnreadable(value);
  }
  if (read.dropped > 0) await keepCopy();
  // A store that holds the day as new as this record or newer already has it (a time it cannot
  // read is no such sign).
  const stored = known.has(date) ? await api.load(date) : null;
  if (stored?.updatedAt == null || stored.updatedAt < read.record.updatedAt) {
    await api.save(toDaySave(planWrite(read.record, NO_LISTS, null)));
    known.add(date);
  }
  return read.dropped;
}

function readText(text: string, date: string, now: number): { read: ReadDay | null; value: unknown } {
  if (dayStart(date) === null) return { read: null, value: undefined };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { read: null, value: undefined };
  }
  return { read: readDailyData(value, date, now), value };
}

function keysToMove(storage: () => Storage): string[] {
  try {
    const all = storage();
    const keys: string[] = [];
    for (let i = 0; i < all.length; i++) {
      const key = all.key(i);
      if (key !== null && (key.startsWith(DAILY_KEY_PREFIX) || key.startsWith(CORRUPT_KEY_PREFIX))) keys.push(key);
    }
    return keys;
  } catch {
    return [];
  }
}

function readItem(storage: () => Storage, key: string): string | null {
  try {
    return storage().getItem(key);
  } catch {
    return null;
  }
}

/** A key that cannot be removed is moved again at the next start, where the store has it already. */
function removeItem(storage: () => Storage, key: string): void {
  try {
    storage().removeItem(key);
  } catch {
    // left for the next start
  }
}
