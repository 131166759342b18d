import { describe, expect, it } from 'vitest';
import { row, stake } from '../../../tests/unit/results/rows';
import { barColour, labelledNumbers, plotIdentity, toChartData, valueDomain, valueTicks, valueAxisWidth } from './chartData';

const withBets = { ...row(2, 30, -1000), betRecords: [stake(2, 10), stake(2, 20)] };
const data = [row(1, 0, 500), withBets, row(3, 0, 0), row(4, 15, 120)];

describe('chart data', () => {
  it('takes every row, or only positive totals, with counts, status and highlight', () => {
    expect(toChartData(data, false, 3).map((d) => [d.number, d.status, d.betCount, d.isHighlighted])).toEqual([
      [1, 'profit', 0, false],
      [2, 'loss', 2, false],
      [3, 'neutral', 0, true],
      [4, 'profit', 0, false],
    ]);
    expect(toChartData(data, true, 3).map((d) => d.number)).toEqual([2, 4]);
  });

  it('colours bars by status, the drawn number blue whatever its status', () => {
    expect(toChartData(data, false, 2).map(barColour)).toEqual(['#16a34a', '#2563eb', '#6b7280', '#16a34a']);
    expect(toChartData(data, false, null).map(barColour)[1]).toBe('#dc2626');
  });

  it.each([
    ['a span of values', [-4800, 1000], [-5380, 1580]],
    ['all zero', [0, 0, 0], [-100, 100]],
    ['one value', [250], [150, 350]],
  ])('domain of %s', (_, values, expected) => {
    const [lo, hi] = valueDomain(toChartData(values.map((v, i) => row(i + 1, 0, v)), false, null));
    expect(lo).toBeCloseTo(expected[0], 9);
    expect(hi).toBeCloseTo(expected[1], 9);
  });

  it('identity changes with values, not with the highlighted number', () => {
    const a = plotIdentity(toChartData(data, false, 1));
    expect(plotIdentity(toChartData(data, false, 4))).toBe(a);
    expect(plotIdentity(toChartData([...data.slice(0, 3), row(4, 15, 121)], false, 1))).not.toBe(a);
    expect(plotIdentity(toChartData(data, true, 1))).not.toBe(a);
  });
});

describe('axis texts', () => {
  it.each([
    [[-100, 100], [-100, -50, 0, 50, 100]],
    [[-5130, 630], [-5000, -4000, -3000, -2000, -1000, 0]],
    [[-4800, -4600], [-4800, -4750, -4700, -4650, -4600]],
    [[-45730, 6110], [-40000, -30000, -20000, -10000, 0]],
    [[1.2, 1.8], [1.2, 1.4, 1.6, 1.8]], // decimal steps without drift
  ])('value ticks of %j', (domain, expected) => {
    expect(valueTicks(domain as [number, number])).toEqual(expected);
  });

  it('widens the value axis for long tick texts and never narrows it below 60', () => {
    expect(valueAxisWidth(['¥-100', '¥0', '¥100'], 12)).toBe(60);
    const wide = valueAxisWidth(['¥-500,000,000,000', '¥0'], 12);
    // Thirteen wide characters and four marks at 12 px, plus the tick's own room.
    expect(wide).toBeGreaterThanOrEqual(Math.ceil((13 * 0.62 + 4 * 0.36) * 12 + 14));
    expect(valueAxisWidth(['¥-500,000,000,000'], 16)).toBeGreaterThan(wide);
  });

  const rows = (n: number) => Array.from({ length: n }, (_, i) => row(i + 1, 0, 0));

  it('labels every number of a short row, every other of a long one', () => {
    expect([...labelledNumbers(toChartData(rows(25), false, null))]).toHaveLength(25);
    const long = [...labelledNumbers(toChartData(rows(49), false, null))];
    expect(long).toHaveLength(25);
    expect(long.slice(0, 3)).toEqual([1, 3, 5]);
  });

  it('always labels the drawn number, its neighbours giving way', () => {
    const shown = labelledNumbers(toChartData(rows(49), false, 24));
    expect(shown.has(24)).toBe(true);
    expect(shown.has(23)).toBe(false);
    expect(shown.has(25)).toBe(false);
    expect(labelledNumbers(toChartData(rows(49), false, 25)).has(25)).toBe(true);
  });
});
