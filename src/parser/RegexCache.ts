// One compiled pattern per (pattern text, flags) for the whole page.
import {
  EACH_PATTERN_SOURCE, HONGKONG_PATTERN_SOURCE, MACAU_PATTERN_SOURCE, PATTERN_FRAGMENTS,
  SLASH_PATTERN_SOURCE,
} from './patternSources';

const MAX_CACHE_SIZE = 100;

export class RegexCacheStore {
  private readonly cache = new Map<string, RegExp>();
  readonly maxCacheSize = MAX_CACHE_SIZE;

  /** The shared compiled pattern; compiled and inserted on first request. */
  get(pattern: string, flags = ''): RegExp {
    const key = `${pattern}:${flags}`;
    let compiled = this.cache.get(key);
    if (compiled === undefined) {
      // Evicts the oldest insertion; hits never move an entry.
      if (this.cache.size >= this.maxCacheSize) {
        const oldest = this.cache.keys().next().value;
        if (oldest !== undefined) this.cache.delete(oldest);
      }
      compiled = new RegExp(pattern, flags);
      this.cache.set(key, compiled);
    }
    return compiled;
  }

  has(pattern: string, flags = ''): boolean {
    return this.cache.has(`${pattern}:${flags}`);
  }

  /** Compiles the patterns every parser uses; called on each parser construction. */
  precompileCommonPatterns(): void {
    this.get(EACH_PATTERN_SOURCE, 'g');
    this.get(SLASH_PATTERN_SOURCE, 'g');
    this.get(HONGKONG_PATTERN_SOURCE, 'g');
    this.get(MACAU_PATTERN_SOURCE, 'g');
    this.get(PATTERN_FRAGMENTS.integer, 'g');
    this.get(PATTERN_FRAGMENTS.amount, 'g');
  }

  clear(): void {
    this.cache.clear();
  }

  getStats(): { size: number; maxSize: number } {
    return { size: this.cache.size, maxSize: this.maxCacheSize };
  }
}

/** The page-wide cache. */
export const RegexCache = new RegexCacheStore();
