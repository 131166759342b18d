import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { HongkongStrategy } from './HongkongStrategy';

const hongkong = new HongkongStrategy();

describe('hongkong', () => {
  it.each([
    ['14、15、38各2米', '14,15,38×2', [], ''],
    ['49、48、47各25.5', '49,48,47×25.5', [], ''],
    ['1、2各10\n3、4各20', '1,2×10 3,4×20', [], ''],
    ['50、2各10', '2×10', ['无效的号码: 50 (有效范围: 1-49)'], ''],
    ['1、2各1.5元', '1,2×1.5', [], '元'],
    ['1、2各数5', '1,2×5', [], ''],
    ['43/200\n1、2各10', '1,2×10', [], '43/200'],
    ['43/200 1、2各10', '1,2×10', [], '43/200'],
    ['01.02各10\n03、04各20', '3,4×20', [], '01.02各10'],
    ['1、 2各10', '1,2×10', [], ''],
    ['1、2各0', '', ['无效的金额: 0'], '1、2各0'],
    // The list begins after the amount of a bet before it, and a magnitude stops the bet.
    ['01.02各10.5、03、04各50', '3,4×50', [], '01.02各10.5'],
    ['5/10、6、7各20', '6,7×20', [], '5/10'],
    ['1 2各10.5、3、4各50', '3,4×50', [], '1 2各10.5'],
    ['1、2各2仟', '', [], '1、2各2仟'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(hongkong, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
  });

  it.each([
    ['1、2各 10', false],
    ['1、2 各10', true],
    ['1.2各10', false],
    ['1、2', false],
    ['14、15、38各2米', true],
  ])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(hongkong, text)).toBe(expected);
  });

  it('reads a long list not followed by 各 in reasonable time', { timeout: 20_000 }, () => {
    const text = `${'1、2、3、'.repeat(2000)}\n4、5各10`;
    expect(runStrategy(hongkong, text).stakes).toBe('4,5×10');
  });
});
