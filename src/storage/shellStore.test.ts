// @vitest-environment jsdom
// The daily store over the shell's day store, against the fake day store of the test shell.
import { describe, expect, it, vi } from 'vitest';
import { createFakeDayBridge } from '../../tests/fake-shell/dayStore';
import type { FakeDayBridge } from '../../tests/fake-shell/dayStore';
import type { FakeDaySeed, FakeStoredDay } from '../../tests/fake-shell/types';
import { adjustment, bet } from '../../tests/unit/book/records';
import { useStoreHarness } from '../../tests/unit/storage/storeHarness';
import type { AdjustmentRecord, ParsedBet } from '../types';
import { DailyStore } from './dailyStore';
import type { DailyStoreOptions } from './dailyStore';
import { REMOVE_DATES_MAX, dayStoreApi } from './dayStoreApi';
import { RETRY_DELAY_MS, ShellDayBackend } from './shellBackend';

const T0 = Date.parse('2025-01-31T10:00:00.000Z');
const TODAY = '2025-01-31';
const KEY = 'lottery_daily_data_';
const DISK_FULL = '本地数据库错误: 磁盘已满';
const BUSY = '本地数据库错误: 数据库正被另一个进程使用';
const POSITION_REFUSED = '本地数据库错误: 写入位置与已存数据不符';

const day = (bets: ParsedBet[], extra: Partial<FakeStoredDay> = {}): FakeStoredDay => ({
  createdAt: 1,
  updatedAt: 2,
  odds: 40,
  bets,
  adjustmentRecords: [],
  ...extra,
});
const localRecord = (date: string, bets: ParsedBet[], extra: Record<string, unknown> = {}) =>
  JSON.stringify({ date, bets, totalAmount: 0, odds: 45, adjustmentRecords: [], createdAt: 5, updatedAt: 6, ...extra });

const { started: startedStore } = useStoreHarness(T0);
function startOn(bridge: FakeDayBridge, options: DailyStoreOptions = {}): DailyStore {
  const backend = new ShellDayBackend(dayStoreApi(bridge.invoke), () => localStorage, () => Date.now());
  return startedStore(new DailyStore({ backend, ...options }));
}
async function started(seed?: FakeDaySeed, options: DailyStoreOptions = {}) {
  const bridge = createFakeDayBridge(seed);
  const store = startOn(bridge, options);
  await bridge.settle();
  return { bridge, store };
}
const saves = (bridge: FakeDayBridge) => bridge.callsTo('day_store_save').map((call) => call.args);
const lastSave = (bridge: FakeDayBridge) => saves(bridge).at(-1);
const storedBets = (bridge: FakeDayBridge, date = TODAY) => bridge.snapshot().days[date]?.bets;
const localKeys = () => Object.keys(localStorage).sort();

describe('restore', () => {
  it('is loading until the day has been read, then holds the stored day with all its bets in order', async () => {
    // More than one page of bets.
    const bets = Array.from({ length: 50_003 }, (_, i) => bet((i % 49) + 1, i + 1));
    const adjustments = [adjustment(3, -5)];
    const bridge = createFakeDayBridge({ days: { [TODAY]: day(bets, { adjustmentRecords: adjustments }) } });
    const store = startOn(bridge);
    expect(store.getState()).toMatchObject({ isLoading: true, todayData: null });
    await bridge.settle();
    const today = store.getState().todayData;
    expect(store.getState().isLoading).toBe(false);
    expect(today).toMatchObject({ date: TODAY, odds: 40, createdAt: 1, updatedAt: 2, adjustmentRecords: adjustments });
    expect(today?.bets).toEqual(bets);
    expect(bridge.callsTo('day_store_bets').map((c) => [c.args.from, c.args.count])).toEqual([[0, 50_000], [50_000, 3]]);
    // Reading writes nothing.
    expect(saves(bridge)).toEqual([]);
  });

  it('starts an empty day when the store has none, and stores it once it holds something', async () => {
    const { bridge, store } = await started();
    expect(store.getState().todayData).toMatchObject({ date: TODAY, bets: [], odds: 48 });
    expect(saves(bridge)).toEqual([]);
    const first = bet(1, 10);
    vi.setSystemTime(T0 + 5);
    store.updateBets([first]);
    await bridge.settle();
    expect(saves(bridge)).toEqual([
      { date: TODAY, createdAt: T0, updatedAt: T0 + 5, odds: 48, bets: { from: 0, items: [first] }, adjustments: { from: 0, items: [] } },
    ]);
    expect(bridge.snapshot().days[TODAY]).toEqual({ createdAt: T0, updatedAt: T0 + 5, odds: 48, bets: [first], adjustmentRecords: [] });
  });
});

