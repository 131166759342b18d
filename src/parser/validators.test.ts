import { describe, expect, it } from 'vitest';
import { BetValidator, formatErrorMessage, validateDrawnNumber, validateOdds } from './validators';
import { generateAdjustmentId, generateBetId } from './ids';

const messages = (list: { message: string }[]) => list.map((e) => e.message);

describe('single-value validators', () => {
  it.each([
    [1000, []], [1000.5, ['赔率不能超过1000']], [0, ['赔率必须大于0']], [-3, ['赔率必须大于0']],
    [NaN, ['赔率必须是数字']], [48, []],
  ])('validateOdds(%s)', (value, expected) => {
    expect(messages(validateOdds(value))).toEqual(expected);
    expect(validateOdds(value).every((e) => e.field === 'odds')).toBe(true);
  });

  it.each([
    [0, []], [1_000_000, []], [-0.01, ['投注金额不能为负数']], [1_000_000.01, ['单次投注金额不能超过100万']],
    [NaN, ['投注金额必须是数字']],
  ])('validateAmount(%s)', (value, expected) => {
    expect(messages(BetValidator.validateAmount(value))).toEqual(expected);
  });

  it.each([
    [0, ['号码超出范围(1-49)']], [50, ['号码超出范围(1-49)']], [7.5, ['开奖号码必须是整数']],
    [NaN, ['开奖号码必须是数字']], [49, []], [1, []],
  ])('validateDrawnNumber(%s)', (value, expected) => {
    expect(messages(validateDrawnNumber(value))).toEqual(expected);
  });

  it.each([
    [0, ['号码超出范围(1-49)']], [7.5, ['投注号码必须是整数']], [NaN, ['投注号码必须是数字']],
    [Infinity, ['投注号码必须是整数']], [25, []],
  ])('validateBetNumber(%s)', (value, expected) => {
    expect(BetValidator.validateBetNumber(value)).toEqual(expected.map((message) => ({ field: 'betNumber', message })));
  });
});

describe('validateNumberRange', () => {
  const options = { min: 1, max: 10, fieldName: '份数', allowDecimals: false };
  it('answers the integer error and then the range error', () => {
    expect(BetValidator.validateNumberRange(0.5, options)).toEqual([
      { field: '份数', message: '份数必须是整数' },
      { field: '份数', message: '份数必须在1-10之间' },
    ]);
  });
  it('answers only the not-a-number error for NaN', () => {
    expect(messages(BetValidator.validateNumberRange(NaN, options))).toEqual(['份数必须是数字']);
  });
  it('allows decimals by default and includes both bounds', () => {
    expect(BetValidator.validateNumberRange(0.5, { min: 0.5, max: 12.5, fieldName: 'x' })).toEqual([]);
    expect(messages(BetValidator.validateNumberRange(13, { min: 0.5, max: 12.5, fieldName: 'x' }))).toEqual(['x必须在0.5-12.5之间']);
  });
});

describe('text validators', () => {
  it.each([[undefined], [''], ['  \n\u3000']])('validateRequired(%j) fails', (text) => {
    expect(BetValidator.validateRequired(text, '名称')).toEqual([{ field: '名称', message: '名称不能为空' }]);
  });
  it('counts length in UTF-16 code units', () => {
    expect(BetValidator.validateStringLength('🐲', 'x', 0, 1)).toEqual([{ field: 'x', message: 'x长度不能超过1个字符' }]);
    expect(messages(BetValidator.validateStringLength('ab', 'x', 3))).toEqual(['x长度不能少于3个字符']);
    expect(BetValidator.validateStringLength('abc', 'x', 3, 3)).toEqual([]);
  });
});

describe('extractNumbers', () => {
  it.each([
    ['01..05,07,03', [1, 2, 3, 4, 5, 7]], ['5..3', [5, 3]], ['0..60', Array.from({ length: 49 }, (_, i) => i + 1)],
    ['50 60', []], ['1...3 2', [1, 2, 3]], ['1..999999999999', Array.from({ length: 49 }, (_, i) => i + 1)],
    ['08.08.9', [8, 9]], ['', []],
  ])('extractNumbers(%j)', (text, expected) => {
    expect(BetValidator.extractNumbers(text)).toEqual(expected);
  });
});

describe('validateBetFormat', () => {
  it.each([
    ['', []], ['  ', []], ['01.02各100', []], ['澳门特：01.02各100，总共200', []],
    ['01.02各0', ['金额必须大于0: 0']], ['60.70各10', ['无法解析号码: "60.70"']],
    ['50各0', ['金额必须大于0: 0', '无法解析号码: "50"']],
    ['包马200, 龙, 43/200', ['不支持的格式: "龙". 请使用正确格式']], ['--, #', []],
    ['1.2各10 3.4各数 20', []],
  ])('validateBetFormat(%j)', (text, expected) => {
    expect(messages(BetValidator.validateBetFormat(text))).toEqual(expected);
  });
  it('reads ranges in a long run of digits and full stops', { timeout: 20_000 }, () => {
    expect(BetValidator.extractNumbers(`${'1'.repeat(5000)}${'.'.repeat(5000)}x 3..4`)).toEqual([3, 4]);
  });
  it('is not slowed by a long run of digits and separators without 各', { timeout: 20_000 }, () => {
    expect(BetValidator.validateBetFormat('1.2 '.repeat(10_000))).toEqual([]);
  });
});

describe('number parsing and error lists', () => {
  it.each([[' 12.5abc', 12.5], ['-3e2x', -300], ['abc', 7], ['.5', 0.5], ['5.', 5]])('safeParseNumber(%j)', (text, n) => {
    expect(BetValidator.safeParseNumber(text, 7)).toBe(n);
  });
  it.each([[' 42.9', 42], ['-7', -7], ['x1', 0]])('safeParseInt(%j)', (text, n) => {
    expect(BetValidator.safeParseInt(text)).toBe(n);
  });
  it('formats zero, one and several problems', () => {
    const a = { field: 'x', message: 'A' };
    const b = { field: 'y', message: 'B' };
    expect(formatErrorMessage([])).toBe('');
    expect(formatErrorMessage([a])).toBe('A');
    expect(formatErrorMessage([a, b])).toBe('1. A\n2. B');
    expect(BetValidator.getFieldErrors([a, b, a], 'x')).toEqual([a, a]);
    expect(BetValidator.mergeValidationErrors([a], [], [b])).toEqual([a, b]);
    expect(BetValidator.validateFields([() => [b], () => [a]])).toEqual([b, a]);
    expect(BetValidator.hasErrors([])).toBe(false);
  });
});

describe('record identifiers', () => {
  it('makes bet and adjustment ids of the agreed shape', () => {
    expect(generateBetId(1700000000000)).toMatch(/^bet_1700000000000_[0-9a-z]{9}$/);
    expect(generateAdjustmentId(7, 1700000000000)).toMatch(/^adjustment-7-1700000000000-[0-9a-z]{9}$/);
    expect(generateBetId()).not.toBe(generateBetId());
  });
});
