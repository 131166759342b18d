// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { adjustment, bet } from '../../tests/unit/book/records';
import { useProfitLossAnalysis } from './useProfitLossAnalysis';

describe('useProfitLossAnalysis', () => {
  it('recomputes only when an input changes and answers simulated draws from the result', () => {
    const bets = [bet(5, 100)];
    const { result, rerender } = renderHook(({ odds }) => useProfitLossAnalysis(bets, odds), { initialProps: { odds: 48 } });
    const first = result.current.analysisResult;
    rerender({ odds: 48 });
    expect(result.current.analysisResult).toBe(first);
    expect(result.current.simulateDrawing(5)).toBe(-4700);
    rerender({ odds: 40 });
    expect(result.current.analysisResult).not.toBe(first);
    expect(result.current.simulateDrawing(5)).toBe(-3900);
  });

  it('counts adjustments alone as no data', () => {
    const { result } = renderHook(() => useProfitLossAnalysis([], 48, [adjustment(1, 50)]));
    expect(result.current.hasData).toBe(false);
    expect(result.current.analysisResult.worstNumbers).toEqual([1]);
  });
});
