// Names the candidate strategies for a text from the features it shows.
import type { ParseContext } from './ParseContext';
import { isDigit, isWhiteSpace } from './textClasses';
import { ZODIAC_SIGNS } from './zodiac';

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

/** The features in the order the selector lists them, each as written: what it means. */
export const FEATURE_DEFINITIONS: ReadonlyArray<[string, (text: string) => boolean]> = [
  ['has_each', (s) => s.includes('各')],
  ['has_package', (s) => s.includes('包')],
  ['has_each_number', (s) => s.includes('各号')],
  ['has_slash', (s) => s.includes('/')],
  ['has_meter_unit', (s) => s.includes('米')],
  ['has_yixiao', (s) => s.includes('一肖')],
  ['has_zodiac', (s) => /[鼠牛虎兔龙蛇马羊猴鸡狗猪]/.test(s)],
  ['has_dot_numbers', (s) => /\d+\.\d+/.test(s)],
  ['has_comma_numbers', (s) => /\d+,\d+/.test(s)],
  ['has_chinese_comma', (s) => /\d+、\d+/.test(s)],
  ['has_space_numbers', (s) => /\d+\s+\d+/.test(s)],
  ['has_decimal_amount', (s) => /\d+\.\d+(?:米)?(?!\d)/.test(s)],
  ['pure_numbers', (s) => /^[\d\s.,、]+$/.test(s.replace(/各|米/g, ''))],
  ['mixed_format', (s) => ['.', ',', '、', ' '].filter((c) => s.includes(c)).length > 1],
];

const C_EACH = '各'.charCodeAt(0);
const C_HAO = '号'.charCodeAt(0);
const C_BAO = '包'.charCodeAt(0);
const C_MI = '米'.charCodeAt(0);
const C_YI = '一'.charCodeAt(0);
const C_XIAO = '肖'.charCodeAt(0);
const C_PAUSE = '、'.charCodeAt(0);
// has_zodiac names the twelve signs as the table writes them; the formats read the traditional
// ones too, which the registry's fallback scan finds.
const TABLE_SIGN_CODES = new Set(Array.from(ZODIAC_SIGNS, (c) => c.charCodeAt(0)));

/**
 * The features of FEATURE_DEFINITIONS in one pass over the text: the selector is asked once
 * or more per pasted line, and fourteen searches per question cost more than the rest of it.
 */
function scanFeatures(text: string): string[] {
  let each = false, pkg = false, eachNumber = false, slash = false, meter = false, yixiao = false, zodiac = false;
  let dot = false, comma = false, pause = false, spaced = false;
  let pure = true, pureContent = false;
  let fullStops = false, commas = false, pauses = false, spaces = false;
  let digitThenSpace = false; // a digit stands before, with only white space since
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (isDigit(c)) {
      if (digitThenSpace) spaced = true;
      digitThenSpace = false;
      pureContent = true;
      continue;
    }
    if (isWhiteSpace(c)) {
      if (digitThenSpace || isDigit(text.charCodeAt(i - 1))) digitThenSpace = true;
      if (c === 32) spaces = true;
      pureContent = true;
      continue;
    }
    digitThenSpace = false;
    const between = isDigit(text.charCodeAt(i - 1)) && isDigit(text.charCodeAt(i + 1));
    if (c === 46) { fullStops = true; pureContent = true; if (between) dot = true; continue; }
    if (c === 44) { commas = true; pureContent = true; if (between) comma = true; continue; }
    if (c === C_PAUSE) { pauses = true; pureContent = true; if (between) pause = true; continue; }
    if (c === C_EACH) {
      each = true;
      if (text.charCodeAt(i + 1) === C_HAO) eachNumber = true;
      continue;
    }
    if (c === C_MI) { meter = true; continue; }
    pure = false;
    if (c === C_BAO) pkg = true;
    else if (c === 47) slash = true;
    else if (c === C_YI && text.charCodeAt(i + 1) === C_XIAO) yixiao = true;
    else if (TABLE_SIGN_CODES.has(c)) zodiac = true;
  }
  const features: string[] = [];
  if (each) features.push('has_each');
  if (pkg) features.push('has_package');
  if (eachNumber) features.push('has_each_number');
  if (slash) features.push('has_slash');
  if (meter) features.push('has_meter_unit');
  if (yixiao) features.push('has_yixiao');
  if (zodiac) features.push('has_zodiac');
  if (dot) features.push('has_dot_numbers');
  if (comma) features.push('has_comma_numbers');
  if (pause) features.push('has_chinese_comma');
  if (spaced) features.push('has_space_numbers');
  if (dot) features.push('has_decimal_amount');
  if (pure && pureContent) features.push('pure_numbers');
  if (Number(fullStops) + Number(commas) + Number(pauses) + Number(spaces) > 1) features.push('mixed_format');
  return features;
}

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
    return scanFeatures(text);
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