describe('what a save sends', () => {
  const old = [bet(1, 10), bet(2, 20)];
  const oldAdjustment = adjustment(1, 5);
  const fresh = [bet(3, 30), bet(4, 40)];
  const newAdjustment = adjustment(2, -3);

  it.each<{
    name: string;
    change: (store: DailyStore, bets: ParsedBet[], adjustments: AdjustmentRecord[]) => void;
    bets: { from: number; items: ParsedBet[] };
    adjustments: { from: number; items: AdjustmentRecord[] };
    odds: number;
  }>([
    {
      name: 'a confirm appends only the new bets',
      change: (store, bets, adjustments) => store.updateBets([...bets, ...fresh], 40, adjustments),
      bets: { from: 2, items: fresh },
      adjustments: { from: 1, items: [] },
      odds: 40,
    },
    {
      name: 'an odds change writes the day row alone',
      change: (store, bets, adjustments) => store.updateBets(bets, 30, adjustments),
      bets: { from: 2, items: [] },
      adjustments: { from: 1, items: [] },
      odds: 30,
    },
    {
      name: 'an adjustment writes its one row',
      change: (store, bets, adjustments) => store.updateBets(bets, 40, [...adjustments, newAdjustment]),
      bets: { from: 2, items: [] },
      adjustments: { from: 1, items: [newAdjustment] },
      odds: 40,
    },
    {
      name: 'a reset writes both lists empty from 0',
      change: (store) => store.clearTodayData(40),
      bets: { from: 0, items: [] },
      adjustments: { from: 0, items: [] },
      odds: 40,
    },
    {
      name: 'bets that are no extension of the stored ones are written whole',
      change: (store, bets, adjustments) => store.updateBets([bets[1] as ParsedBet, ...fresh], 40, adjustments),
      bets: { from: 0, items: [old[1] as ParsedBet, ...fresh] },
      adjustments: { from: 1, items: [] },
      odds: 40,
    },
  ])('$name', async ({ change, bets, adjustments, odds }) => {
    const { bridge, store } = await started({ days: { [TODAY]: day(old, { adjustmentRecords: [oldAdjustment] }) } });
    const today = store.getState().todayData!;
    vi.setSystemTime(T0 + 1000);
    change(store, today.bets, today.adjustmentRecords);
    await bridge.settle();
    expect(lastSave(bridge)).toMatchObject({ date: TODAY, odds, updatedAt: T0 + 1000, bets, adjustments });
    const kept = bridge.snapshot().days[TODAY];
    const expected = store.getState().todayData!;
    expect(kept).toMatchObject({ odds, bets: expected.bets, adjustmentRecords: expected.adjustmentRecords });
    expect(store.getState().saveFailed).toBe(false);
  });
});

describe('one save at a time', () => {
  it('takes the changes made while a save is out into one next save, computed from what was acknowledged', async () => {
    const { bridge, store } = await started();
    bridge.hold('day_store_save');
    const [a, b, c] = [bet(1, 1), bet(2, 2), bet(3, 3)];
    store.updateBets([a]);
    await bridge.settle();
    store.updateBets([a, b]);
    store.updateBets([a, b, c], 20);
    await bridge.settle();
    // The first save is still out: nothing else has been sent.
    expect(saves(bridge)).toHaveLength(1);
    bridge.release();
    await bridge.settle();
    expect(saves(bridge).map((s) => [s.bets, s.odds])).toEqual([
      [{ from: 0, items: [a] }, 48],
      [{ from: 1, items: [b, c] }, 20],
    ]);
    expect(storedBets(bridge)).toEqual([a, b, c]);
  });
});

