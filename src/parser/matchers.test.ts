import { describe, expect, it } from 'vitest';
import {
  EACH_REFUSAL_SHAPE_SOURCE, MACAU_SHAPE_SOURCE, PACKAGE_EACH_PATTERN_SOURCE, YIXIAO_PATTERN_SOURCE,
  ZODIAC_PATTERN_SOURCE, findEachMatches, findHongkongMatches, findMacauMatches, findPackageEachMatches,
  findYixiaoMatches, findZodiacMatches, hasMacauListBeforeEach, hasMacauShape, type TextMatch,
} from './matchers';
import { EACH_PATTERN_SOURCE, HONGKONG_PATTERN_SOURCE, MACAU_PATTERN_SOURCE } from './patternSources';
import { seededRandom } from './testing/random';

function regexMatches(source: string, text: string): TextMatch[] {
  const pattern = new RegExp(source, 'g');
  const found: TextMatch[] = [];
  for (let m = pattern.exec(text); m; m = pattern.exec(text)) {
    found.push({ index: m.index, end: m.index + m[0].length, groups: [...m] });
  }
  return found;
}

// Random texts from a seed, so a failure names a text that can be replayed.
function texts(alphabet: string[], count: number, maxLength: number, seed: number): string[] {
  const r = seededRandom(seed);
  const out: string[] = [];
  for (let n = 0; n < count; n++) {
    let text = '';
    for (let i = r.int(0, maxLength); i > 0; i--) text += r.pick(alphabet);
    out.push(text);
  }
  return out;
}

const listAlphabet = ['1', '2', '0', '1', '2', ' ', ' ', '\n', '\t', '\u3000', '.', '、', '/', '-', '，', '各', '各', '数', '号', '米', '龙', '各数1', '各 1', 'x', '千'];
const hongkongAlphabet = ['1', '2', '0', '1', '、', '、', ' ', ' ', '\n', '\t', '各', '各', '数', '米', '.', 'x', '/', '龙', '千'];
const macauAlphabet = ['1', '2', '0', ' ', ' ', '\n', '\t', '\u3000', '各', '各', '数', '号', '/', '米', '.', 'x', '龙', '千'];
const signAlphabet = ['龙', '马', '蛇', '生', '肖', '生肖', '包', '各', '各号', '数', '1', '2', '.', '米', '元', '一肖', ' ', '\n', '、', 'x', '千', 'k', '五', '一', '５', '\ue000', '毛'];
const packageAlphabet = ['龙', '马', '龙', '包', '各号', '各号', '各', '号', '1', '2', '.', '元', '米', ' ', '\n', 'x', '千'];

describe.each([
  ['each', EACH_PATTERN_SOURCE, findEachMatches, listAlphabet],
  ['hongkong', HONGKONG_PATTERN_SOURCE, findHongkongMatches, hongkongAlphabet],
  ['macau', MACAU_PATTERN_SOURCE, findMacauMatches, macauAlphabet],
  ['yixiao', YIXIAO_PATTERN_SOURCE, findYixiaoMatches, signAlphabet],
  ['zodiac', ZODIAC_PATTERN_SOURCE, findZodiacMatches, signAlphabet],
  ['package-each', PACKAGE_EACH_PATTERN_SOURCE, findPackageEachMatches, packageAlphabet],
] as const)('%s matcher', (_name, source, find, alphabet) => {
  it('finds exactly the matches of its pattern text', { timeout: 60_000 }, () => {
    for (const text of texts([...alphabet], 8000, 16, 7)) {
      expect(find(text), JSON.stringify(text)).toEqual(regexMatches(source, text));
    }
  });

  it('answers only the first match when asked', () => {
    for (const text of texts([...alphabet], 500, 14, 11)) {
      expect(find(text, true)).toEqual(regexMatches(source, text).slice(0, 1));
    }
  });
});

// Every text of up to six tokens: catches shapes too rare for the random texts to reach,
// such as a list after the decimals of an amount (「1各1.1 1各1」).
function allTexts(tokens: readonly string[], maxTokens: number): string[] {
  const out: string[] = [];
  const grow = (text: string, depth: number) => {
    if (text !== '') out.push(text);
    if (depth < maxTokens) for (const token of tokens) grow(text + token, depth + 1);
  };
  grow('', 0);
  return out;
}

