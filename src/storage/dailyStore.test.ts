// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { adjustment, bet } from '../../tests/unit/book/records';
import { DailyStore } from './dailyStore';

const KEY = 'lottery_daily_data_';
const T0 = Date.parse('2025-01-31T10:00:00.000Z');

const stored = (date: string) => {
  const text = localStorage.getItem(KEY + date);
  return text === null ? null : JSON.parse(text);
};
const put = (date: string, value: unknown) =>
  localStorage.setItem(KEY + date, typeof value === 'string' ? value : JSON.stringify(value));
const corruptCopies = () =>
  Object.keys(localStorage)
    .filter((key) => key.startsWith('zembrola_corrupt_'))
    .map((key) => [key, localStorage.getItem(key)]);
const record = (date: string, extra: Record<string, unknown> = {}) => ({
  date,
  bets: [bet(5, 100)],
  totalAmount: 100,
  odds: 40,
  adjustmentRecords: [adjustment(5, -20)],
  createdAt: 1,
  updatedAt: 2,
  ...extra,
});

let stores: DailyStore[] = [];
function started(options: ConstructorParameters<typeof DailyStore>[0] = {}) {
  const store = new DailyStore(options);
  store.start();
  stores.push(store);
  return store;
}

let consoleError: ReturnType<typeof vi.spyOn>;
let consoleWarn: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers({ now: T0 });
  // jsdom serves from localhost, where the logger writes: keep its lines for the checks below.
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
  consoleWarn = vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  for (const store of stores) store.stop();
  stores = [];
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('start', () => {
  it('starts a day without a record empty and writes it, keys in order, once it holds something', () => {
    const store = new DailyStore();
    expect(store.getState()).toMatchObject({ isLoading: true, todayData: null });
    store.start();
    stores.push(store);
    const empty = { date: '2025-01-31', bets: [], totalAmount: 0, odds: 48, adjustmentRecords: [], createdAt: T0, updatedAt: T0 };
    expect(store.getState()).toMatchObject({ currentDate: '2025-01-31', isLoading: false, todayData: empty });
    expect(localStorage.length).toBe(0);
    vi.setSystemTime(T0 + 5);
    const bets = [bet(1, 10)];
    store.updateBets(bets);
    expect(localStorage.getItem(KEY + '2025-01-31')).toBe(JSON.stringify({ ...empty, bets, totalAmount: 10, updatedAt: T0 + 5 }));
  });

  it.each([
    ['a bet', (store: DailyStore) => store.updateBets([bet(1, 10)])],
    ['an adjustment', (store: DailyStore) => store.updateAdjustmentRecords([adjustment(1, -5)])],
    ['odds other than the default', (store: DailyStore) => store.updateBets([], 40)],
  ])('writes a new day once it holds %s', (_, change) => {
    const store = started();
    store.updateBets([], 48, []);
    store.clearTodayData();
    expect(localStorage.length).toBe(0);
    change(store);
    expect(stored('2025-01-31')).not.toBeNull();
  });

  it('loads the stored record of the day', () => {
    const day = record('2025-01-31');
    put('2025-01-31', day);
    expect(started().getState().todayData).toEqual(day);
  });

  it('takes the UTC day: 07:59 in UTC+8 is still the previous day', () => {
    vi.setSystemTime(Date.parse('2025-01-31T23:59:00.000Z'));
    expect(started().getState().currentDate).toBe('2025-01-31');
  });
});

