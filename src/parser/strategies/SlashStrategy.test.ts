import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { SlashStrategy } from './SlashStrategy';

const slash = new SlashStrategy();

describe('slash', () => {
  it.each([
    ['43/200', '43×200', [], ''],
    ['18/950米', '18×950', [], '米'],
    ['123/50', '23×50', [], '1'],
    ['5/10/20', '5×10', [], '/20'],
    ['55/10 5/10', '5×10', ['无效的号码: 55 (有效范围: 1-49)'], '55/10'],
    ['55/0', '', ['无效的号码: 55 (有效范围: 1-49)'], '55/0'],
    ['5/0.0', '', ['无效的金额: 0.0'], '5/0.0'],
    ['7/12.5', '7×12.5', [], ''],
    // The number never begins inside an amount, and an amount with a magnitude is not read.
    ['龙10/20', '', [], '龙10/20'],
    ['43/1万', '', [], '43/1万'],
    ['43/12千', '', [], '43/12千'],
    ['43/1.5k 5/10', '5×10', [], '43/1.5k'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(slash, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
  });

  it.each([
    ['43/200', true], ['43/200 1.2各5', false], ['43 200', false],
    // A 各 that leads an amount keeps slash away, one of a word does not.
    ['1/2各 数 5', false], ['1/2各五十', false], ['1/2各\ue000', false], ['各位老板好 43/200', true],
  ])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(slash, text)).toBe(expected);
  });
});
