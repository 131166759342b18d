// Collects strategy execution samples and summarises them only when flushed.
import type { StrategyMetrics } from './types';

export interface MetricsBatchConfig {
  batchThreshold: number;
  autoFlushInterval: number;
  enableAutoFlush: boolean;
  maxPendingUpdates: number;
}

interface PendingRecord {
  executionTimes: number[];
  successes: number;
  failures: number;
  lastExecutedAt: number;
}

const DEFAULT_CONFIG: MetricsBatchConfig = {
  batchThreshold: 10, autoFlushInterval: 5000, enableAutoFlush: true, maxPendingUpdates: 1000,
};

function toMetrics(record: PendingRecord): StrategyMetrics {
  const count = record.executionTimes.length;
  const total = record.executionTimes.reduce((sum, ms) => sum + ms, 0);
  return {
    executionCount: count,
    successCount: record.successes,
    failureCount: record.failures,
    totalExecutionTime: total,
    averageExecutionTime: count > 0 ? total / count : 0,
    lastExecutionTime: count > 0 ? record.executionTimes[count - 1] : 0,
    successRate: count > 0 ? record.successes / count : 0,
  };
}

export class MetricsBatchManager {
  private readonly config: MetricsBatchConfig;
  private pendingUpdates = new Map<string, PendingRecord>();
  private totalUpdates = 0;
  private lastFlushTime = Date.now();
  private timer: ReturnType<typeof setInterval> | null = null;

  constructor(config: Partial<MetricsBatchConfig> = {}) {
    this.config = { ...DEFAULT_CONFIG, ...config };
    if (this.config.enableAutoFlush) this.startAutoFlush();
  }

  addExecution(name: string, duration: number, success: boolean): void {
    let record = this.pendingUpdates.get(name);
    if (!record) {
      record = { executionTimes: [], successes: 0, failures: 0, lastExecutedAt: Date.now() };
      this.pendingUpdates.set(name, record);
    }
    record.executionTimes.push(duration);
    record.lastExecutedAt = Date.now();
    if (success) record.successes += 1;
    else record.failures += 1;
    this.totalUpdates += 1;
    if (this.totalUpdates >= this.config.batchThreshold || this.pendingUpdates.size >= this.config.maxPendingUpdates) {
      this.flush();
    }
  }

  flush(callback?: (name: string, metrics: StrategyMetrics) => void): Map<string, StrategyMetrics> {
    const flushed = new Map<string, StrategyMetrics>();
    for (const [name, record] of this.pendingUpdates) {
      const metrics = toMetrics(record);
      flushed.set(name, metrics);
      callback?.(name, metrics);
    }
    this.pendingUpdates = new Map();
    this.totalUpdates = 0;
    this.lastFlushTime = Date.now();
    return flushed;
  }

  getCurrentMetrics(name: string): StrategyMetrics | undefined {
    const record = this.pendingUpdates.get(name);
    return record ? toMetrics(record) : undefined;
  }

  getAllCurrentMetrics(): Map<string, StrategyMetrics> {
    return new Map([...this.pendingUpdates].map(([name, record]) => [name, toMetrics(record)]));
  }

  hasPendingUpdates(name?: string): boolean {
    return name === undefined ? this.pendingUpdates.size > 0 : this.pendingUpdates.has(name);
  }

  getStats() {
    return {
      pendingStrategies: this.pendingUpdates.size,
      totalPendingUpdates: this.totalUpdates,
      lastFlushTime: this.lastFlushTime,
      timeSinceLastFlush: Date.now() - this.lastFlushTime,
      autoFlushEnabled: this.config.enableAutoFlush,
      config: { ...this.config },
    };
  }

  startAutoFlush(): void {
    this.stopAutoFlush();
    this.timer = setInterval(() => {
      if (this.hasPendingUpdates()) this.flush();
    }, this.config.autoFlushInterval);
    // Under Node (tests, benchmarks) the timer must not keep the process alive.
    (this.timer as { unref?: () => void }).unref?.();
  }

  stopAutoFlush(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }

  isAutoFlushRunning(): boolean {
    return this.timer !== null;
  }

  reset(): void {
    this.pendingUpdates = new Map();
    this.totalUpdates = 0;
    this.lastFlushTime = Date.now();
  }

  destroy(): void {
    this.stopAutoFlush();
    this.reset();
  }
}

/** The page-wide batcher: flushes at the fifth sample, every 3000 ms while anything is pending, and after each parse. */
export const metricsBatchManager = new MetricsBatchManager({
  batchThreshold: 5, autoFlushInterval: 3000, enableAutoFlush: true, maxPendingUpdates: 500,
});
