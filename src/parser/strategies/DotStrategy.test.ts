import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { DotStrategy } from './DotStrategy';

const dot = new DotStrategy();

describe('dot', () => {
  it.each([
    ['10.1500米', '10×1500', [], ''],
    ['49.25.5米', '49×25.5', [], ''],
    ['1.2.3米', '1×2.3', [], ''],
    ['1.0米', '', ['无效的金额: 0'], '1.0米'],
    // The number never begins inside another number or an amount.
    ['123.50米', '23×50', [], '1'],
    ['各448.5米', '', [], '各448.5米'],
    ['01、02各 448.5米', '', [], '01、02各 448.5米'],
    ['以上各 20.5米', '', [], '以上各 20.5米'],
    ['各数 20.5米', '', [], '各数 20.5米'],
    ['42/149.5米', '', [], '42/149.5米'],
    ['1.2各10.5米', '', [], '1.2各10.5米'],
    ['7/10.5米', '', [], '7/10.5米'],
    ['马10.5米', '', [], '马10.5米'],
    ['谢谢 10.1500米', '10×1500', [], '谢谢'],
    ['5.10米各', '5×10', [], '各'],
    ['50.10米', '', ['无效的号码: 50 (有效范围: 1-49)'], '50.10米'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(dot, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
  });

  it.each([['10.1500米', true], ['10.1500', false], ['10.1500 米', false]])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(dot, text)).toBe(expected);
  });
});