describe.each([
  ['each', EACH_PATTERN_SOURCE, findEachMatches, ['1', ' ', '各', '.', '/', '\n', '号', '米', '、']],
  // Spaced lists before 各数 and what may stand before them: separators, amounts, signs.
  ['each (spaced lists)', EACH_PATTERN_SOURCE, findEachMatches, ['1', ' ', '各数1', '各1', '龙', ',', '/', '\t', '.']],
  ['hongkong', HONGKONG_PATTERN_SOURCE, findHongkongMatches, ['1', ' ', '各', '、', '\n', '数', '米', '.']],
  ['macau', MACAU_PATTERN_SOURCE, findMacauMatches, ['1', ' ', '各', '.', '/', '1.1', '数', '\t', '\n']],
  ['yixiao', YIXIAO_PATTERN_SOURCE, findYixiaoMatches, ['1', '龙', '一肖', '.', '\n', '元', 'x', ' ']],
  ['zodiac', ZODIAC_PATTERN_SOURCE, findZodiacMatches, ['1', '龙', '生肖', '各', '.', '\n', '米', '数', ' ']],
  ['package-each', PACKAGE_EACH_PATTERN_SOURCE, findPackageEachMatches, ['1', '龙', '包', '各号', '.', '米', '各', ' ']],
  // Amounts of bets before a list, and magnitudes after an amount.
  ['each (amounts)', EACH_PATTERN_SOURCE, findEachMatches, ['1', '.', '各', '千', ' ', '/', '龙', '数']],
  ['hongkong (amounts)', HONGKONG_PATTERN_SOURCE, findHongkongMatches, ['1', '.', '各', '千', '、', '/', '龙', ' ']],
  ['macau (amounts)', MACAU_PATTERN_SOURCE, findMacauMatches, ['1', '.', '各', '千', ' ', '/', '龙', '数']],
  ['yixiao (magnitudes)', YIXIAO_PATTERN_SOURCE, findYixiaoMatches, ['1', '龙', '一肖', '千', '元', '.', ' ']],
  ['zodiac (magnitudes)', ZODIAC_PATTERN_SOURCE, findZodiacMatches, ['1', '龙', '各', '千', '.', '生肖', '米']],
  ['package-each (magnitudes)', PACKAGE_EACH_PATTERN_SOURCE, findPackageEachMatches, ['1', '龙', '各号', '千', '包', '.', '元']],
  // Signs written with other numerals, parts set apart, and an earlier 一肖 in the sign text.
  ['yixiao (other numerals)', YIXIAO_PATTERN_SOURCE, findYixiaoMatches, ['1', '龙', '一肖', '五', '５', '\ue000', '各', 'x']],
  ['yixiao (numerals of both widths)', YIXIAO_PATTERN_SOURCE, findYixiaoMatches, ['龙五', '５五', 'x', '马', '1', '一肖', '各']],
  ['yixiao (other numerals after a lead)', YIXIAO_PATTERN_SOURCE, findYixiaoMatches, ['1', '龙', '一肖', '五', '一', '肖', '/', ' ']],
  ['zodiac (other numerals)', ZODIAC_PATTERN_SOURCE, findZodiacMatches, ['1', '龙', '马', '各', '五', '５', '\ue000', ' ']],
  ['zodiac (other numerals after a lead)', ZODIAC_PATTERN_SOURCE, findZodiacMatches, ['1', '龙', '各', '数', '五', '/', 'x', ' ']],
] as const)('%s matcher on every short text', (_name, source, find, tokens) => {
  it('finds exactly the matches of its pattern text', { timeout: 120_000 }, () => {
    // Compared as JSON: half a million deep comparisons would take most of a minute.
    const differing = allTexts(tokens, 6).filter(
      (text) => JSON.stringify(find(text)) !== JSON.stringify(regexMatches(source, text)),
    );
    expect(differing.slice(0, 5)).toEqual([]);
  });
});

describe.each([
  ['macau shape', MACAU_SHAPE_SOURCE, hasMacauShape],
  ['each refusal shape', EACH_REFUSAL_SHAPE_SOURCE, hasMacauListBeforeEach],
] as const)('%s', (_name, source, test) => {
  it('holds exactly where its pattern text is found', { timeout: 60_000 }, () => {
    const pattern = new RegExp(source);
    for (const text of texts(macauAlphabet, 8000, 12, 3)) {
      expect(test(text), JSON.stringify(text)).toBe(pattern.test(text));
    }
  });

  it('holds exactly where its pattern text is found, on every short text', { timeout: 60_000 }, () => {
    const pattern = new RegExp(source);
    const tokens = ['1', '12', ' ', '\t', '各', '数', '\n', '.'];
    expect(allTexts(tokens, 6).filter((text) => test(text) !== pattern.test(text)).slice(0, 5)).toEqual([]);
  });
});