describe('damaged records', () => {
  it.each([
    ['not JSON', '{"date": "2025-01-31", "bets": [', 1],
    ['bets that are not a list', JSON.stringify({ date: '2025-01-31', bets: { 0: {} } }), 1],
    ['no date', JSON.stringify({ bets: [bet(5, 100), bet(6, 100)], adjustmentRecords: [adjustment(5, 1)] }), 3],
  ])('starts the day empty over a value with %s, telling how much went unread, and copies it aside at the first write', (_, raw, dropped) => {
    put('2025-01-31', raw);
    const store = started();
    expect(store.getState().damagedDay).toEqual({ date: '2025-01-31', dropped });
    expect(store.getState().todayData).toMatchObject({ bets: [], odds: 48 });
    // Nothing to write yet: the stored text stays as it is.
    expect(localStorage.getItem(KEY + '2025-01-31')).toBe(raw);
    store.updateBets([bet(9, 9)]);
    expect(stored('2025-01-31')).toMatchObject({ bets: [expect.objectContaining({ number: 9 })], odds: 48 });
    expect(localStorage.getItem(`zembrola_corrupt_${KEY}2025-01-31_${T0}`)).toBe(raw);
  });

  it('drops entries that could never have been entered and falls back to 48 for bad odds', () => {
    const good = bet(7, 12.5);
    const goodAdjustment = adjustment(7, -2);
    put('2025-01-31', {
      date: '2025-01-30',
      bets: [good, null, 'x', { ...bet(0, 5) }, { ...bet(50, 5) }, { ...bet(7.5, 5) }, bet(8, 0), bet(9, -1), { ...bet(10, 1), amount: '5' }, { ...bet(11, 1), amount: null }],
      odds: 2000,
      adjustmentRecords: [goodAdjustment, adjustment(0, 5), { ...adjustment(3, 1), adjustmentAmount: 'NaN' }, adjustment(4, 0)],
      createdAt: 1,
      updatedAt: 2,
    });
    const today = started().getState().todayData;
    expect(today).toMatchObject({ date: '2025-01-31', bets: [good], totalAmount: 12.5, odds: 48 });
    expect(today?.adjustmentRecords.map((r) => r.number)).toEqual([7, 4]);
    expect(localStorage.length).toBe(1);
  });

  it.each([
    ['a bet whose number is a text', { bets: [bet(5, 100), { ...bet(7, 200), number: '7' }] }, 1],
    ['two bad bets and a bad adjustment', { bets: [bet(5, 100), null, bet(0, 1)], adjustmentRecords: [adjustment(0, 1)] }, 3],
    ['an adjustment without an amount', { adjustmentRecords: [{ ...adjustment(5, 1), adjustmentAmount: undefined }] }, 1],
    ['adjustments that are not a list', { adjustmentRecords: 'none' }, 1],
    ['odds that cannot be used', { odds: '40' }, 1],
    ['no odds and no adjustments at all', { odds: undefined, adjustmentRecords: undefined }, 0],
    ['nothing wrong', {}, 0],
  ])('with %s, tells the entries left unread and copies the text aside at the first write', (_, extra, dropped) => {
    const copied = dropped > 0;
    const text = JSON.stringify(record('2025-01-31', extra));
    put('2025-01-31', text);
    const store = started();
    expect(store.getState().damagedDay).toEqual(copied ? { date: '2025-01-31', dropped } : null);
    vi.setSystemTime(T0 + 7);
    // Nothing is written before a change: the stored text stays as it was.
    expect(localStorage.getItem(KEY + '2025-01-31')).toBe(text);
    expect(consoleWarn.mock.calls.map((call: unknown[]) => [call[0], (call[1] as { message: unknown }).message])).toEqual(
      copied ? [['[storage] 加载每日数据:', '每日数据无法完整读取，写入前将另存原文']] : [],
    );
    store.updateBets([bet(9, 9)]);
    expect(corruptCopies()).toEqual(copied ? [[`zembrola_corrupt_${KEY}2025-01-31_${T0 + 7}`, text]] : []);
    expect(stored('2025-01-31').bets).toEqual([expect.objectContaining({ number: 9 })]);
    // One copy of the text is enough.
    store.updateBets([bet(9, 9), bet(10, 10)]);
    expect(corruptCopies()).toHaveLength(copied ? 1 : 0);
  });

  it.each([
    [-3, 48],
    [0, 48],
    ['50', 48],
    [1000, 1000],
  ])('reads stored odds %s as %s', (odds, expected) => {
    put('2025-01-31', record('2025-01-31', { odds }));
    expect(started().getState().todayData?.odds).toBe(expected);
  });
});

