import { describe, expect, it } from 'vitest';
import { isRealTimeOrDate, timeOrDateEnd } from './timesAndDates';

describe('times and dates', () => {
  it.each([
    // [text, what is written like a time or date at its start, whether it is a real one]
    ['12:30 1 2各100', '12:30', true],
    ['9:05', '9:05', true],
    ['23:59:59', '23:59:59', true],
    ['24:00', '24:00', false],
    ['12:60', '12:60', false],
    ['12:30:61', '12:30:61', false],
    ['12:30:5', '12:30', true],
    ['2024-05-01', '2024-05-01', true],
    ['2024/5/1 43/200', '2024/5/1', true],
    ['2024.12.31', '2024.12.31', true],
    ['2024-13-01', '2024-13-01', false],
    ['2024-05-00', '2024-05-00', false],
    // Not written like one: no colon and two digits, a year of other length, joiners that differ.
    ['123:45', null, false],
    ['12:345', null, false],
    ['12:3', null, false],
    ['20245-05-01', null, false],
    ['2024-05/01', null, false],
    ['2024-05-012', null, false],
    ['5/1', null, false],
  ])('%j', (text, written, real) => {
    const end = timeOrDateEnd(text, 0);
    expect(end < 0 ? null : text.slice(0, end)).toBe(written);
    if (written !== null) expect(isRealTimeOrDate(written)).toBe(real);
  });
});