describe('a save in flight', () => {
  it('is told from a change until the store has acknowledged it, changes made meanwhile included', async () => {
    const { bridge, store } = await started();
    expect(store.getState().saving).toBe(false);
    bridge.hold('day_store_save');
    const [a, b] = [bet(1, 1), bet(2, 2)];
    store.updateBets([a]);
    expect(store.getState().saving).toBe(true);
    await bridge.settle();
    store.updateBets([a, b]);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saving: true, saveFailed: false });
    bridge.release();
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saving: false, saveFailed: false });
    expect(storedBets(bridge)).toEqual([a, b]);
  });

  it('stays beside a failure until a later save is acknowledged', async () => {
    const { bridge, store } = await started();
    bridge.failWith('day_store_save', DISK_FULL);
    store.updateBets([bet(1, 1)]);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saving: true, saveFailed: true });
    bridge.failWith('day_store_save', null);
    store.updateBets([bet(1, 1), bet(2, 2)]);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saving: false, saveFailed: false });
  });
});

describe('a failed save', () => {
  it.each([
    ['the next change', async (store: DailyStore, bets: ParsedBet[]) => store.updateBets([...bets, bet(9, 9)])],
    ['a retry by itself', async () => void (await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS))],
  ])('leaves the mark with the shell\'s words until %s is acknowledged, and nothing is lost', async (_, later) => {
    const onSaveFailed = vi.fn();
    const { bridge, store } = await started({ days: { [TODAY]: day([bet(1, 1)]) } }, { onSaveFailed });
    bridge.failWith('day_store_save', DISK_FULL);
    const bets = [...store.getState().todayData!.bets, bet(5, 5)];
    store.updateBets(bets);
    await bridge.settle();
    store.updateBets([...bets, bet(6, 6)]);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saveFailed: true, saveFailureCause: DISK_FULL, saveFailureRuns: 1 });
    expect(onSaveFailed).toHaveBeenCalledTimes(1);
    expect(storedBets(bridge)).toHaveLength(1);

    bridge.failWith('day_store_save', null);
    await later(store, store.getState().todayData!.bets);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saveFailed: false, saveFailureCause: null });
    expect(storedBets(bridge)).toEqual(store.getState().todayData!.bets);
    // Still sent from what was acknowledged: the one stored bet.
    expect(lastSave(bridge)?.bets).toMatchObject({ from: 1 });
  });

  it('is refused when the write position lies past what is stored, and writes nothing', async () => {
    const { bridge, store } = await started({ days: { [TODAY]: day([bet(1, 1), bet(2, 2)]) } });
    // Behind the page's back the day has gone.
    await bridge.invoke('day_store_remove', { dates: [TODAY] });
    store.updateBets([...store.getState().todayData!.bets, bet(3, 3)]);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saveFailed: true, saveFailureCause: POSITION_REFUSED });
    expect(bridge.snapshot().days[TODAY]).toBeUndefined();
  });

  it.each([
    ['the next change', async (store: DailyStore) => store.updateBets([...store.getState().todayData!.bets, bet(4, 4)])],
    ['a retry by itself', async () => void (await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS))],
  ])('refused for its write position, is followed by %s writing the day whole from 0', async (_, later) => {
    const first = bet(1, 1);
    const adjustments = [adjustment(1, 5)];
    const { bridge, store } = await started({ days: { [TODAY]: day([first, bet(2, 2)], { adjustmentRecords: adjustments }) } });
    // Behind the page's back the day has lost its last bet and its adjustment.
    await bridge.invoke('day_store_remove', { dates: [TODAY] });
    await bridge.invoke('day_store_save', {
      date: TODAY, createdAt: 1, updatedAt: 2, odds: 40, bets: { from: 0, items: [first] }, adjustments: { from: 0, items: [] },
    });
    store.updateBets([...store.getState().todayData!.bets, bet(3, 3)]);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saveFailed: true, saveFailureCause: POSITION_REFUSED });

    await later(store);
    await bridge.settle();
    const shown = store.getState().todayData!;
    expect(lastSave(bridge)).toMatchObject({ bets: { from: 0, items: shown.bets }, adjustments: { from: 0, items: adjustments } });
    expect(bridge.snapshot().days[TODAY]).toMatchObject({ bets: shown.bets, adjustmentRecords: adjustments });
    expect(store.getState()).toMatchObject({ saveFailed: false, saveFailureCause: null });
  });
});

