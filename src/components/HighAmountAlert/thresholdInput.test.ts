import { describe, expect, it } from 'vitest';
import { readThreshold } from './thresholdInput';

describe('readThreshold', () => {
  it.each([
    ['1500', { kind: 'accepted', value: 1500 }],
    [' 02000 ', { kind: 'accepted', value: 2000 }],
    ['1', { kind: 'accepted', value: 1 }],
    ['1000000', { kind: 'accepted', value: 1_000_000 }],
    ['', { kind: 'refused', message: '请输入有效的金额' }],
    ['0', { kind: 'refused', message: '请输入有效的金额' }],
    ['-5', { kind: 'refused', message: '请输入有效的金额' }],
    ['abc', { kind: 'refused', message: '请输入有效的金额' }],
    // A whole decimal sets its integer part.
    ['1500.7', { kind: 'accepted', value: 1500 }],
    ['2000.9', { kind: 'accepted', value: 2000 }],
    ['1000000.9', { kind: 'accepted', value: 1_000_000 }],
    ['0.9', { kind: 'refused', message: '请输入有效的金额' }],
    // Read whole: 2e3 is not 2, 15 00 is not 15 or 1500.
    ['2e3', { kind: 'refused', message: '请输入有效的金额' }],
    ['15 00', { kind: 'refused', message: '请输入有效的金额' }],
    ['1500.7.1', { kind: 'refused', message: '请输入有效的金额' }],
    ['1000001', { kind: 'refused', message: '阈值不能超过100万' }],
    ['100000000000000000000', { kind: 'refused', message: '阈值不能超过100万' }],
  ])('%j → %j', (typed, reading) => {
    expect(readThreshold(typed)).toEqual(reading);
  });
});
