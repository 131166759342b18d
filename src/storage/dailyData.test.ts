import { describe, expect, it } from 'vitest';
import { readDailyData } from './dailyData';

const bet = (number: number, amount: unknown) => ({ id: `bet_1_${number}`, number, amount, odds: 48, type: 'slash', timestamp: 1 });
const adjustment = (number: number, adjustmentAmount: unknown) => ({ id: `adjustment-${number}-1-a`, number, adjustmentAmount, timestamp: 1 });
const day = (bets: unknown[], adjustmentRecords: unknown[] = []) => ({ date: '2026-03-14', bets, odds: 48, adjustmentRecords });

describe('readDailyData and amounts beyond what the page takes', () => {
  it.each([
    ['a bet of the largest amount', day([bet(1, 1_000_000)]), [1], [], 0],
    ['a bet above it', day([bet(1, 100), bet(2, 1_000_000.01)]), [1], [], 1],
    ['a bet of 1e308', day([bet(1, 1e308), bet(2, 1e308)]), [], [], 2],
    ['adjustments of the largest amount either way', day([], [adjustment(3, 1_000_000), adjustment(4, -1_000_000)]), [], [3, 4], 0],
    ['an adjustment of 1e20', day([bet(1, 250)], [adjustment(1, 1e20)]), [1], [], 1],
    ['adjustments of ±1e308', day([], [adjustment(3, 1e308), adjustment(4, -1e308), adjustment(5, 10)]), [], [5], 2],
  ])('%s', (_, stored, betNumbers, adjustedNumbers, dropped) => {
    const read = readDailyData(stored, '2026-03-14', 5)!;
    expect(read.record.bets.map((b) => b.number)).toEqual(betNumbers);
    expect(read.record.adjustmentRecords.map((a) => a.number)).toEqual(adjustedNumbers);
    expect(Number.isFinite(read.record.totalAmount)).toBe(true);
    expect(read.dropped).toBe(dropped);
  });
});

describe('readDailyData and keys the page never writes', () => {
  it('drops a bet or adjustment that carries one, as the day store would refuse it', () => {
    const stored = day(
      [bet(1, 10), { ...bet(2, 20), zodiac: '牛' }, { ...bet(3, 30), note: 'x' }],
      [adjustment(4, 5), { ...adjustment(5, 5), amount: 1 }],
    );
    const read = readDailyData(stored, '2026-03-14', 5)!;
    expect(read.record.bets.map((b) => b.number)).toEqual([1, 2]);
    expect(read.record.adjustmentRecords.map((a) => a.number)).toEqual([4]);
    expect(read.dropped).toBe(2);
  });
});
