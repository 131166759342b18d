import { describe, expect, it } from 'vitest';
import { parseLeadingInteger } from './leadingInteger';

describe('parseLeadingInteger', () => {
  it.each([
    ['1500.7', 1500],
    ['2e3', 2],
    ['  -5', -5],
    ['+12abc', 12],
    ['7.9', 7],
    ['', null],
    ['abc', null],
    ['-', null],
  ])('%j → %s', (text, expected) => {
    expect(parseLeadingInteger(text)).toBe(expected);
  });
});
