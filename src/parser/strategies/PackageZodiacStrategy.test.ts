import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { PackageZodiacStrategy } from './PackageZodiacStrategy';

const pkg = new PackageZodiacStrategy();
const HORSE = '12,24,36,48';
const SHEEP = '11,23,35,47';
const ROOSTER = '9,21,33,45';

describe('package-zodiac', () => {
  it.each([
    ['包马200', `${HORSE}×50`, [], ''],
    ['包马羊鸡各40元', `${HORSE},${SHEEP},${ROOSTER}×10`, [], ''],
    ['包猴猪狗各20元', '10,22,34,46,7,19,31,43,8,20,32,44×5', [], ''],
    ['包马羊200', `${HORSE},${SHEEP}×50`, [], ''],
    ['包蛇100米', '1,13,25,37,49×20', [], ''],
    ['包马200（备注）', `${HORSE}×50`, [], '（备注）'],
    ['包马200 包羊各40元 包鸡100', `${HORSE}×50 ${ROOSTER}×25 ${SHEEP}×10`, [], ''],
    ['包马0 包羊100', '', ['金额必须大于0: 0'], '包马0 包羊100'],
    ['包羊100 包马0.00 包鸡100', `${SHEEP}×25`, ['金额必须大于0: 0'], '包马0.00 包鸡100'],
    ['包马各25.5', `${HORSE}×6.38`, [], ''],
    // A cut that joins 包 + signs with what follows makes a new bet, read before those with 各.
    ['包包马200马100', `${HORSE}×50 ${HORSE}×25`, [], ''],
    ['包马各包羊10 40', `${SHEEP}×2.5`, [], '包马各 40'],
    ['包马包羊各10各20', `${SHEEP}×2.5 ${HORSE}×5`, [], ''],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(pkg, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
    expect(result.isComplete).toBe(stakes !== '');
  });

  it.each([
    ['包马 200', false], ['包马各号50元', false], ['包马200', true], ['包200', false], ['马200', false],
  ])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(pkg, text)).toBe(expected);
  });
});
