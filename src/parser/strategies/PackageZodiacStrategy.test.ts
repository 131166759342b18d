import { describe, expect, it } from 'vitest';
import { seededRandom } from '../testing/random';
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
    // Two decimals from the stored quotient, which lies just below 0.075 (yixiao gives 0.08).
    ['包马0.3', `${HORSE}×0.07`, [], ''],
    ['包马2千 包羊1.5万', '', [], '包马2千 包羊1.5万'],
    // A cut that joins 包 + signs with what follows makes a new bet, read before those with 各.
    ['包包马200马100', `${HORSE}×50 ${HORSE}×25`, [], ''],
    // Where nothing reads across a cut, a line break keeps its sides apart.
    ['包马各包羊10 40', `${SHEEP}×2.5`, [], '包马各\n 40'],
    ['26/10，包马200，32.33各10', `${HORSE}×50`, [], '26/10，\n，32.33各10'],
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

// The reading as described: the first bet without 各 anywhere in the text, cut out, trimmed,
// again; only when there is none, the first bet with 各; an amount of 0 stops everything.
function literalReading(text: string): { signs: string; remaining: string; errors: string[] } {
  const formA = /包([鼠牛虎兔龙蛇马羊猴鸡狗猪]+)(\d+(?:\.\d+)?)(?:元|米)?/;
  const formB = /包([鼠牛虎兔龙蛇马羊猴鸡狗猪]+)各(\d+(?:\.\d+)?)(?:元|米)?/;
  let copy = text;
  let signs = '';
  let cuts = 0;
  const errors: string[] = [];
  while (copy.trim() !== '') {
    const match = formA.exec(copy) ?? formB.exec(copy);
    if (!match) break;
    const amount = parseFloat(match[2]);
    if (!(amount > 0)) {
      errors.push(`金额必须大于0: ${amount}`);
      break;
    }
    for (const sign of match[1]) signs += `${sign}${Number((amount / 4).toFixed(2))};`;
    copy = (copy.slice(0, match.index) + copy.slice(match.index + match[0].length)).trim();
    cuts++;
  }
  return { signs, remaining: cuts > 0 ? copy : text, errors };
}

describe('package-zodiac reading order', () => {
  it('equals the literal search-and-cut reading on many texts', { timeout: 60_000 }, () => {
    // A line holds no line break of its own: each one the parse leaves marks a cut.
    const alphabet = ['包', '包', '马', '羊', '各', '1', '0', '2', '.', '元', ' ', '\t', 'x', '（', '）'];
    const r = seededRandom(5);
    for (let n = 0; n < 6000; n++) {
      let text = '';
      for (let i = r.int(0, 17); i > 0; i--) text += r.pick(alphabet);
      const result = runStrategy(pkg, text);
      let signs = '';
      for (let i = 0; i < result.bets.length; i += 4) signs += `${result.bets[i].zodiac}${result.bets[i].amount};`;
      const expected = literalReading(text);
      const got = { remaining: result.remaining.replace(/\n/g, ''), errors: result.errors };
      expect(got, JSON.stringify(text)).toEqual({ remaining: expected.remaining, errors: expected.errors });
      expect(signs, JSON.stringify(text)).toBe(expected.signs);
    }
  });
});
