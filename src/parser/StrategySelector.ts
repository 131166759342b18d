// Names the candidate strategies for a text from the features it shows.
import type { ParseContext } from './ParseContext';

const DEFAULT_FEATURES: ReadonlyArray<[string, string[]]> = [
  ['yixiao', ['has_yixiao', 'has_zodiac', 'has_meter_unit']],
  ['package-zodiac', ['has_package']],
  ['package-zodiac-each', ['has_package', 'has_each_number', 'has_zodiac']],
  ['zodiac', ['has_zodiac', 'has_each']],
  ['each', ['has_each', 'has_dot_numbers', 'has_comma_numbers', 'has_chinese_comma']],
  ['slash', ['has_slash', 'has_decimal_amount']],
  ['hongkong', ['has_each', 'has_chinese_comma', 'has_meter_unit']],
  ['macau', ['has_each', 'has_space_numbers']],
  ['simple', ['pure_numbers', 'has_dot_numbers']],
];

const PREFERENCE = ['yixiao', 'package-zodiac-each', 'package-zodiac', 'zodiac', 'slash', 'dot', 'hongkong', 'macau', 'each', 'simple'];
const UNLISTED_RANK = 999;

// The written feature patterns are `\d+\.\d+`, `\d+,\d+`, `\d+、\d+`, `\d+\s+\d+` and
// `\d+\.\d+(?:米)?(?!\d)`; for finding one anywhere they hold exactly where these shorter forms
// do, and these cannot backtrack over a long run of digits.
const FEATURE_TESTS: ReadonlyArray<[string, (text: string) => boolean]> = [
  ['has_each', (s) => s.includes('各')],
  ['has_package', (s) => s.includes('包')],
  ['has_each_number', (s) => s.includes('各号')],
  ['has_slash', (s) => s.includes('/')],
  ['has_meter_unit', (s) => s.includes('米')],
  ['has_yixiao', (s) => s.includes('一肖')],
  ['has_zodiac', (s) => /[鼠牛虎兔龙蛇马羊猴鸡狗猪]/.test(s)],
  ['has_dot_numbers', (s) => /\d\.\d/.test(s)],
  ['has_comma_numbers', (s) => /\d,\d/.test(s)],
  ['has_chinese_comma', (s) => /\d、\d/.test(s)],
  ['has_space_numbers', (s) => /\d\s+\d/.test(s)],
  ['has_decimal_amount', (s) => /\d\.\d/.test(s)],
  // Without every 各 and 米 the text is not empty and only digits, white space, . , 、
  ['pure_numbers', (s) => /^[\d\s.,、各米]+$/.test(s) && /[^各米]/.test(s)],
  ['mixed_format', (s) => ['.', ',', '、', ' '].filter((c) => s.includes(c)).length > 1],
];

class StrategySelectorTables {
  private strategyFeatures = new Map<string, string[]>();
  private featureToStrategies = new Map<string, Set<string>>();
  // The parse loop asks once or more per line: answers per set of features, and each
  // feature's strategies as logged, are kept until the tables change.
  private candidatesBySet = new Map<string, readonly string[]>();
  private namesByFeature = new Map<string, string[]>();

  constructor() {
    for (const [name, features] of DEFAULT_FEATURES) this.strategyFeatures.set(name, [...features]);
    this.initialize();
  }

  initialize(): void {
    this.featureToStrategies = new Map();
    for (const [name, features] of this.strategyFeatures) {
      for (const feature of features) this.addToFeature(feature, name);
    }
    this.changed();
  }

  private changed(): void {
    this.candidatesBySet.clear();
    this.namesByFeature.clear();
  }

  private addToFeature(feature: string, name: string): void {
    let set = this.featureToStrategies.get(feature);
    if (!set) this.featureToStrategies.set(feature, (set = new Set()));
    set.add(name);
  }

  extractFeatures(text: string): string[] {
    return FEATURE_TESTS.filter(([, holds]) => holds(text)).map(([feature]) => feature);
  }

  private namesOf(feature: string): string[] {
    let names = this.namesByFeature.get(feature);
    if (!names) this.namesByFeature.set(feature, (names = [...(this.featureToStrategies.get(feature) ?? [])]));
    return names;
  }

  /**
   * Within a parse, what was asked goes into the parse's summary, written once per pass over
   * the whole paste; the input, features and strategies of every question are written only in
   * debug mode, or when the question comes from outside a parse.
   */
  getCandidateStrategies(text: string, context?: ParseContext): string[] {
    const features = this.extractFeatures(text);
    const key = features.join(' ');
    let candidates = this.candidatesBySet.get(key);
    if (!candidates) this.candidatesBySet.set(key, (candidates = this.candidatesFor(features)));
    const summary = context?.selection;
    if (summary) summary.record(context.strategyHistory.length, text, key, features, candidates);
    if (!summary || context.config.debugMode) this.logQuestion(text, features);
    return [...candidates];
  }

  private logQuestion(text: string, features: readonly string[]): void {
    console.log(`[StrategySelector] 输入: "${text}"`);
    console.log('[StrategySelector] 提取特征:', features);
    for (const feature of features) {
      const names = this.namesOf(feature);
      console.log(`[StrategySelector] 特征 ${feature} 对应策略:`, names.length > 0 ? names : '无');
    }
  }

  private candidatesFor(features: readonly string[]): string[] {
    const candidates = new Set<string>();
    for (const feature of features) for (const name of this.namesOf(feature)) candidates.add(name);
    if (candidates.size === 0) return [...this.strategyFeatures.keys()];
    const rank = (name: string) => {
      const place = PREFERENCE.indexOf(name);
      return place < 0 ? UNLISTED_RANK : place;
    };
    // Array sort is stable, so equal ranks keep their order.
    return [...candidates].sort((a, b) => rank(a) - rank(b));
  }

  addStrategyFeatures(name: string, features: string[]): void {
    this.strategyFeatures.set(name, [...features]);
    for (const feature of features) this.addToFeature(feature, name);
    this.changed();
  }

  removeStrategyFeatures(name: string): void {
    for (const feature of this.strategyFeatures.get(name) ?? []) {
      const set = this.featureToStrategies.get(feature);
      if (!set) continue;
      set.delete(name);
      if (set.size === 0) this.featureToStrategies.delete(feature);
    }
    this.strategyFeatures.delete(name);
    this.changed();
  }

  reset(): void {
    this.strategyFeatures.clear();
    this.featureToStrategies.clear();
    this.changed();
  }

  getStats(): { totalStrategies: number; totalFeatures: number; featureDistribution: Record<string, number> } {
    const featureDistribution: Record<string, number> = {};
    for (const [feature, names] of this.featureToStrategies) featureDistribution[feature] = names.size;
    return {
      totalStrategies: this.strategyFeatures.size,
      totalFeatures: this.featureToStrategies.size,
      featureDistribution,
    };
  }
}

/** The page-wide selector, its tables built when the module loads. */
export const StrategySelector = new StrategySelectorTables();
export type { StrategySelectorTables };
