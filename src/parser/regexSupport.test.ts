import { describe, expect, it } from 'vitest';
import { PatternBuilder } from './PatternBuilder';
import { RegexCache, RegexCacheStore } from './RegexCache';
import { RegexUtils } from './RegexUtils';

describe('RegexCache', () => {
  it('hands every caller the same compiled pattern', () => {
    expect(PatternBuilder.createEachPattern()).toBe(PatternBuilder.createEachPattern());
    expect(RegexCache.get('a+', 'g')).toBe(RegexCache.get('a+', 'g'));
    expect(RegexCache.get('a+', 'g')).not.toBe(RegexCache.get('a+', ''));
  });

  it('evicts the oldest insertion at 100 entries, even if it was just requested', () => {
    const cache = new RegexCacheStore();
    for (let i = 0; i < 100; i++) cache.get(`p${i}`);
    cache.get('p0');
    cache.get('new');
    expect(cache.getStats()).toEqual({ size: 100, maxSize: 100 });
    expect(cache.has('p0')).toBe(false);
    expect(cache.has('p1')).toBe(true);
  });

  it('precompiles the six common patterns', () => {
    const cache = new RegexCacheStore();
    cache.precompileCommonPatterns();
    expect(cache.getStats().size).toBe(6);
  });
});

describe('RegexUtils', () => {
  it('finds every match, steps over empty ones and restores the position', () => {
    const pattern = /x*/g;
    pattern.lastIndex = 2;
    expect(RegexUtils.execAll(pattern, 'axxb').map((m) => [m.index, m[0]])).toEqual([[0, ''], [1, 'xx'], [3, ''], [4, '']]);
    expect(pattern.lastIndex).toBe(2);
  });

  it('answers one match for a pattern without the global flag', () => {
    expect(RegexUtils.execAll(/\d/, 'a1b2')).toHaveLength(1);
  });

  it('searches from the start whatever the shared position, and restores it', () => {
    const pattern = /\d+/g;
    pattern.lastIndex = 5;
    expect(RegexUtils.test(pattern, '12 abc')).toBe(true);
    expect(RegexUtils.execFirst(pattern, '12 abc')?.[0]).toBe('12');
    expect(pattern.lastIndex).toBe(5);
  });
});

describe('PatternBuilder', () => {
  it('names its fragments', () => {
    expect(PatternBuilder.getPattern('decimal')).toBe('\\d+(?:\\.\\d+)?');
    expect(PatternBuilder.createAmountPattern().source).toBe('\\d+(?:\\.\\d+)?(?:米)?');
    expect(PatternBuilder.createSlashPattern().flags).toBe('g');
  });
});
