// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { adjustment, bet } from '../../tests/unit/book/records';
import type { AdjustmentRecord, ParsedBet } from '../types';
import { useBetBook } from './useBetBook';
import type { UseBetBookOptions } from './useBetBook';

const KEY = 'lottery_daily_data_';
const T0 = Date.parse('2025-01-31T23:59:30.000Z');
const stored = (date: string) => JSON.parse(localStorage.getItem(KEY + date) ?? 'null');

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers({ now: T0 });
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'info').mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

function mount(options: UseBetBookOptions = {}, strict = false) {
  return renderHook(() => useBetBook(options), { reactStrictMode: strict });
}

describe('useBetBook', () => {
  it.each([false, true])('restores the stored day once (strict mode %s) and writes nothing back', (strict) => {
    const day = {
      date: '2025-01-31', bets: [bet(5, 1500)], totalAmount: 1500, odds: 40,
      adjustmentRecords: [adjustment(5, 10)], createdAt: 1, updatedAt: 2,
    };
    localStorage.setItem(KEY + '2025-01-31', JSON.stringify(day));
    const { result } = mount({}, strict);
    expect(result.current.savedBets).toEqual(day.bets);
    expect(result.current.odds).toBe(40);
    expect(result.current.adjustmentRecords).toEqual(day.adjustmentRecords);
    expect(result.current.isHighAmountAlertOpen).toBe(false);
    expect(stored('2025-01-31')).toEqual(day);
  });

  it('stores bets, odds and adjustments together, and a reset keeps the odds across a restart', () => {
    const first = mount();
    act(() => first.result.current.handleOddsChange(45));
    act(() => first.result.current.handleBetAmountChange(3, 20, 'increase'));
    act(() => first.result.current.handleBetsUpdate([bet(3, 100)]));
    act(() => first.result.current.handleConfirmBets());
    expect(stored('2025-01-31')).toMatchObject({ odds: 45, totalAmount: 100, adjustmentRecords: [{ number: 3, adjustmentAmount: 20 }] });
    act(() => first.result.current.resetAllData());
    expect(stored('2025-01-31')).toMatchObject({ bets: [], adjustmentRecords: [], odds: 45 });
    first.unmount();
    expect(mount().result.current.odds).toBe(45);
  });

  it('keeps the book through a date change and writes all of it into the new day', () => {
    const { result } = mount();
    act(() => result.current.handleBetAmountChange(8, 5, 'decrease'));
    act(() => result.current.handleBetsUpdate([bet(8, 50)]));
    act(() => result.current.handleConfirmBets());
    act(() => void vi.advanceTimersByTime(60_000));
    expect(result.current.savedBets).toHaveLength(1);
    act(() => result.current.handleOddsChange(47));
    expect(stored('2025-02-01')).toMatchObject({ odds: 47, bets: [{ number: 8 }], adjustmentRecords: [{ number: 8, adjustmentAmount: -5 }] });
  });

  it('copies a record with a bet that is no bet aside before its first write', () => {
    const text = JSON.stringify({
      date: '2025-01-31', bets: [bet(5, 100), { number: '7', amount: 200 }], totalAmount: 300, odds: 48,
      adjustmentRecords: [], createdAt: 1, updatedAt: 2,
    });
    localStorage.setItem(KEY + '2025-01-31', text);
    const { result } = mount();
    expect(result.current.savedBets.map((b) => b.number)).toEqual([5]);
    act(() => result.current.handleBetsUpdate([bet(8, 80)]));
    act(() => result.current.handleConfirmBets());
    expect(localStorage.getItem(`zembrola_corrupt_${KEY}2025-01-31_${T0}`)).toBe(text);
    expect(stored('2025-01-31').bets.map((b: { number: number }) => b.number)).toEqual([5, 8]);
  });

  it('reports a damaged record that cannot be copied as a failed save and leaves it in place', () => {
    const text = '{"date":"2025-01-31","bets":[' + 'x'.repeat(1_000_000);
    localStorage.setItem(KEY + '2025-01-31', text);
    // jsdom's 5,000,000-unit quota leaves room for a small record, not for the copy.
    localStorage.setItem('filler', 'f'.repeat(5_000_000 - 2_000 - text.length));
    const onSaveFailed = vi.fn();
    const { result } = mount({ onSaveFailed });
    act(() => result.current.handleBetsUpdate([bet(1, 10)]));
    act(() => result.current.handleConfirmBets());
    expect(result.current.saveFailed).toBe(true);
    expect(onSaveFailed).toHaveBeenCalledExactlyOnceWith('本地保存失败，今日数据可能未保存，请尽快导出');
    expect(localStorage.getItem(KEY + '2025-01-31')).toBe(text);
    expect(result.current.savedBets).toHaveLength(1);
  });

  it('reports one failed save per run of failures and keeps working in memory', () => {
    const onSaveFailed = vi.fn();
    const { result } = mount({ onSaveFailed });
    const failing = () =>
      vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
        throw new DOMException('full', 'QuotaExceededError');
      });
    let setItem = failing();
    act(() => result.current.handleBetsUpdate([bet(1, 10)]));
    act(() => result.current.handleConfirmBets());
    act(() => result.current.handleOddsChange(40));
    expect(result.current.saveFailed).toBe(true);
    expect(onSaveFailed).toHaveBeenCalledTimes(1);
    expect(onSaveFailed).toHaveBeenCalledWith('本地保存失败，今日数据可能未保存，请尽快导出');
    expect(result.current.savedBets).toHaveLength(1);

    setItem.mockRestore();
    act(() => result.current.handleOddsChange(41));
    expect(result.current.saveFailed).toBe(false);
    setItem = failing();
    act(() => result.current.handleOddsChange(42));
    expect(onSaveFailed).toHaveBeenCalledTimes(2);
  });

  it('asks the update panel for a silent check 3000 ms after mount', () => {
    const checkForUpdates = vi.fn();
    mount({ updatePanelRef: { current: { checkForUpdates } } });
    act(() => void vi.advanceTimersByTime(2999));
    expect(checkForUpdates).not.toHaveBeenCalled();
    act(() => void vi.advanceTimersByTime(1));
    expect(checkForUpdates).toHaveBeenCalledWith(true);
  });

  it('shows the page message when there is nothing to export', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const { result } = mount();
    await act(() => result.current.handleExport());
    expect(alert).toHaveBeenCalledWith('没有数据可导出');
  });
});

