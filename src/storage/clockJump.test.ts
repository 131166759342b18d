// @vitest-environment jsdom
// A clock set or jumped under a running page, over both places the days live: local storage in a
// plain browser, the shell's day store (its test stand-in) inside the shell.
import { describe, expect, it, vi } from 'vitest';
import { createFakeDayBridge } from '../../tests/fake-shell/dayStore';
import type { FakeStoredDay } from '../../tests/fake-shell/types';
import { bet } from '../../tests/unit/book/records';
import { useStoreHarness } from '../../tests/unit/storage/storeHarness';
import type { ParsedBet } from '../types';
import { DailyStore } from './dailyStore';
import type { DailyStoreOptions } from './dailyStore';
import { dayStoreApi } from './dayStoreApi';
import { ShellDayBackend } from './shellBackend';

const DAY = 86_400_000;
const T0 = Date.parse('2025-01-31T10:00:00.000Z');
const TODAY = '2025-01-31';
const BEHIND = Date.parse('2000-01-01T00:00:00.000Z');
const dateOf = (ms: number) => new Date(ms).toISOString().slice(0, 10);
/** The `count` dates before today, oldest first. */
const daysBefore = (count: number) => Array.from({ length: count }, (_, i) => dateOf(T0 - (count - i) * DAY));

interface Kept {
  bets: ParsedBet[];
  updatedAt: number;
}

/** One place the days live, as a test sees it: seeded, started over, read back. */
interface Place {
  start(options?: DailyStoreOptions): Promise<DailyStore>;
  read(date: string): Kept | null;
  dates(): string[];
  settle(): Promise<void>;
}

function localPlace(seed: Record<string, ParsedBet[]>): Place {
  for (const [date, bets] of Object.entries(seed)) {
    const record = { date, bets, totalAmount: 0, odds: 48, adjustmentRecords: [], createdAt: 1, updatedAt: 2 };
    localStorage.setItem(`lottery_daily_data_${date}`, JSON.stringify(record));
  }
  const prefix = 'lottery_daily_data_';
  return {
    async start(options) {
      return started(new DailyStore(options));
    },
    read(date) {
      const text = localStorage.getItem(prefix + date);
      return text === null ? null : (JSON.parse(text) as Kept);
    },
    dates: () => Object.keys(localStorage).filter((key) => key.startsWith(prefix)).map((key) => key.slice(prefix.length)).sort(),
    settle: async () => {},
  };
}

function shellPlace(seed: Record<string, ParsedBet[]>): Place {
  const days: Record<string, FakeStoredDay> = {};
  for (const [date, bets] of Object.entries(seed)) days[date] = { createdAt: 1, updatedAt: 2, odds: 48, bets, adjustmentRecords: [] };
  const bridge = createFakeDayBridge({ days });
  return {
    async start(options) {
      const backend = new ShellDayBackend(dayStoreApi(bridge.invoke), () => localStorage, () => Date.now());
      const store = started(new DailyStore({ backend, ...options }));
      await bridge.settle();
      return store;
    },
    read(date) {
      const day = bridge.snapshot().days[date];
      return day ? { bets: day.bets as ParsedBet[], updatedAt: day.updatedAt } : null;
    },
    dates: () => Object.keys(bridge.snapshot().days).sort(),
    settle: () => bridge.settle(),
  };
}

const { started } = useStoreHarness(T0);

/** Sets the clock and lets the next date check run. */
async function clockAt(place: Place, ms: number) {
  vi.setSystemTime(ms);
  await vi.advanceTimersByTimeAsync(60_000);
  await place.settle();
}

const places = [
  ['local storage', localPlace],
  ["the shell's day store", shellPlace],
] as const;