describe('the last save the shell asks for before the program ends', () => {
  it('sends a change marked unsaved at once, without waiting for the retry, and clears the mark', async () => {
    const { bridge, store } = await started({ days: { [TODAY]: day([bet(1, 1)]) } });
    bridge.failWith('day_store_save', BUSY);
    const bets = [...store.getState().todayData!.bets, bet(2, 2)];
    store.updateBets(bets);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saving: true, saveFailed: true });
    const sent = saves(bridge).length;

    bridge.failWith('day_store_save', null);
    store.saveNow();
    await bridge.settle();
    expect(saves(bridge)).toHaveLength(sent + 1);
    expect(storedBets(bridge)).toEqual(bets);
    expect(store.getState()).toMatchObject({ saving: false, saveFailed: false });
  });

  it('with a save out, sends nothing beside it: the change made meanwhile goes once that save is answered', async () => {
    const { bridge, store } = await started();
    bridge.hold('day_store_save');
    const [a, b] = [bet(1, 1), bet(2, 2)];
    store.updateBets([a]);
    await bridge.settle();
    store.updateBets([a, b]);
    store.saveNow();
    await bridge.settle();
    expect(saves(bridge)).toHaveLength(1);
    bridge.release();
    await bridge.settle();
    expect(saves(bridge).map((s) => s.bets)).toEqual([{ from: 0, items: [a] }, { from: 1, items: [b] }]);
    expect(storedBets(bridge)).toEqual([a, b]);
  });

  it('sends nothing when the store has acknowledged everything', async () => {
    const { bridge, store } = await started();
    store.updateBets([bet(1, 1)]);
    await bridge.settle();
    const sent = saves(bridge).length;
    store.saveNow();
    await bridge.settle();
    expect(saves(bridge)).toHaveLength(sent);
  });

  it('that fails too leaves the mark and the change in memory, and the retry still comes', async () => {
    const { bridge, store } = await started();
    bridge.failWith('day_store_save', BUSY);
    const bets = [bet(1, 1)];
    store.updateBets(bets);
    await bridge.settle();
    store.saveNow();
    await bridge.settle();
    expect(store.getState()).toMatchObject({ saving: true, saveFailed: true, saveFailureCause: BUSY, saveFailureRuns: 1 });
    expect(store.getState().todayData!.bets).toEqual(bets);
    bridge.failWith('day_store_save', null);
    await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS);
    await bridge.settle();
    expect(storedBets(bridge)).toEqual(bets);
  });
});

