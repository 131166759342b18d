import { describe, expect, it } from 'vitest';
import type { ParsedBet } from '../types';
import {
  NUMBER_TO_ZODIAC, ZODIAC_DATA, calculateNumberTotals, calculateZodiacTotals,
  getNumbersByZodiac, getZodiacByNumber, isValidZodiac,
} from './zodiac';

const bet = (number: number, amount: number, zodiac?: string): ParsedBet =>
  ({ id: `b${number}`, number, amount, odds: 48, type: 'each', zodiac, timestamp: 0 });

describe('zodiac table', () => {
  it('lists the twelve signs in board order with their numbers and emoji', () => {
    expect(Object.keys(ZODIAC_DATA).join('')).toBe('鼠牛虎兔龙蛇马羊猴鸡狗猪');
    expect(ZODIAC_DATA['鼠']).toEqual({ name: '鼠', numbers: [6, 18, 30, 42], emoji: '🐭' });
    expect(ZODIAC_DATA['马']).toEqual({ name: '马', numbers: [12, 24, 36, 48], emoji: '🐴' });
    expect(ZODIAC_DATA['猪'].numbers).toEqual([7, 19, 31, 43]);
    expect(ZODIAC_DATA['蛇'].emoji).toBe('\u{1F40D}');
  });

  it('puts every number 1..49 under exactly one sign', () => {
    const all = Object.values(ZODIAC_DATA).flatMap((z) => z.numbers).sort((a, b) => a - b);
    expect(all).toEqual(Array.from({ length: 49 }, (_, i) => i + 1));
    expect(NUMBER_TO_ZODIAC.size).toBe(49);
  });

  it.each([
    [49, '蛇'], [12, '马'], [1, '蛇'], [6, '鼠'], [0, null], [50, null], [5.5, null], [NaN, null],
  ])('getZodiacByNumber(%s) = %s', (n, sign) => {
    expect(getZodiacByNumber(n)).toBe(sign);
  });

  it('looks up numbers by sign and rejects other characters', () => {
    expect(getNumbersByZodiac('蛇')).toEqual([1, 13, 25, 37, 49]);
    expect(getNumbersByZodiac('龍')).toEqual([]);
    expect(getNumbersByZodiac('龙马')).toEqual([]);
    expect(isValidZodiac('龍')).toBe(false);
    expect(isValidZodiac('龙')).toBe(true);
    expect(isValidZodiac('')).toBe(false);
  });

  it('totals per sign by the number, not by the bet\'s own sign', () => {
    const empty = calculateZodiacTotals([]);
    expect(Object.keys(empty)).toHaveLength(12);
    expect(Object.values(empty).every((t) => t.totalAmount === 0 && t.count === 0)).toBe(true);
    const totals = calculateZodiacTotals([bet(2, 10, '马'), bet(14, 5), bet(60, 99)]);
    expect(totals['龙']).toEqual({ totalAmount: 15, count: 2 });
    expect(totals['马']).toEqual({ totalAmount: 0, count: 0 });
  });

  it('totals per number only for numbers with bets', () => {
    expect(calculateNumberTotals([])).toEqual({});
    expect(calculateNumberTotals([bet(7, 10), bet(7, 2.5), bet(8, 1)])).toEqual({
      7: { totalAmount: 12.5, count: 2 }, 8: { totalAmount: 1, count: 1 },
    });
  });
});
