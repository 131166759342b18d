import { describe, expect, it } from 'vitest';
import { expiredDays } from './retention';

const at = (iso: string) => Date.parse(iso);
/** `count` consecutive UTC days from `first` (YYYY-MM-DD). */
function days(first: string, count: number): string[] {
  const start = Date.parse(`${first}T00:00:00.000Z`);
  return Array.from({ length: count }, (_, i) => new Date(start + i * 86_400_000).toISOString().slice(0, 10));
}
const WEEK_AND_A_DAY = days('2025-01-24', 8); // 24 to 31 January

describe('expiredDays', () => {
  it.each([
    ['clock correct: the day before the last seven goes', WEEK_AND_A_DAY, '2025-01-31T10:00:00.000Z', ['2025-01-24']],
    ['clock correct, at 00:00 UTC the seventh day back still stays', WEEK_AND_A_DAY, '2025-01-31T00:00:00.000Z', []],
    ['a day ahead: no more than with the clock correct', WEEK_AND_A_DAY, '2025-02-01T10:00:00.000Z', ['2025-01-24']],
    // The day such a clock opens is a newer day too: the seven newest days always stay.
    ['a day ahead, with the day it opened', [...WEEK_AND_A_DAY, '2025-02-01'], '2025-02-01T10:00:00.000Z', ['2025-01-25', '2025-01-24']],
    ['a year ahead, five days and the day it opened', [...days('2025-01-27', 5), '2026-01-31'], '2026-01-31T10:00:00.000Z', []],
    ['a year ahead, eight days', WEEK_AND_A_DAY, '2026-01-31T10:00:00.000Z', ['2025-01-24']],
    ['gaps: old days stay while fewer than seven newer ones exist', ['2025-01-01', '2025-01-05', '2025-01-10', '2025-01-20', '2025-01-31'], '2025-01-31T10:00:00.000Z', []],
    ['gaps: past the seven newest, old days go', [...days('2025-01-01', 10), '2025-01-31'], '2025-01-31T10:00:00.000Z', ['2025-01-04', '2025-01-03', '2025-01-02', '2025-01-01']],
    ['gaps: seven newer days, however far back, let an old day go', [...days('2025-01-10', 7), '2025-01-31'], '2025-01-31T10:00:00.000Z', ['2025-01-10']],
    ['texts that are not dates are never removed and count for nothing', ['notes', '2025-1-2', '2025-02-30', '', 'x', 'y', 'z', '2025-01-01', '2025-01-31'], '2025-01-31T10:00:00.000Z', []],
  ])('%s', (_, stored, now, expected) => {
    expect(expiredDays(stored, at(now))).toEqual(expected);
  });
});
