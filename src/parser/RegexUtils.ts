// Runs a possibly shared global pattern without leaving its match position changed.

function withSavedPosition<T>(pattern: RegExp, run: () => T): T {
  const saved = pattern.lastIndex;
  try {
    return run();
  } finally {
    pattern.lastIndex = saved;
  }
}

export const RegexUtils = {
  /** Every match from the start, in order; the first only for a non-global pattern. */
  execAll(pattern: RegExp, text: string): RegExpExecArray[] {
    return withSavedPosition(pattern, () => {
      const matches: RegExpExecArray[] = [];
      pattern.lastIndex = 0;
      if (!pattern.global && !pattern.sticky) {
        const only = pattern.exec(text);
        return only ? [only] : [];
      }
      for (let match = pattern.exec(text); match !== null; match = pattern.exec(text)) {
        matches.push(match);
        // An empty match would be found again at the same place.
        if (match[0] === '') pattern.lastIndex = match.index + 1;
        if (!pattern.global) break;
      }
      return matches;
    });
  },

  execFirst(pattern: RegExp, text: string): RegExpExecArray | null {
    return withSavedPosition(pattern, () => {
      pattern.lastIndex = 0;
      return pattern.exec(text);
    });
  },

  test(pattern: RegExp, text: string): boolean {
    return withSavedPosition(pattern, () => {
      pattern.lastIndex = 0;
      return pattern.test(text);
    });
  },
};
