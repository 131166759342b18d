import { describe, expect, it } from 'vitest';
import { readOddsEdit } from './oddsInput';

describe('readOddsEdit', () => {
  it.each([
    ['', 48, []],
    ['abc', 48, []],
    ['0', 48, []],
    ['0.5', 0.5, []],
    ['1000', 1000, []],
    ['30', 30, []],
    ['-5', -5, ['赔率必须大于0']],
    ['1001', 1001, ['赔率不能超过1000']],
  ])('%j → %s %j', (text, value, messages) => {
    const result = readOddsEdit(text);
    expect(result.value).toBe(value);
    expect(result.errors.map((e) => e.message)).toEqual(messages);
  });
});