describe.each(places)('over %s', (_, makePlace) => {
  it.each([
    ['with a record for today', [...daysBefore(6), TODAY]],
    ['without a record for today', daysBefore(7)],
  ])('a clock far behind, then corrected, %s: the bets stay under the date they were saved under, told, and kept after a restart', async (_, week) => {
    const todays = [bet(3, 300)];
    const place = makePlace(Object.fromEntries(week.map((date) => [date, date === TODAY ? todays : [bet(1, 100)]])));
    const stored = Object.fromEntries(week.map((date) => [date, place.read(date)]));
    vi.setSystemTime(BEHIND);
    const onDayReplaced = vi.fn();
    const store = await place.start({ onDayReplaced });
    const confirmed = [bet(40, 4000), bet(41, 4100)];
    store.updateBets(confirmed);
    await place.settle();
    expect(place.read('2000-01-01')?.bets).toEqual(confirmed);

    await clockAt(place, T0);
    const shown = store.getState().todayData;
    expect(shown).toMatchObject({ date: TODAY, bets: week.includes(TODAY) ? todays : [] });
    expect(onDayReplaced).toHaveBeenCalledExactlyOnceWith(shown);
    expect(store.getState().savedUnder).toEqual(['2000-01-01']);
    // Written again once the clock is right, so the clean-up gives it a week from now.
    expect(place.read('2000-01-01')).toMatchObject({ bets: confirmed, updatedAt: T0 + 60_000 });
    // No record for a day merely shown.
    expect(place.dates()).toEqual(['2000-01-01', ...week]);

    store.stop();
    vi.setSystemTime(T0 + 3_600_000);
    const again = await place.start();
    expect(place.read('2000-01-01')?.bets).toEqual(confirmed);
    for (const date of week) expect(place.read(date)).toEqual(stored[date]);
    expect(again.getState().todayData?.bets).toEqual(week.includes(TODAY) ? todays : []);
  });

  it.each([
    ['stored before the start', true],
    ['confirmed in this run', false],
  ])('seven jumps ahead and back keep the whole stored week and today\'s bets %s', async (_, storedBefore) => {
    const todays = [bet(7, 700)];
    const week = daysBefore(6);
    const seed: Record<string, ParsedBet[]> = Object.fromEntries(week.map((date) => [date, [bet(1, 100)]]));
    if (storedBefore) seed[TODAY] = todays;
    const place = makePlace(seed);
    const earlier = week.map((date) => place.read(date));
    const store = await place.start();
    if (!storedBefore) store.updateBets(todays);
    await place.settle();

    for (let k = 1; k <= 7; k++) await clockAt(place, T0 + k * 30 * DAY);
    expect(store.getState().todayData).toMatchObject({ date: dateOf(T0 + 210 * DAY), bets: [] });
    await clockAt(place, T0 + 600_000);
    expect(store.getState().todayData).toMatchObject({ date: TODAY, bets: todays });
    expect(place.dates()).toEqual([...week, TODAY]);
    expect(week.map((date) => place.read(date))).toEqual(earlier);

    store.stop();
    const again = await place.start();
    expect(again.getState().todayData?.bets).toEqual(todays);
    expect(place.dates()).toEqual([...week, TODAY]);
  });

  it('a midnight onto the day stored while the clock was ahead replaces the day shown, and names where its bets stay', async () => {
    const place = makePlace({});
    vi.setSystemTime(Date.parse('2025-01-31T23:59:00.000Z'));
    const onDayReplaced = vi.fn();
    const store = await place.start({ onDayReplaced });
    store.updateBets([bet(10, 100)]);
    // Two minutes ahead across midnight: a jump, told as one.
    await clockAt(place, Date.parse('2025-02-01T00:01:00.000Z'));
    expect(store.getState()).toMatchObject({ currentDate: '2025-02-01', savedUnder: ['2025-01-31'] });
    store.updateBets([bet(11, 110)]);
    // Set back: the 31st is shown again, and the notice names the 1st.
    await clockAt(place, Date.parse('2025-01-31T23:58:30.000Z'));
    expect(store.getState()).toMatchObject({ currentDate: TODAY, savedUnder: ['2025-02-01'] });
    store.updateBets([...store.getState().todayData!.bets, bet(12, 120)]);
    await place.settle();
    const left = place.read(TODAY);
    onDayReplaced.mockClear();

    // Midnight comes again, onto the 1st and its ¥110.
    await vi.advanceTimersByTimeAsync(60_000);
    await place.settle();
    const shown = store.getState().todayData;
    expect(shown).toMatchObject({ date: '2025-02-01', bets: [expect.objectContaining({ number: 11, amount: 110 })] });
    expect(onDayReplaced).toHaveBeenCalledExactlyOnceWith(shown);
    expect(store.getState().savedUnder).toEqual([TODAY]);
    // The day left is as it was stored: a midnight writes nothing again.
    expect(place.read(TODAY)).toEqual(left);
    expect(left?.bets.map((b) => b.amount)).toEqual([100, 120]);
  });

  it('bets confirmed with the clock ahead push no day of the week out while the clock goes on jumping', async () => {
    const week = [...daysBefore(6), TODAY];
    const place = makePlace(Object.fromEntries(week.map((date) => [date, [bet(1, 100)]])));
    const store = await place.start();
    await clockAt(place, T0 + 30 * DAY);
    store.updateBets([bet(2, 200)]);
    await place.settle();
    await clockAt(place, T0 + 60 * DAY);
    expect(place.dates()).toEqual([...week, dateOf(T0 + 30 * DAY)]);
  });
});
