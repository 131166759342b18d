// Hands out the shared compiled number-list patterns.
import { RegexCache } from './RegexCache';
import {
  EACH_PATTERN_SOURCE, HONGKONG_PATTERN_SOURCE, MACAU_PATTERN_SOURCE, PATTERN_FRAGMENTS,
  SLASH_PATTERN_SOURCE, type PatternFragment,
} from './patternSources';

const fragments = PATTERN_FRAGMENTS;

export const PatternBuilder = {
  patterns: fragments,

  create(pattern: string, flags = ''): RegExp {
    return RegexCache.get(pattern, flags);
  },

  getPattern(name: PatternFragment): string {
    return fragments[name];
  },

  createEachPattern(): RegExp {
    return RegexCache.get(EACH_PATTERN_SOURCE, 'g');
  },

  createSlashPattern(): RegExp {
    return RegexCache.get(SLASH_PATTERN_SOURCE, 'g');
  },

  createHongkongPattern(): RegExp {
    return RegexCache.get(HONGKONG_PATTERN_SOURCE, 'g');
  },

  createMacauPattern(): RegExp {
    return RegexCache.get(MACAU_PATTERN_SOURCE, 'g');
  },

  createNumberPattern(): RegExp {
    return RegexCache.get(fragments.integer, 'g');
  },

  createAmountPattern(): RegExp {
    return RegexCache.get(fragments.amount, 'g');
  },
};

