import { describe, expect, it } from 'vitest';
import { readOddsCommit, readOddsEdit, type OddsReading } from './oddsInput';

const shown = (r: OddsReading) =>
  r.kind === 'pending' ? 'pending' : r.kind === 'accepted' ? r.value : r.errors.map((e) => e.message);

describe('odds field texts', () => {
  it.each([
    // text, while typing, when left
    ['', 'pending', 'pending'],
    ['-', 'pending', 'pending'],
    ['.', 'pending', 'pending'],
    ['0', 'pending', ['赔率必须大于0']],
    ['0.', 'pending', ['赔率必须大于0']],
    ['-0', 'pending', ['赔率必须大于0']],
    ['4', 4, 4],
    ['45', 45, 45],
    ['4.', 4, 4],
    ['0.5', 0.5, 0.5],
    ['1000', 1000, 1000],
    [' 30 ', 30, 30],
    ['-5', ['赔率必须大于0'], ['赔率必须大于0']],
    ['1001', ['赔率不能超过1000'], ['赔率不能超过1000']],
    // Read whole or not at all: never reshaped into other odds.
    ['abc', ['赔率必须是数字'], ['赔率必须是数字']],
    ['48.5.5', ['赔率必须是数字'], ['赔率必须是数字']],
    ['4 5', ['赔率必须是数字'], ['赔率必须是数字']],
    ['4e1', ['赔率必须是数字'], ['赔率必须是数字']],
    ['0x10', ['赔率必须是数字'], ['赔率必须是数字']],
    ['４５', ['赔率必须是数字'], ['赔率必须是数字']],
  ])('%j → %j, then %j', (text, typing, left) => {
    expect(shown(readOddsEdit(text))).toEqual(typing);
    expect(shown(readOddsCommit(text))).toEqual(left);
  });
});
