import { describe, expect, it } from 'vitest';
import { isRollOver } from './dateChange';

const MINUTE = 60_000;

describe('isRollOver', () => {
  it.each([
    ['the next day, one check interval later', '2025-01-31', '2025-02-01', MINUTE, true],
    ['the next day, a timer that fired late', '2025-01-31', '2025-02-01', 2 * MINUTE, true],
    ['the next day across a month and a year', '2024-12-31', '2025-01-01', MINUTE, true],
    ['the next day across a leap day', '2024-02-28', '2024-02-29', MINUTE, true],
    ['the next day with the clock set forward by minutes', '2025-01-31', '2025-02-01', 2 * MINUTE + 1, false],
    ['the next day after a machine slept through midnight', '2025-01-31', '2025-02-01', 8 * 60 * MINUTE, false],
    ['the next day reached by a clock set back', '2025-01-31', '2025-02-01', -1, false],
    ['two days on', '2025-01-31', '2025-02-02', MINUTE, false],
    ['the day before', '2025-02-01', '2025-01-31', MINUTE, false],
    ['a clock far behind, corrected', '2000-01-01', '2025-01-31', MINUTE, false],
  ])('%s: %s → %s after %i ms is %s', (_, previous, date, elapsed, expected) => {
    expect(isRollOver(previous, date, elapsed)).toBe(expected);
  });
});
