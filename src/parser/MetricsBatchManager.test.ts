import { afterEach, describe, expect, it, vi } from 'vitest';
import { MetricsBatchManager, metricsBatchManager } from './MetricsBatchManager';

afterEach(() => vi.useRealTimers());

describe('MetricsBatchManager', () => {
  it('summarises pending samples and flushes at the threshold', () => {
    const batcher = new MetricsBatchManager({ batchThreshold: 3, enableAutoFlush: false });
    batcher.addExecution('a', 2, true);
    batcher.addExecution('a', 4, false);
    expect(batcher.getCurrentMetrics('a')).toEqual({
      executionCount: 2, successCount: 1, failureCount: 1, totalExecutionTime: 6,
      averageExecutionTime: 3, lastExecutionTime: 4, successRate: 0.5,
    });
    expect(batcher.getStats()).toMatchObject({ pendingStrategies: 1, totalPendingUpdates: 2, autoFlushEnabled: false });
    batcher.addExecution('b', 1, true);
    expect(batcher.hasPendingUpdates()).toBe(false);
    expect(batcher.getCurrentMetrics('a')).toBeUndefined();
  });

  it('hands every flushed record to the callback', () => {
    const batcher = new MetricsBatchManager({ enableAutoFlush: false });
    batcher.addExecution('a', 1, true);
    const seen: string[] = [];
    const flushed = batcher.flush((name) => seen.push(name));
    expect(seen).toEqual(['a']);
    expect(flushed.get('a')?.executionCount).toBe(1);
  });

  it('flushes on its timer while anything is pending, and stops', () => {
    vi.useFakeTimers();
    const batcher = new MetricsBatchManager({ autoFlushInterval: 1000, batchThreshold: 100 });
    batcher.addExecution('a', 1, true);
    vi.advanceTimersByTime(999);
    expect(batcher.hasPendingUpdates('a')).toBe(true);
    vi.advanceTimersByTime(1);
    expect(batcher.hasPendingUpdates()).toBe(false);
    batcher.destroy();
    expect(batcher.isAutoFlushRunning()).toBe(false);
  });

  it('is made for the page with its own settings and a running timer', () => {
    expect(metricsBatchManager.getStats().config).toEqual({
      batchThreshold: 5, autoFlushInterval: 3000, enableAutoFlush: true, maxPendingUpdates: 500,
    });
    expect(metricsBatchManager.isAutoFlushRunning()).toBe(true);
  });
});
