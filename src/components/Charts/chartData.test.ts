import { describe, expect, it } from 'vitest';
import { row, stake } from '../../../tests/unit/results/rows';
import { barColour, plotIdentity, toChartData, valueDomain } from './chartData';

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
