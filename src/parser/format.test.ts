import { describe, expect, it } from 'vitest';
import { formatCurrency, getProfitLossStatus } from './format';
import { seededRandom } from './testing/random';

// The engine's own zh-CN formatting, which the page's money text must equal.
const engine = new Intl.NumberFormat('zh-CN', { minimumFractionDigits: 0, maximumFractionDigits: 2 });

describe('formatCurrency', () => {
  it.each([
    [1234.5, '1,234.5'], [1234.567, '1,234.57'], [0.125, '0.13'], [-1000, '-1,000'], [0, '0'],
    [-0.001, '-0'], [12, '12'], [12.5, '12.5'], [1.005, '1.01'], [999.995, '1,000'],
    [1234567.891, '1,234,567.89'], [0.0049, '0'], [1e21, '1,000,000,000,000,000,000,000'],
  ])('formats %s as %s', (value, text) => {
    expect(formatCurrency(value)).toBe(text);
  });

  it.each([
    0.005, 0.015, 2.675, 1.255, -2.345, 123456789.125, 5e-324, 1e-7, -0, 99.999, 1e16 + 2,
    1.2345678901234567e25, NaN, Infinity, -Infinity, 0.1 + 0.2, 1000000,
  ])('equals the engine for %s', (value) => {
    expect(formatCurrency(value)).toBe(engine.format(value));
  });

  it('equals the engine over many random amounts and shares', { timeout: 60_000 }, () => {
    const random = seededRandom(12345).next;
    const mismatches: number[] = [];
    for (let i = 0; i < 5000; i++) {
      const scale = 10 ** Math.floor(random() * 9 - 3);
      const value = (random() - 0.3) * scale;
      const shares = [value, Math.round(value * 1000) / 1000, value / 4, value / 5];
      for (const v of shares) if (formatCurrency(v) !== engine.format(v)) mismatches.push(v);
    }
    expect(mismatches.map((v) => [v, formatCurrency(v), engine.format(v)])).toEqual([]);
  });
});

describe('getProfitLossStatus', () => {
  it.each([
    [5, 'profit'], [-0.001, 'loss'], [0, 'neutral'], [-0, 'neutral'], [NaN, 'neutral'],
  ])('%s is %s', (value, status) => {
    expect(getProfitLossStatus(value)).toBe(status);
  });
});
