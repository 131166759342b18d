// A seeded generator for the property tests, so a failing case can be replayed from its seed.
// It is mulberry32, on 32-bit integers: a linear congruential step in floating point loses
// its low bits and falls into a cycle of a few thousand draws.
export function seededRandom(seed: number) {
  let state = seed >>> 0;
  const next = (): number => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = Math.imul(state ^ (state >>> 15), state | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (from: number, to: number): number => from + Math.floor(next() * (to - from + 1));
  const pick = <T,>(items: readonly T[]): T => items[Math.floor(next() * items.length)];
  return { next, int, pick };
}

export type SeededRandom = ReturnType<typeof seededRandom>;
