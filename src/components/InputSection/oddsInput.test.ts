import { describe, expect, it } from 'vitest';
import { readOddsCommit, readOddsEdit, type OddsReading } from './oddsInput';

const shown = (r: OddsReading) =>
  r.kind === 'pending' ? 'pending' : r.kind === 'accepted' ? r.value : r.errors.map((e) => e.message);

describe('odds field texts', () => {
  it.each([
    // text, while typing, when left
    ['', 'pending', 'pending'],
    ['-', 'pending', 'pending'],
    ['abc', 'pending', 'pending'],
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
  ])('%j → %j, then %j', (text, typing, left) => {
    expect(shown(readOddsEdit(text))).toEqual(typing);
    expect(shown(readOddsCommit(text))).toEqual(left);
  });
});
