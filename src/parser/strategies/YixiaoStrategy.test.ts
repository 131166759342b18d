import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { YixiaoStrategy } from './YixiaoStrategy';

const yixiao = new YixiaoStrategy();
const PIG_SNAKE_RABBIT = '7,19,31,43×5 1,13,25,37,49×4 3,15,27,39×5';

describe('yixiao', () => {
  it.each([
    ['猪蛇兔20一肖', PIG_SNAKE_RABBIT, [], ''],
    ['猪、蛇、兔 20元一肖', PIG_SNAKE_RABBIT, [], ''],
    ['张三 猪蛇兔20一肖', PIG_SNAKE_RABBIT, [], ''],
    ['猪蛇兔20一肖\n龙虎马30一肖', `${PIG_SNAKE_RABBIT} 2,14,26,38,4,16,28,40,12,24,36,48×7.5`, [], ''],
    ['abc20一肖', '', ['未找到有效的生肖: abc'], 'abc20一肖'],
    ['猪猪20一肖', '7,19,31,43,7,19,31,43×5', [], ''],
    ['蛇7一肖', '1,13,25,37,49×1.4', [], ''],
    ['龙0.3一肖', '2,14,26,38×0.08', [], ''],
    ['龙0.5一肖', '2,14,26,38×0.13', [], ''],
    ['猪20米一肖', '7,19,31,43×5', [], ''],
    ['生肖龙各50 猪20一肖', '7,19,31,43×5', [], '生肖龙各50'],
    ['猪0一肖', '', ['无效的金额: 0'], '猪0一肖'],
    // A magnitude after an earlier amount, and its unit, stay with that amount.
    ['43/1千元 猪20一肖', '7,19,31,43×5', [], '43/1千元'],
    // The prefix stops at a line break: a name on the line before is not a bet.
    ['谢谢龙哥\n猪20一肖', '7,19,31,43×5', [], '谢谢龙哥'],
    ['龙\n20一肖', '', [], '龙\n20一肖'],
    // The unit after an earlier amount stays with that bet.
    ['10.1500米 猪20一肖', '7,19,31,43×5', [], '10.1500米'],
    ['包马200元猪20一肖', '7,19,31,43×5', [], '包马200元'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(yixiao, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
  });

  it('answers the same whatever was asked before', () => {
    const answers = ['猪20一肖', 'abc', '猪20一肖', '龙30一肖 x', '猪20一肖'].map((text) => canHandle(yixiao, text));
    expect(answers).toEqual([true, false, true, true, true]);
  });

  it('takes a long prefix without trouble', { timeout: 20_000 }, () => {
    expect(runStrategy(yixiao, `${'谢'.repeat(20_000)}猪20一肖`).stakes).toBe('7,19,31,43×5');
  });
});