describe('a store that cannot be opened at start', () => {
  it('lets the day go on in memory, writes nothing over the unread day, and joins the work to it once read', async () => {
    const stored = [bet(1, 100), bet(2, 200)];
    const bridge = createFakeDayBridge({ days: { [TODAY]: day(stored) } });
    bridge.failWith('day_store_open', BUSY);
    const onDayReplaced = vi.fn();
    const store = startOn(bridge, { onDayReplaced });
    await bridge.settle();
    expect(store.getState()).toMatchObject({ isLoading: false, saveFailed: true, saveFailureCause: BUSY, todayData: { bets: [] } });
    const work = bet(7, 7);
    store.updateBets([work], 45);
    await bridge.settle();
    expect(saves(bridge)).toEqual([]);

    bridge.failWith('day_store_open', null);
    await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS);
    await bridge.settle();
    const joined = store.getState().todayData!;
    expect(joined).toMatchObject({ bets: [...stored, work], odds: 45, createdAt: 1 });
    expect(onDayReplaced).toHaveBeenCalledExactlyOnceWith(joined);
    expect(saves(bridge).map((s) => s.bets)).toEqual([{ from: 2, items: [work] }]);
    expect(storedBets(bridge)).toEqual([...stored, work]);
    expect(store.getState().saveFailed).toBe(false);
  });
});

describe('moving local storage in', () => {
  it('carries every day in whole and removes each from local storage, other keys untouched', async () => {
    const yesterday = [bet(3, 30)];
    const today = [bet(4, 40), bet(5, 50)];
    localStorage.setItem(KEY + '2025-01-30', localRecord('2025-01-30', yesterday, { adjustmentRecords: [adjustment(3, 1)] }));
    localStorage.setItem(KEY + TODAY, localRecord(TODAY, today));
    localStorage.setItem('other_setting', 'x');
    const { bridge, store } = await started();
    expect(store.getState().todayData).toMatchObject({ bets: today, odds: 45, createdAt: 5, updatedAt: 6 });
    expect(bridge.snapshot().days['2025-01-30']).toMatchObject({ bets: yesterday, odds: 45, adjustmentRecords: [expect.objectContaining({ number: 3 })] });
    expect(saves(bridge).map((s) => [s.date, s.bets])).toEqual([
      ['2025-01-30', { from: 0, items: yesterday }],
      [TODAY, { from: 0, items: today }],
    ]);
    expect(localKeys()).toEqual(['other_setting']);
    expect(store.getState().damagedDay).toBeNull();
  });

  it.each([
    ['an unreadable record', '{"date":"2025-01-31","bets":[', 1, []],
    ['a record with a bet that is no bet', localRecord(TODAY, [bet(4, 40), { ...bet(5, 1), number: '5' } as unknown as ParsedBet]), 1, [4]],
  ])('keeps the text of %s as a copy, stores what can be read and tells the day', async (_, raw, dropped, numbers) => {
    localStorage.setItem(KEY + TODAY, raw);
    const { bridge, store } = await started();
    expect(bridge.snapshot().copies).toEqual({ [`zembrola_corrupt_${KEY}${TODAY}_${T0}`]: raw });
    expect(store.getState().todayData?.bets.map((b) => b.number)).toEqual(numbers);
    expect((storedBets(bridge) ?? []).map((b) => (b as ParsedBet).number)).toEqual(numbers);
    expect(store.getState().damagedDay).toEqual({ date: TODAY, dropped });
    expect(localKeys()).toEqual([]);
  });

  it('carries kept copies over under their own keys', async () => {
    const copyKey = `zembrola_corrupt_${KEY}2025-01-29_123`;
    localStorage.setItem(copyKey, 'garbage');
    const { bridge } = await started();
    expect(bridge.snapshot().copies).toEqual({ [copyKey]: 'garbage' });
    expect(localKeys()).toEqual([]);
  });

  it.each([
    ['newer', 7],
    ['as new', 6],
  ])('only removes a local record when the store holds that day %s', async (_, updatedAt) => {
    const kept = [bet(8, 80)];
    localStorage.setItem(KEY + TODAY, localRecord(TODAY, [bet(4, 40)]));
    const { bridge, store } = await started({ days: { [TODAY]: day(kept, { updatedAt }) } });
    expect(saves(bridge)).toEqual([]);
    expect(storedBets(bridge)).toEqual(kept);
    expect(store.getState().todayData?.bets).toEqual(kept);
    expect(localKeys()).toEqual([]);
  });

  it('loses nothing when cut short, and finishes at the next start', async () => {
    const copyKey = `zembrola_corrupt_${KEY}2025-01-29_123`;
    localStorage.setItem(copyKey, 'garbage');
    localStorage.setItem(KEY + '2025-01-30', localRecord('2025-01-30', [bet(3, 30)]));
    localStorage.setItem(KEY + TODAY, localRecord(TODAY, [bet(4, 40)]));
    const bridge = createFakeDayBridge();
    bridge.failWith('day_store_save', DISK_FULL);
    const first = startOn(bridge);
    await bridge.settle();
    // The copy went over; the days could not, so they stay where they were.
    expect(localKeys()).toEqual([KEY + '2025-01-30', KEY + TODAY]);
    expect(first.getState()).toMatchObject({ saveFailed: true, saveFailureCause: DISK_FULL });
    first.stop();

    bridge.failWith('day_store_save', null);
    const second = startOn(bridge);
    await bridge.settle();
    expect(localKeys()).toEqual([]);
    expect(Object.keys(bridge.snapshot().days).sort()).toEqual(['2025-01-30', TODAY]);
    expect(bridge.snapshot().copies).toEqual({ [copyKey]: 'garbage' });
    expect(second.getState().todayData?.bets.map((b) => b.number)).toEqual([4]);
  });
});

