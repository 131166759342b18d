import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { ZodiacStrategy } from './ZodiacStrategy';

const zodiac = new ZodiacStrategy();
const LONG = '2,14,26,38';
const HORSE = '12,24,36,48';

describe('zodiac', () => {
  it.each([
    ['生肖龙各50', `${LONG}×12.5`, [], '生肖'],
    ['生肖虎100米', '4,16,28,40×25', [], ''],
    ['龙各30', `${LONG}×7.5`, [], ''],
    ['生肖鼠各25.5', '6,18,30,42×6.38', [], '生肖'],
    ['龙马各50', `${LONG},${HORSE}×12.5`, [], ''],
    ['龙、马各50', `${LONG},${HORSE}×12.5`, [], ''],
    ['龙 马羊各50', `${LONG}×12.5`, [], ''],
    ['龙马 x各50', '', [], ''],
    ['龙马10', `${HORSE}×2.5`, [], '龙'],
    ['龙100 马200', `${LONG}×25 ${HORSE}×50`, [], ''],
    ['蛇各50', '1,13,25,37,49×10', [], ''],
    ['龙0', '', ['无效的金额: 0'], '龙0'],
    ['龙各0.01', `${LONG}×0`, [], ''],
    ['龙各0.3', `${LONG}×0.07`, [], ''],
    ['龙各0.5', `${LONG}×0.13`, [], ''],
    ['龙各10.01', `${LONG}×2.5`, [], ''],
    ['龙各数20米', `${LONG}×5`, [], ''],
    ['龙3w 生肖马1千 马各2千', '', [], '龙3w 生肖马1千 马各2千'],
    // A sign in a name does not reach over digits or a line break to a later 各.
    ['小龙 01.02各100', '', [], '小龙 01.02各100'],
    ['马会\n01.02各100', '', [], '马会\n01.02各100'],
    ['龙哥说\n各50', '', [], '龙哥说\n各50'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(zodiac, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
  });

  it('stamps each bet with the sign it was placed through', () => {
    expect(runStrategy(zodiac, '龙马各50').bets.map((b) => b.zodiac).join('')).toBe('龙龙龙龙马马马马');
  });

  it.each([
    ['包马200', false], [' 包马200', false], ['龙 马 各 50', false], ['生肖龙各50', true], ['小龙 01.02各100', false],
  ])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(zodiac, text)).toBe(expected);
  });

  it('lists every twelfth number from the first', () => {
    expect(zodiac.getZodiacNumbers(1)).toEqual([1, 13, 25, 37, 49]);
    expect(zodiac.getZodiacNumbers(12)).toEqual([12, 24, 36, 48]);
  });
});