describe('updates', () => {
  it('writes bets, their total, odds and adjustments, keeping createdAt and the key order', () => {
    put('2025-01-31', record('2025-01-31'));
    const store = started();
    vi.setSystemTime(T0 + 5000);
    const bets = [bet(1, 0.1), bet(2, 0.2)];
    const adjustments = [adjustment(1, 3)];
    store.updateBets(bets, 45, adjustments);
    const expected = { date: '2025-01-31', bets, totalAmount: 0.1 + 0.2, odds: 45, adjustmentRecords: adjustments, createdAt: 1, updatedAt: T0 + 5000 };
    expect(localStorage.getItem(KEY + '2025-01-31')).toBe(JSON.stringify(expected));
    expect(store.getState().todayData).toEqual(expected);
  });

  it.each([
    { name: 'odds 0 keeps the stored odds', odds: 0, adjustments: undefined, expect: { odds: 40, adjustments: 1 } },
    { name: 'no odds keeps the stored odds and list', odds: undefined, adjustments: undefined, expect: { odds: 40, adjustments: 1 } },
    { name: 'an empty list empties the adjustments', odds: 30, adjustments: [], expect: { odds: 30, adjustments: 0 } },
  ])('updateBets: $name', ({ odds, adjustments, expect: want }) => {
    put('2025-01-31', record('2025-01-31'));
    const store = started();
    store.updateBets([], odds, adjustments);
    expect(stored('2025-01-31').odds).toBe(want.odds);
    expect(stored('2025-01-31').adjustmentRecords).toHaveLength(want.adjustments);
  });

  it('replaces only the adjustments with updateAdjustmentRecords', () => {
    put('2025-01-31', record('2025-01-31'));
    const store = started();
    store.updateAdjustmentRecords([]);
    expect(stored('2025-01-31')).toMatchObject({ bets: [expect.objectContaining({ number: 5 })], adjustmentRecords: [], odds: 40 });
  });

  it.each([
    [undefined, 48],
    [42, 42],
    [0, 48],
  ])('clearTodayData(%s) leaves an empty record with odds %s and a new createdAt', (odds, expectedOdds) => {
    put('2025-01-31', record('2025-01-31'));
    const store = started();
    vi.setSystemTime(T0 + 1);
    store.clearTodayData(odds);
    expect(stored('2025-01-31')).toEqual({
      date: '2025-01-31', bets: [], totalAmount: 0, odds: expectedOdds, adjustmentRecords: [], createdAt: T0 + 1, updatedAt: T0 + 1,
    });
  });

  it('does nothing before a record is in use', () => {
    const store = new DailyStore();
    store.updateBets([bet(1, 1)]);
    store.updateAdjustmentRecords([]);
    store.clearTodayData();
    expect(localStorage.length).toBe(0);
  });
});

describe('failing writes', () => {
  it('keeps working in memory and reports each run of failures once', () => {
    const onSaveFailed = vi.fn();
    const store = started({ onSaveFailed });
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    store.updateBets([bet(1, 10)]);
    store.updateBets([bet(1, 10), bet(2, 20)]);
    expect(store.getState()).toMatchObject({ saveFailed: true, saveFailureRuns: 1 });
    expect(store.getState().todayData?.totalAmount).toBe(30);
    expect(onSaveFailed).toHaveBeenCalledTimes(1);
    expect(consoleError).toHaveBeenCalledWith(
      '[storage] 保存每日数据:',
      expect.objectContaining({ context: expect.objectContaining({ level: 'error', data: { date: '2025-01-31', betsCount: 2 } }) }),
    );

    setItem.mockRestore();
    store.updateBets([bet(1, 10)]);
    expect(store.getState()).toMatchObject({ saveFailed: false, saveFailureRuns: 1 });
    expect(stored('2025-01-31').totalAmount).toBe(10);

    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    store.clearTodayData();
    expect(store.getState()).toMatchObject({ saveFailed: true, saveFailureRuns: 2 });
    expect(onSaveFailed).toHaveBeenCalledTimes(2);
  });

  it('starts the day in memory when storage cannot even be reached', () => {
    const onSaveFailed = vi.fn();
    const store = started({
      onSaveFailed,
      storage: () => {
        throw new DOMException('denied', 'SecurityError');
      },
    });
    // Nothing is unsaved before the day holds something.
    expect(store.getState()).toMatchObject({ isLoading: false, saveFailed: false, todayData: { bets: [], odds: 48 } });
    store.updateBets([bet(3, 3)]);
    expect(store.getState()).toMatchObject({ saveFailed: true, todayData: { bets: [expect.objectContaining({ number: 3 })] } });
    store.updateBets([bet(3, 3), bet(4, 4)]);
    expect(onSaveFailed).toHaveBeenCalledTimes(1);
  });
});

