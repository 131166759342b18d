import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FEATURE_DEFINITIONS, StrategySelector } from './StrategySelector';
import { seededRandom } from './testing/random';

let log: ReturnType<typeof vi.spyOn>;
beforeEach(() => { log = vi.spyOn(console, 'log').mockImplementation(() => {}); });
afterEach(() => vi.restoreAllMocks());

const ALL = ['yixiao', 'package-zodiac', 'package-zodiac-each', 'zodiac', 'each', 'slash', 'hongkong', 'macau', 'simple'];

describe('StrategySelector', () => {
  it.each([
    ['05/200\n01.02各100', ['has_each', 'has_slash', 'has_dot_numbers', 'has_space_numbers', 'has_decimal_amount'],
      ['zodiac', 'slash', 'hongkong', 'macau', 'each', 'simple']],
    // Without its 米 the text is digits and a full stop, so it also counts as pure numbers.
    ['10.1500米', ['has_meter_unit', 'has_dot_numbers', 'has_decimal_amount', 'pure_numbers'], ['yixiao', 'slash', 'hongkong', 'each', 'simple']],
    ['生肖', [], ALL],
    ['1. 2', ['pure_numbers', 'mixed_format'], ['simple']],
    ['包马各号10', ['has_each', 'has_package', 'has_each_number', 'has_zodiac'], ['yixiao', 'package-zodiac-each', 'package-zodiac', 'zodiac', 'hongkong', 'macau', 'each']],
    ['1,2、3 4', ['has_comma_numbers', 'has_chinese_comma', 'has_space_numbers', 'pure_numbers', 'mixed_format'], ['hongkong', 'macau', 'each', 'simple']],
  ])('%j has its features and candidates', (text, features, candidates) => {
    expect(StrategySelector.extractFeatures(text)).toEqual(features);
    expect(StrategySelector.getCandidateStrategies(text)).toEqual(candidates);
  });

  it('logs the input, the features and each feature\'s strategies on every call', () => {
    StrategySelector.getCandidateStrategies('43/200');
    expect(log.mock.calls).toEqual([
      ['[StrategySelector] 输入: "43/200"'],
      ['[StrategySelector] 提取特征:', ['has_slash']],
      ['[StrategySelector] 特征 has_slash 对应策略:', ['slash']],
    ]);
    log.mockClear();
    StrategySelector.getCandidateStrategies('1. 2');
    expect(log.mock.calls[3]).toEqual(['[StrategySelector] 特征 mixed_format 对应策略:', '无']);
  });

  it('finds exactly the features as written, on random texts', () => {
    const alphabet = ['1', '2', '.', ',', '、', ' ', '\n', '\t', '\u3000', '各', '号', '包', '/', '米', '一', '肖', '龙', 'x', '，'];
    const r = seededRandom(3);
    const asWritten = (text: string) => FEATURE_DEFINITIONS.filter(([, holds]) => holds(text)).map(([feature]) => feature);
    for (let n = 0; n < 20_000; n++) {
      let text = '';
      for (let i = r.int(0, 12); i > 0; i--) text += r.pick(alphabet);
      expect(StrategySelector.extractFeatures(text), JSON.stringify(text)).toEqual(asWritten(text));
    }
  });

  it('counts its tables', () => {
    const stats = StrategySelector.getStats();
    expect(stats.totalStrategies).toBe(9);
    expect(stats.featureDistribution.has_each).toBe(4);
  });
});