describe('a change of date', () => {
  const day = (date: string, bets: ParsedBet[], odds: number, adjustmentRecords: AdjustmentRecord[]) => ({
    date, bets, totalAmount: bets.reduce((sum, b) => sum + b.amount, 0), odds, adjustmentRecords, createdAt: 1, updatedAt: 2,
  });
  const yesterday = day('2025-01-30', [bet(11, 500), bet(12, 600)], 45, [adjustment(11, 20)]);
  const today = day('2025-01-31', [bet(5, 1000), bet(6, 2000)], 40, [adjustment(6, -100)]);
  const text = (date: string) => localStorage.getItem(KEY + date);
  const numbers = (bets: readonly ParsedBet[]) => bets.map((b) => b.number);

  it.each([
    // Started with the clock a day behind, then corrected.
    { name: 'forward onto a stored day', from: yesterday, to: today, onto: true },
    { name: 'forward onto a day without a record', from: yesterday, to: today, onto: false },
    { name: 'backward onto a stored day', from: today, to: yesterday, onto: true },
    { name: 'backward onto a day without a record', from: today, to: yesterday, onto: false },
  ])('$name: no stored day is written over', ({ from, to, onto }) => {
    vi.setSystemTime(Date.parse(`${from.date}T10:00:00.000Z`));
    localStorage.setItem(KEY + from.date, JSON.stringify(from));
    if (onto) localStorage.setItem(KEY + to.date, JSON.stringify(to));
    const { result } = mount();
    expect(numbers(result.current.savedBets)).toEqual(numbers(from.bets));

    vi.setSystemTime(Date.parse(`${to.date}T10:00:00.000Z`));
    act(() => void vi.advanceTimersByTime(60_000));
    // The clock was set, not the ordinary midnight: the day shown is the new date's, stored or
    // empty, and the page names the date the bets shown before are kept under.
    const shown = onto ? to : day(to.date, [], 48, []);
    expect(result.current).toMatchObject({ savedBets: shown.bets, odds: shown.odds, adjustmentRecords: shown.adjustmentRecords });
    expect(result.current.savedUnder).toEqual([from.date]);
    expect(text(from.date)).toBe(JSON.stringify(from));
    if (onto) expect(text(to.date)).toBe(JSON.stringify(to));

    act(() => result.current.handleBetsUpdate([bet(7, 50)]));
    act(() => result.current.handleConfirmBets());
    expect(stored(to.date)).toMatchObject({ odds: shown.odds, adjustmentRecords: shown.adjustmentRecords });
    expect(numbers(stored(to.date).bets)).toEqual([...numbers(shown.bets), 7]);
    expect(text(from.date)).toBe(JSON.stringify(from));
  });

  it('at the ordinary midnight goes on with what it shows, into the new day at its next change', () => {
    vi.setSystemTime(Date.parse('2025-01-30T23:59:30.000Z'));
    localStorage.setItem(KEY + yesterday.date, JSON.stringify(yesterday));
    const { result } = mount();
    act(() => void vi.advanceTimersByTime(60_000));
    expect(result.current).toMatchObject({ savedBets: yesterday.bets, odds: 45, savedUnder: [] });
    expect(text(today.date)).toBeNull();
    act(() => result.current.handleBetsUpdate([bet(7, 50)]));
    act(() => result.current.handleConfirmBets());
    expect(numbers(stored(today.date).bets)).toEqual([11, 12, 7]);
    expect(text(yesterday.date)).toBe(JSON.stringify(yesterday));
  });
});