describe('storage that is nearly full', () => {
  // jsdom's local storage refuses writes past 5,000,000 code units of keys and values.
  const BIG = 1_000_000;
  const FILLER = 'another_page_cache';
  const fillUpTo = (room: number) => {
    let used = 0;
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i) as string;
      used += key.length + (localStorage.getItem(key) as string).length;
    }
    localStorage.setItem(FILLER, 'f'.repeat(5_000_000 - used - room - FILLER.length));
  };

  it.each([
    ['an unreadable value', '{"date":"2025-01-31","bets":[' + 'x'.repeat(BIG)],
    ['a record with a bet that is no bet', JSON.stringify(record('2025-01-31', { bets: [bet(5, 100), { number: '7', amount: 200, note: 'x'.repeat(BIG) }] }))],
  ])('keeps %s untouched while it cannot be copied, and copies it once there is room', (_, text) => {
    put('2025-01-31', text);
    // Room for a small record, not for a second copy of the big one.
    fillUpTo(2_000);
    const onSaveFailed = vi.fn();
    const store = started({ onSaveFailed });
    store.updateBets([bet(1, 10)]);
    store.updateBets([bet(1, 10), bet(2, 20)]);
    expect(localStorage.getItem(KEY + '2025-01-31')).toBe(text);
    expect(corruptCopies()).toEqual([]);
    expect(store.getState()).toMatchObject({ saveFailed: true, saveFailureRuns: 1, todayData: { totalAmount: 30 } });
    expect(onSaveFailed).toHaveBeenCalledTimes(1);

    localStorage.removeItem(FILLER);
    vi.setSystemTime(T0 + 9);
    store.updateBets([bet(1, 10), bet(2, 20), bet(3, 30)]);
    expect(corruptCopies()).toEqual([[`zembrola_corrupt_${KEY}2025-01-31_${T0 + 9}`, text]]);
    expect(stored('2025-01-31')).toMatchObject({ totalAmount: 60 });
    expect(store.getState()).toMatchObject({ saveFailed: false, saveFailureRuns: 1 });
  });
});