describe('a stored row the shell cannot read', () => {
  const b1 = bet(1, 10), b2 = bet(2, 20), b3 = bet(3, 30), a1 = adjustment(4, 5);
  // The shell answers null for a row it cannot read, and for each value of a day row it cannot read.
  const unread = null as unknown as number;
  const row = (bets: unknown[], extra: Partial<FakeStoredDay> = {}) => ({ ...day([]), bets, ...extra });
  it.each<[string, FakeStoredDay, ParsedBet[], number]>([
    ['a bet', row([b1, null, b2], { adjustmentRecords: [a1] }), [b1, b2], 40],
    ['an adjustment', row([b1, b2], { adjustmentRecords: [null, a1] }), [b1, b2], 40],
    ['the day row', row([b1, b2], { adjustmentRecords: [a1], odds: unread, createdAt: unread, updatedAt: unread }), [b1, b2], 48],
  ])('is one damaged entry: %s', async (_, stored, shown, odds) => {
    const first = await started({ days: { [TODAY]: stored } });
    expect(first.store.getState().todayData).toMatchObject({ bets: shown, odds, adjustmentRecords: [a1] });
    expect(first.store.getState().damagedDay).toEqual({ date: TODAY, dropped: 1 });
    expect(saves(first.bridge)).toEqual([]);

    // A confirm is saved beside it; the list that held the row goes whole, over the row.
    first.store.updateBets([...(first.store.getState().todayData?.bets ?? []), b3]);
    await first.bridge.settle();
    expect(first.store.getState().saveFailed).toBe(false);
    // The page copies nothing: the shell keeps the row's text when the save writes over it.
    expect(first.bridge.callsTo('day_store_keep_copy')).toEqual([]);
    const sent = lastSave(first.bridge) as { bets: { from: number }; adjustments: { from: number } };
    expect(sent.bets.from).toBe(stored.bets.includes(null) ? 0 : 2);
    expect(sent.adjustments.from).toBe(stored.adjustmentRecords.includes(null) ? 0 : 1);
    expect(storedBets(first.bridge)).toEqual([b1, b2, b3]);
    first.store.stop();

    const next = startOn(first.bridge);
    await first.bridge.settle();
    expect(next.getState().todayData).toMatchObject({ bets: [b1, b2, b3], odds, adjustmentRecords: [a1] });
    expect(next.getState().damagedDay).toBeNull();
  });

  it('keeps a copy of only the entries the page itself drops', async () => {
    const noBet = { ...bet(5, 1), number: 50 };
    const { bridge, store } = await started({ days: { [TODAY]: row([b1, null, noBet, b2]) } });
    expect(store.getState().damagedDay).toEqual({ date: TODAY, dropped: 2 });
    store.updateBets([...(store.getState().todayData?.bets ?? []), b3]);
    await bridge.settle();
    const copies = Object.values(bridge.snapshot().copies).map((text) => JSON.parse(text) as { bets: unknown[] });
    expect(copies.map((c) => c.bets)).toEqual([[noBet]]);
    expect(storedBets(bridge)).toEqual([b1, b2, b3]);
  });
});

