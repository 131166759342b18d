import { describe, expect, it, vi } from 'vitest';
import type { ParsedBet } from '../types';
import { ParseContext } from './ParseContext';

const bet = (id: string, number: number, amount: number): ParsedBet =>
  ({ id, number, amount, odds: 48, type: 'each', timestamp: 0 });

describe('ParseContext', () => {
  it('has nothing left for an empty text, also in strict mode', () => {
    const context = new ParseContext('  \n ', { strictMode: true });
    expect(context.originalInput).toBe('');
    expect(context.hasRemainingInput()).toBe(false);
    expect(context.getProgress()).toBe(1);
    expect(context.validateResults()).toEqual([]);
  });

  it('uses merging defaults without a configuration', () => {
    expect(new ParseContext('x').config).toEqual({ odds: 48, strictMode: false, debugMode: false, maxDepth: 10, aggregateBets: true });
  });

  it('marks a remaining text that did not change as processed', () => {
    const context = new ParseContext(' abc ');
    context.updateRemainingInput('  abc\n');
    expect(context.hasRemainingInput()).toBe(false);
    expect(context.isInputProcessed('abc ')).toBe(true);
  });

  it('checks ids, numbers and amounts, then left-over text and the empty result in strict mode', () => {
    const context = new ParseContext('x 1', { strictMode: true });
    context.parsedBets.push(bet('a', 50, 0), bet('a', 5, 1));
    expect(context.validateResults()).toEqual([
      { field: 'id', message: '发现重复的投注ID: a' },
      { field: 'number', message: '号码超出有效范围(1-49): 50' },
      { field: 'amount', message: '金额必须大于0: 0' },
      { field: 'input', message: '存在未处理的输入: "x 1"' },
    ]);
    const empty = new ParseContext('x', { strictMode: true });
    expect(empty.validateResults().map((e) => e.field)).toEqual(['input', 'result']);
  });

  it('names every repeat of an id among many, in order, and counts numbers once', () => {
    const context = new ParseContext('x');
    for (let i = 0; i < 5000; i++) context.parsedBets.push(bet(`bet_1_${i}`, (i % 60) + 1, 1));
    // Ids that differ only away from their end, a repeat far from its first, a third copy, no id.
    context.parsedBets.push(bet('a_x_end', 1, 1), bet('b_x_end', 1, 1), bet('bet_1_7', 1, 1), bet('', 1, 1), bet('', 1, 1), bet('bet_1_7', 1, 1));
    expect(context.validateResults().filter((e) => e.field === 'id')).toEqual([
      { field: 'id', message: '发现重复的投注ID: bet_1_7' },
      { field: 'id', message: '发现重复的投注ID: bet_1_7' },
    ]);
    expect(context.getStatistics().uniqueNumbers).toBe(60);
  });

  it('measures progress in UTF-16 code units', () => {
    const context = new ParseContext('🐲12');
    context.updateRemainingInput('12');
    expect(context.getProgress()).toBe(0.5);
  });

  it('hands out copies of its lists', () => {
    const context = new ParseContext('x');
    context.getAllErrors().push({ field: 'f', message: 'm' });
    context.getAllResults().push(bet('a', 1, 1));
    expect(context.errors).toEqual([]);
    expect(context.parsedBets).toEqual([]);
  });

  it('absorbs a result and logs it only in debug mode', () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    const context = new ParseContext('1,2各5 x', { debugMode: true });
    context.addResults({ bets: [bet('a', 1, 5)], errors: [], remainingInput: ' x ', isComplete: true }, 'each');
    expect(context.remainingInput).toBe('x');
    expect(context.getStrategyHistory()).toEqual(['each']);
    expect(log).toHaveBeenCalledWith('[ParseContext] 策略 each 处理完成:', { 解析出投注数量: 1, 错误数量: 0, 剩余输入长度: 3, 是否完全匹配: true });
    expect(context.getStatistics()).toMatchObject({ totalBets: 1, uniqueNumbers: 1, totalAmount: 5, averageAmount: 5, strategiesUsed: 1 });
    log.mockRestore();
  });

  it('makes sub-contexts with the same configuration and time and merges them back', () => {
    const context = new ParseContext('a', { odds: 40 });
    const sub = context.createSubContext('b');
    expect(sub.config).toEqual(context.config);
    expect(sub.timestamp).toBe(context.timestamp);
    sub.parsedBets.push(bet('s', 1, 1));
    sub.strategyHistory.push('each');
    context.mergeSubContext(sub);
    expect(context.parsedBets).toHaveLength(1);
    expect(context.strategyHistory).toEqual(['each']);
  });
});