describe('clean-up', () => {
  it('removes old records once seven newer ones exist, and nothing else', () => {
    for (const day of ['2025-01-23', '2025-01-24', '2025-01-25', '2025-01-26', '2025-01-27', '2025-01-28', '2025-01-29', '2025-01-30', '2025-01-31']) {
      put(day, record(day));
    }
    localStorage.setItem(KEY + 'notes', 'x');
    localStorage.setItem(KEY + '2025-1-2', 'x');
    localStorage.setItem('other_2020-01-01', 'x');
    started();
    const kept = ['25', '26', '27', '28', '29', '30', '31'].map((d) => KEY + '2025-01-' + d);
    expect(Object.keys(localStorage).sort()).toEqual([...kept, KEY + '2025-1-2', KEY + 'notes', 'other_2020-01-01'].sort());
  });

  it('keeps old records that fewer than seven newer ones follow', () => {
    const days = ['2024-12-01', '2025-01-10', '2025-01-24'];
    for (const day of days) put(day, record(day));
    started();
    expect(Object.keys(localStorage).sort()).toEqual(days.map((day) => KEY + day));
  });

  it('keeps a day this run put bets in, however old its date, even when it could not be written again', () => {
    for (const day of ['2025-01-24', '2025-01-25', '2025-01-26', '2025-01-27', '2025-01-28', '2025-01-29', '2025-01-30']) {
      put(day, record(day));
    }
    vi.setSystemTime(Date.parse('2000-01-01T00:00:00.000Z'));
    const store = started();
    store.updateBets([bet(40, 4000)]);
    const saved = localStorage.getItem(KEY + '2000-01-01');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    // Corrected shortly before midnight; the clean-up at the midnight after it finds seven newer days.
    vi.setSystemTime(Date.parse('2025-01-31T23:58:00.000Z'));
    vi.advanceTimersByTime(180_000);
    expect(store.getState()).toMatchObject({ currentDate: '2025-02-01', saveFailed: true });
    expect(localStorage.getItem(KEY + '2000-01-01')).toBe(saved);
  });

  it('keeps every day through a minute with the clock a year ahead', () => {
    const days = ['2025-01-27', '2025-01-28', '2025-01-29', '2025-01-30', '2025-01-31'];
    for (const day of days) put(day, record(day));
    const texts = days.map((day) => localStorage.getItem(KEY + day));
    const store = started();
    vi.setSystemTime(T0 + 365 * 86_400_000);
    vi.advanceTimersByTime(60_000);
    expect(store.getState().currentDate).toBe('2026-01-31');
    vi.setSystemTime(T0 + 120_000);
    vi.advanceTimersByTime(60_000);
    expect(store.getState().todayData).toEqual(JSON.parse(texts[4]!));
    expect(days.map((day) => localStorage.getItem(KEY + day))).toEqual(texts);
  });
});

describe('date change', () => {
  beforeEach(() => vi.setSystemTime(Date.parse('2025-01-31T23:59:30.000Z')));

  it('switches to a new empty record within 60 s of UTC midnight', () => {
    const store = started();
    store.updateBets([bet(1, 1)]);
    vi.advanceTimersByTime(30_000);
    expect(store.getState().currentDate).toBe('2025-01-31');
    vi.advanceTimersByTime(30_000);
    expect(store.getState()).toMatchObject({ currentDate: '2025-02-01', todayData: { date: '2025-02-01', bets: [] } });
    // The new day is written at the first change that gives it something to hold.
    expect(stored('2025-02-01')).toBeNull();
    expect(store.getState().savedUnder).toEqual([]);
    expect(stored('2025-01-31').bets).toHaveLength(1);
  });

  it('loads the record already stored under the new date instead of overwriting it, and hands it on', () => {
    const next = record('2025-02-01');
    put('2025-02-01', next);
    const onDayReplaced = vi.fn();
    const store = started({ onDayReplaced });
    expect(onDayReplaced).not.toHaveBeenCalled();
    vi.advanceTimersByTime(60_000);
    expect(store.getState().todayData).toEqual(next);
    expect(onDayReplaced).toHaveBeenCalledExactlyOnceWith(next);
    expect(stored('2025-02-01')).toEqual(next);
    store.updateBets([bet(2, 2)]);
    expect(stored('2025-02-01')).toMatchObject({ odds: 40, adjustmentRecords: next.adjustmentRecords });
  });

  it.each([
    ['bets', [bet(1, 1)], ['2025-01-31']],
    ['nothing', [], []],
  ])('onto a stored day while the page shows %s: the day left is named, as after a jump', (_, bets, savedUnder) => {
    put('2025-02-01', record('2025-02-01'));
    const store = started();
    store.updateBets(bets);
    vi.advanceTimersByTime(60_000);
    expect(store.getState()).toMatchObject({ currentDate: '2025-02-01', savedUnder });
  });

  it.each([
    ['no record', undefined],
    ['an unreadable value', 'garbage'],
  ])('hands nothing on when the new date has %s', (_, value) => {
    if (value !== undefined) put('2025-02-01', value);
    const onDayReplaced = vi.fn();
    const store = started({ onDayReplaced });
    vi.advanceTimersByTime(60_000);
    expect(store.getState().todayData).toMatchObject({ date: '2025-02-01', bets: [] });
    expect(onDayReplaced).not.toHaveBeenCalled();
  });

  it('tries once more to store the day being left when its last write failed', () => {
    const store = started();
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    store.updateBets([bet(4, 40)]);
    setItem.mockRestore();
    vi.advanceTimersByTime(60_000);
    expect(stored('2025-01-31').bets).toEqual([expect.objectContaining({ number: 4 })]);
    expect(store.getState()).toMatchObject({ currentDate: '2025-02-01', saveFailed: false });
  });

  it('keeps checking after the change and stops when stopped', () => {
    const store = started();
    vi.advanceTimersByTime(60_000);
    store.stop();
    vi.setSystemTime(Date.parse('2025-02-03T12:00:00.000Z'));
    vi.advanceTimersByTime(120_000);
    expect(store.getState().currentDate).toBe('2025-02-01');
  });
});

