import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { PackageZodiacEachStrategy } from './PackageZodiacEachStrategy';

const pze = new PackageZodiacEachStrategy();
const HORSE = '12,24,36,48';

describe('package-zodiac-each', () => {
  it.each([
    ['包牛羊龙狗各号10米', '5,17,29,41,11,23,35,47,2,14,26,38,8,20,32,44×10', [], ''],
    ['马各号50元', `${HORSE}×50`, [], ''],
    ['包马马各号10', `${HORSE},${HORSE}×10`, [], ''],
    ['马各号0', '', ['无效的金额: 0'], '马各号0'],
    ['包马各号10\n羊各号20', `${HORSE}×10 11,23,35,47×20`, [], ''],
    ['马各号10元x', `${HORSE}×10`, [], 'x'],
    ['马各号2W元', '', [], '马各号2W元'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(pze, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
  });

  it.each([['马各号50元', true], ['马各50', false], ['各号50', false]])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(pze, text)).toBe(expected);
  });
});
