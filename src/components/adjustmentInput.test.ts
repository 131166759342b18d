import { describe, expect, it } from 'vitest';
import { readAdjustment } from './adjustmentInput';

describe('readAdjustment', () => {
  it.each([
    ['0.01', { kind: 'accepted', value: 0.01 }],
    ['250', { kind: 'accepted', value: 250 }],
    ['1000000', { kind: 'accepted', value: 1_000_000 }],
    // Nothing to confirm: the button stays disabled and Enter does nothing.
    ['', { kind: 'none' }],
    ['-', { kind: 'none' }],
    ['0', { kind: 'none' }],
    ['-5', { kind: 'none' }],
    // Refused with a message, never read as another amount.
    ['1e20', { kind: 'refused', message: '调整金额必须是数字' }],
    ['1e308', { kind: 'refused', message: '调整金额必须是数字' }],
    ['10.5.5', { kind: 'refused', message: '调整金额必须是数字' }],
    ['1 0', { kind: 'refused', message: '调整金额必须是数字' }],
    ['1000000.01', { kind: 'refused', message: '调整金额不能超过100万' }],
    ['100000000000000000000', { kind: 'refused', message: '调整金额不能超过100万' }],
  ])('%j → %j', (typed, reading) => {
    expect(readAdjustment(typed)).toEqual(reading);
  });
});
