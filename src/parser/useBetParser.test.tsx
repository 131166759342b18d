// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import { NewBetParser } from './NewBetParser';
import { useBetParser } from './useBetParser';
import type { ParsedBet } from '../types';
import { parserText } from '../strings/parser';

afterEach(() => vi.restoreAllMocks());

describe('useBetParser', () => {
  it('starts empty and takes a parse\'s bets and errors, in new lists each time', async () => {
    const { result } = renderHook(() => useBetParser());
    expect(result.current.bets).toEqual([]);
    expect(result.current.isValid).toBe(true);
    // The second line is flagged and books nothing; the first books its bets.
    await act(() => result.current.parseBetsFromInput('1,2各10\n123/50'));
    expect(result.current.bets.map((b) => b.number)).toEqual([1, 2]);
    expect(result.current.errors).toEqual([{ field: 'input', message: parserText.unreadLeftOver('1', '123/50') }]);
    expect(result.current.isValid).toBe(false);
    const before = result.current.errors;
    await act(() => result.current.parseBetsFromInput('1,2各10\n123/50'));
    expect(result.current.errors).not.toBe(before);
    expect(result.current.errors).toEqual(before);
  });

  it('answers one general error when the parse fails as a whole', async () => {
    vi.spyOn(NewBetParser.prototype, 'parseBets').mockRejectedValue(new Error('down'));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { result } = renderHook(() => useBetParser());
    await act(() => result.current.parseBetsFromInput('43/200'));
    expect(result.current.bets).toEqual([]);
    expect(result.current.errors).toEqual([{ field: 'general', message: '解析失败，请检查输入格式' }]);
    expect(error).toHaveBeenCalledWith('[useBetParser] 解析错误:', expect.any(Error));
  });

  it('adds, replaces, removes and clears bets', () => {
    const bet = (number: number): ParsedBet => ({ id: `b${number}`, number, amount: 1, odds: 48, type: 'each', timestamp: 0 });
    const { result } = renderHook(() => useBetParser());
    act(() => result.current.addBet(bet(1)));
    act(() => result.current.addBet(bet(2)));
    act(() => result.current.updateBet(0, bet(3)));
    act(() => result.current.removeBet(1));
    expect(result.current.bets.map((b) => b.number)).toEqual([3]);
    act(() => result.current.clearBets());
    expect(result.current.bets).toEqual([]);
  });
});
