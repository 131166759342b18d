import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { MacauStrategy } from './MacauStrategy';

const macau = new MacauStrategy();

describe('macau', () => {
  it.each([
    ['01 02 03各100', '1,2,3×100', [], ''],
    ['1 2 3各100米', '1,2,3×100', [], ''],
    ['1 2各10\n3 4各20', '1,2×10 3,4×20', [], ''],
    ['03\t04各50', '', [], '03\t04各50'],
    ['1 2 各10', '1,2×10', [], ''],
    ['1 50各10', '1×10', ['无效的号码: 50 (有效范围: 1-49)'], ''],
    ['1 2各0', '', ['无效的金额: 0'], '1 2各0'],
    ['05/200\n01.02各100', '', [], '05/200\n01.02各100'],
    // The amount of the bet before is not the list's first number.
    ['5/100 3 4各50', '3,4×50', [], '5/100'],
    ['1.2各 100 3 4各50', '3,4×50', [], '1.2各 100'],
    // Nor are the decimals of that amount.
    ['5/10.5 3 4各20', '3,4×20', [], '5/10.5'],
    ['5/10.5 3各20', '3×20', [], '5/10.5'],
    ['1.2各10.5 3各20', '3×20', [], '1.2各10.5'],
    ['1 2各10 3 4各20', '1,2×10 3,4×20', [], ''],
    // Nor is the amount after a sign, and a magnitude stops the bet.
    ['龙10 3 4各20', '3,4×20', [], '龙10'],
    ['1 2各5K', '', [], '1 2各5K'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(macau, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
  });

  it.each([
    ['1 2各数5', false],
    ['03\t04各50', true],
    ['1 2 3各100', true],
    ['05/200\n01.02各100', true],
    ['1各100', false],
  ])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(macau, text)).toBe(expected);
  });
});