describe('clock jumps', () => {
  const jumpTo = (iso: string) => {
    vi.setSystemTime(Date.parse(iso));
    vi.advanceTimersByTime(60_000);
  };

  it.each([
    ['set forward by hours over midnight (a machine that slept)', '2025-02-01T08:00:00.000Z', '2025-02-01'],
    ['set two days ahead', '2025-02-02T10:00:00.000Z', '2025-02-02'],
    ['set back a day', '2025-01-30T10:00:00.000Z', '2025-01-30'],
  ])('the clock %s: the page is to show the new day, told where the bets it showed are', (_, to, date) => {
    vi.setSystemTime(Date.parse('2025-01-31T23:59:30.000Z'));
    const onDayReplaced = vi.fn();
    const store = started({ onDayReplaced });
    store.updateBets([bet(1, 1)]);
    jumpTo(to);
    expect(onDayReplaced).toHaveBeenCalledExactlyOnceWith(expect.objectContaining({ date, bets: [] }));
    expect(store.getState()).toMatchObject({ currentDate: date, savedUnder: ['2025-01-31'] });
    expect(stored('2025-01-31').bets).toHaveLength(1);
    expect(stored(date)).toBeNull();
  });

  it('right after midnight, before the new day was written, names the day whose bets the page still shows', () => {
    vi.setSystemTime(Date.parse('2025-01-31T23:59:30.000Z'));
    const store = started();
    store.updateBets([bet(1, 1)]);
    vi.advanceTimersByTime(60_000);
    expect(store.getState()).toMatchObject({ currentDate: '2025-02-01', savedUnder: [] });
    jumpTo('2025-03-01T10:00:00.000Z');
    expect(store.getState().savedUnder).toEqual(['2025-01-31']);
  });

  it('names each day left while it showed bets, drops the day the page comes back to, and is gone once seen', () => {
    const store = started();
    store.updateBets([bet(1, 1)]);
    jumpTo('2025-03-01T10:00:00.000Z');
    expect(store.getState().savedUnder).toEqual(['2025-01-31']);
    // A day left with nothing in it is not named.
    jumpTo('2025-04-01T10:00:00.000Z');
    expect(store.getState().savedUnder).toEqual(['2025-01-31']);
    store.updateBets([bet(2, 2)]);
    jumpTo('2025-05-01T10:00:00.000Z');
    expect(store.getState().savedUnder).toEqual(['2025-01-31', '2025-04-01']);
    jumpTo('2025-01-31T10:10:00.000Z');
    expect(store.getState()).toMatchObject({ savedUnder: ['2025-04-01'], todayData: { bets: [expect.objectContaining({ number: 1 })] } });
    store.dismissSavedUnder();
    expect(store.getState().savedUnder).toEqual([]);
  });
});

describe('history', () => {
  it('answers the stored days newest first and skips missing or damaged ones', async () => {
    put('2025-01-31', record('2025-01-31'));
    put('2025-01-29', record('2025-01-29'));
    put('2025-01-28', 'garbage');
    put('2025-01-20', record('2025-01-20'));
    const store = started();
    expect((await store.getHistoryData()).map((r) => r.date)).toEqual(['2025-01-31', '2025-01-29']);
    expect((await store.getHistoryData(1)).map((r) => r.date)).toEqual(['2025-01-31']);
  });
});
