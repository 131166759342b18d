import { describe, expect, it } from 'vitest';
import { row } from '../../../tests/unit/results/rows';
import { filterRows, nextSortOrder, shownRows, sortRows, summarizeRows, totalOfAllRows } from './tableRows';

// Rows arrive ascending by number, as the analysis gives them.
const data = [
  row(1, 0, 300),
  row(2, 100, -4500, 50), // adjustments raised its shown total above its stakes
  row(3, 0, 300),
  row(4, 60, 0, 60),
  row(5, -10, 780, 20), // decreases took it below zero
  row(6, 60, 0, 60),
];
const numbers = (rows: { number: number }[]) => rows.map((r) => r.number);

describe('table rows', () => {
  it('filter keeps only positive totals', () => {
    expect(numbers(filterRows(data, true))).toEqual([2, 4, 6]);
    expect(numbers(filterRows(data, false))).toEqual([1, 2, 3, 4, 5, 6]);
  });

  it.each([
    ['number', 'desc', [6, 5, 4, 3, 2, 1]],
    ['profitLoss', 'asc', [2, 4, 6, 1, 3, 5]],
    ['profitLoss', 'desc', [5, 1, 3, 4, 6, 2]],
    ['betAmount', 'asc', [1, 3, 5, 2, 4, 6]],
    ['betAmount', 'desc', [4, 6, 2, 5, 1, 3]],
  ] as const)('by %s %s keeps ties in ascending number order', (field, direction, expected) => {
    expect(numbers(sortRows(data, { field, direction }))).toEqual(expected);
  });

  it('does not reorder its input', () => {
    sortRows(data, { field: 'number', direction: 'desc' });
    expect(numbers(data)).toEqual([1, 2, 3, 4, 5, 6]);
  });

  it('header clicks flip the same column and start another ascending', () => {
    const desc = nextSortOrder({ field: 'number', direction: 'asc' }, 'number');
    expect(desc).toEqual({ field: 'number', direction: 'desc' });
    expect(nextSortOrder(desc, 'number')).toEqual({ field: 'number', direction: 'asc' });
    expect(nextSortOrder(desc, 'profitLoss')).toEqual({ field: 'profitLoss', direction: 'asc' });
  });

  it('counts the shown rows only, while the formula total takes them all', () => {
    const shown = shownRows(data, true, { field: 'number', direction: 'asc' });
    expect(summarizeRows(shown)).toEqual({
      totalBetAmount: 220,
      profitCount: 0,
      lossCount: 1,
      neutralCount: 2,
      totalCount: 3,
    });
    expect(totalOfAllRows(data)).toBe(210);
    expect(summarizeRows([])).toEqual({ totalBetAmount: 0, profitCount: 0, lossCount: 0, neutralCount: 0, totalCount: 0 });
  });
});
