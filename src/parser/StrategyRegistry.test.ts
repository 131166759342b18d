import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MetricsBatchManager } from './MetricsBatchManager';
import { ParseContext } from './ParseContext';
import { StrategyRegistry } from './StrategyRegistry';
import { BaseStrategy } from './strategies/BaseStrategy';
import { DEFAULT_STRATEGY_FACTORIES } from './strategies/defaultStrategies';
import type { StrategyResult } from './types';

class FakeStrategy extends BaseStrategy {
  readonly description = 'fake';
  constructor(readonly name: string, readonly priority: number, private readonly accepts: (text: string) => boolean = () => true) {
    super();
  }
  canHandle(text: string): boolean { return this.accepts(text); }
  protected parseInternal(text: string): StrategyResult { return this.createResult([], text); }
  getPatterns(): RegExp[] { return [/x/]; }
}

let log: ReturnType<typeof vi.spyOn>;
let batcher: MetricsBatchManager;
let registry: StrategyRegistry;
beforeEach(() => {
  log = vi.spyOn(console, 'log').mockImplementation(() => {});
  batcher = new MetricsBatchManager({ batchThreshold: 5, enableAutoFlush: false, maxPendingUpdates: 500 });
  registry = new StrategyRegistry(batcher);
});
afterEach(() => vi.restoreAllMocks());

const names = (list: BaseStrategy[]) => list.map((s) => s.name);

describe('registration', () => {
  it('orders by priority, equal priorities in registration order', () => {
    registry.register(new FakeStrategy('A', 50));
    registry.register(new FakeStrategy('B', 50));
    registry.register(new FakeStrategy('C', 60));
    expect(names(registry.getAllStrategies())).toEqual(['C', 'A', 'B']);
    expect(log).toHaveBeenCalledWith('[StrategyRegistry] 注册策略: C (优先级: 60)');
  });

  it('gives the default strategies their documented order', () => {
    for (const make of DEFAULT_STRATEGY_FACTORIES) registry.register(make());
    expect(names(registry.getAllStrategies())).toEqual([
      'yixiao', 'package-zodiac-each', 'package-zodiac', 'zodiac', 'slash', 'dot', 'hongkong', 'macau', 'each',
    ]);
    expect(registry.getAllStrategies().every((s) => s.validate().length === 0 && s.version === '1.0.0')).toBe(true);
  });

  it('refuses a taken name and keeps the first', () => {
    const first = new FakeStrategy('each', 30);
    registry.register(first);
    expect(() => registry.register(new FakeStrategy('each', 99))).toThrow('策略 "each" 已经注册');
    expect(registry.getAllStrategies()).toEqual([first]);
  });

  it('unregisters with its conflicts', () => {
    registry.register(new FakeStrategy('A', 1));
    registry.register(new FakeStrategy('B', 2));
    expect(registry.getConflictReport()).toHaveLength(1);
    expect(registry.unregister('A')).toBe(true);
    expect(registry.unregister('A')).toBe(false);
    expect(log).toHaveBeenCalledWith('[StrategyRegistry] 注销策略: A');
    expect(registry.getConflictReport()).toEqual([]);
    expect(registry.getStatus().priorityOrder).toEqual(['B']);
  });
});

describe('applicability', () => {
  it('falls back to every non-candidate that accepts, in priority order', () => {
    registry.register(new FakeStrategy('x', 10));
    registry.register(new FakeStrategy('each', 30, () => false));
    registry.register(new FakeStrategy('y', 90));
    const context = new ParseContext('1,2各100');
    expect(names(registry.getApplicableStrategies(context))).toEqual(['y', 'x']);
  });

  it('keeps candidates that accept and never asks the others then', () => {
    const other = new FakeStrategy('x', 500);
    registry.register(other);
    registry.register(new FakeStrategy('slash', 70));
    const spy = vi.spyOn(other, 'canHandle');
    expect(names(registry.getApplicableStrategies(new ParseContext('43/200')))).toEqual(['slash']);
    expect(spy).not.toHaveBeenCalled();
  });

  it('passes over a strategy whose check fails, with a warning', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    registry.register(new FakeStrategy('slash', 70, () => { throw new Error('bad'); }));
    expect(registry.getApplicableStrategies(new ParseContext('43/200'))).toEqual([]);
    expect(warn).toHaveBeenCalledWith('策略 "slash" 检查时出错:', expect.any(Error));
  });
});

describe('execution and metrics', () => {
  it('answers batch figures, and at the flushing fifth sample the registry counters', async () => {
    registry.register(new FakeStrategy('A', 1));
    const context = new ParseContext('text');
    for (let i = 1; i <= 4; i++) {
      const run = await registry.executeStrategy('A', context);
      expect(run.success).toBe(true);
      expect(run.metrics.executionCount).toBe(i);
    }
    const fifth = await registry.executeStrategy('A', context);
    expect(batcher.hasPendingUpdates()).toBe(false);
    expect(fifth.metrics).toMatchObject({ executionCount: 5, successCount: 5, failureCount: 0, successRate: 1 });
    expect(fifth.metrics.lastExecutionTime).toBeGreaterThanOrEqual(0);
    expect(registry.getStrategyMetrics('A')).toMatchObject({ executionCount: 5, lastExecutionTime: 0 });
    registry.resetMetrics();
    expect(registry.getStrategyMetrics('A')).toMatchObject({ executionCount: 0, averageExecutionTime: 0, successRate: 0 });
  });

  it('refuses an unregistered name', async () => {
    await expect(registry.executeStrategy('nope', new ParseContext('x'))).rejects.toThrow('策略 "nope" 未注册');
  });

  it('turns a failing parse into one strategy error with the text unchanged', () => {
    class Boom extends FakeStrategy {
      protected override parseInternal(): StrategyResult { throw new Error('boom'); }
    }
    const boom = new Boom('boomy', 1);
    const result = boom.parse('abc', new ParseContext('abc'));
    expect(result).toEqual({ bets: [], errors: [{ field: 'strategy', message: '策略 boomy 解析失败: boom' }], remainingInput: 'abc', isComplete: false });
    expect(boom.getMetrics()).toMatchObject({ executionCount: 1, failureCount: 1, successRate: 0 });
  });
});

describe('conflicts', () => {
  it('records overlaps on the fixed inputs and equal priorities', () => {
    const a = new FakeStrategy('b-one', 5, (text) => text.includes('/'));
    registry.register(a);
    const reports = registry.detectConflicts(new FakeStrategy('a-two', 5));
    expect(reports.map((r) => [r.conflicts[0].type, r.conflicts[0].testCase])).toEqual([
      ['regex_overlap', '05/200'], ['priority_conflict', 'priority_check'],
    ]);
    expect(reports[0].conflicts[0].description).toBe('两个策略都可以处理输入: "05/200"');
    expect(reports[1].conflicts[0].description).toBe('两个策略具有相同的优先级: 5');
  });

  it('lists each overlapping pair once, the name that sorts first as strategy1', () => {
    registry.register(new FakeStrategy('zeta', 1));
    registry.register(new FakeStrategy('alpha', 2));
    const [only, ...rest] = registry.getConflictReport();
    expect(rest).toEqual([]);
    expect(only.conflicts[0]).toMatchObject({ strategy1: 'alpha', strategy2: 'zeta', description: '策略 "alpha" 和 "zeta" 存在模式重叠' });
  });
});
