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
    // A full-width colon, 点 or 时, a month and day before white space.
    ['12：30 16各20', '12：30', true],
    ['12：30：15', '12：30：15', true],
    ['12点30 47 11各1000米', '12点30', true],
    ['9时5分', '9时5分', true],
    ['3点半', '3点半', true],
    ['12点 16各20', '12点', true],
    ['25点30', '25点30', false],
    ['12-16 33 17各200', '12-16', true],
    ['05.01 28 6各200', '05.01', true],
    ['13.40 28 6各200', '13.40', false],
    // A list of an each bet is no date: it reaches 各 directly or over white space.
    ['01.02各100', null, false],
    ['01.02 各100', null, false],
    ['12-16各200', null, false],
    ['10.1500米', null, false],
  ])('%j', (text, written, real) => {
    const end = timeOrDateEnd(text, 0);
    expect(end < 0 ? null : text.slice(0, end)).toBe(written);
    if (written !== null) expect(isRealTimeOrDate(written)).toBe(real);
  });
});