describe('a damaged store file, or a log that was not its own, moved aside at start', () => {
  it.each([
    ['movedAside', '/home/user/.local/share/zembrola/days.damaged-20250131-095959.sqlite3', 'dismissMovedAside'],
    ['logMovedAside', '/home/user/.local/share/zembrola/days.unmatched-log-20250131-095959.sqlite3', 'dismissLogMovedAside'],
  ] as const)('%s is told with its path until the user has seen it', async (field, path, dismiss) => {
    const { store } = await started({ [field]: path });
    expect(store.getState()).toMatchObject({ movedAside: null, logMovedAside: null, [field]: path });
    store[dismiss]();
    expect(store.getState()[field]).toBeNull();
  });

  it('is not told when nothing was moved', async () => {
    const { store } = await started();
    expect(store.getState()).toMatchObject({ movedAside: null, logMovedAside: null });
  });
});

describe('retention through the store', () => {
  it('removes the days before the seven newest that began more than seven days ago, moved-in ones too', async () => {
    const days: Record<string, FakeStoredDay> = {};
    for (const d of ['24', '25', '26', '27', '28', '29', '30', '31']) days[`2025-01-${d}`] = day([]);
    localStorage.setItem(KEY + '2025-01-20', localRecord('2025-01-20', [bet(1, 1)]));
    const { bridge } = await started({ days });
    expect(bridge.callsTo('day_store_remove').map((c) => c.args)).toEqual([{ dates: ['2025-01-24', '2025-01-20'] }]);
    expect(Object.keys(bridge.snapshot().days).sort()).toEqual(['25', '26', '27', '28', '29', '30', '31'].map((d) => `2025-01-${d}`));
  });

  it('names no more dates in one remove than the store takes', async () => {
    const days: Record<string, FakeStoredDay> = {};
    const start = Date.parse('2024-12-31T00:00:00.000Z');
    const dates = Array.from({ length: REMOVE_DATES_MAX + 10 }, (_, i) => new Date(start - i * 86_400_000).toISOString().slice(0, 10));
    for (const date of dates) days[date] = day([bet(1, 1)]);
    const { bridge } = await started({ days });
    const removes = bridge.callsTo('day_store_remove').map((c) => (c.args.dates as string[]).length);
    expect(removes).toEqual([REMOVE_DATES_MAX, 3]);
    expect(Object.keys(bridge.snapshot().days)).toHaveLength(7);
  });
});

describe('date change', () => {
  it('opens the stored next day and hands it on, or creates it; the day left stays stored', async () => {
    vi.setSystemTime(Date.parse('2025-01-31T23:59:30.000Z'));
    const next = day([bet(6, 60)], { odds: 30 });
    const onDayReplaced = vi.fn();
    const { bridge, store } = await started({ days: { '2025-02-01': next } }, { onDayReplaced });
    store.updateBets([bet(1, 1)]);
    await vi.advanceTimersByTimeAsync(60_000);
    await bridge.settle();
    expect(store.getState()).toMatchObject({ currentDate: '2025-02-01', todayData: { bets: next.bets, odds: 30 } });
    expect(onDayReplaced).toHaveBeenCalledOnce();
    expect(storedBets(bridge)).toHaveLength(1);
  });
});

describe('history', () => {
  it('answers the stored days newest first', async () => {
    const { store } = await started({ days: { [TODAY]: day([bet(2, 2)]), '2025-01-29': day([bet(1, 1)]), '2025-01-20': day([]) } });
    expect((await store.getHistoryData()).map((r) => r.date)).toEqual([TODAY, '2025-01-29']);
  });
});
