import { describe, expect, it } from 'vitest';
import { integerPartOrNaN, numberOrNaN, readNumberText, stepNumberText, type StepRule } from './numberText';

describe('readNumberText', () => {
  it.each([
    ['', { kind: 'blank' }],
    ['   ', { kind: 'blank' }],
    ['-', { kind: 'started' }],
    ['.', { kind: 'started' }],
    ['-.', { kind: 'started' }],
    ['45', { kind: 'number', value: 45 }],
    [' 30 ', { kind: 'number', value: 30 }],
    ['4.', { kind: 'number', value: 4 }],
    ['.5', { kind: 'number', value: 0.5 }],
    ['-5', { kind: 'number', value: -5 }],
    ['007', { kind: 'number', value: 7 }],
    ['2000.9', { kind: 'number', value: 2000.9 }],
    ['100000000000000000000', { kind: 'number', value: 1e20 }],
    // Never reshaped into another value.
    ['48.5.5', { kind: 'unreadable' }],
    ['4 5', { kind: 'unreadable' }],
    ['2e3', { kind: 'unreadable' }],
    ['1e1', { kind: 'unreadable' }],
    ['1,000', { kind: 'unreadable' }],
    ['+5', { kind: 'unreadable' }],
    ['--5', { kind: 'unreadable' }],
    ['0x10', { kind: 'unreadable' }],
    ['Infinity', { kind: 'unreadable' }],
    ['45元', { kind: 'unreadable' }],
    ['４５', { kind: 'unreadable' }],
  ])('%j reads as %j', (text, reading) => {
    expect(readNumberText(text)).toEqual(reading);
  });

  it.each([
    ['12.5', 12.5],
    ['', Number.NaN],
    ['-', Number.NaN],
    ['1e1', Number.NaN],
  ])('numberOrNaN(%j) is %s', (text, value) => {
    expect(numberOrNaN(text)).toBe(value);
  });

  it.each([
    ['7.9', 7],
    ['2000.9', 2000],
    ['49', 49],
    ['-5.5', -5],
    ['0.5', 0],
    ['.9', 0],
    ['1e1', Number.NaN],
    ['48.5.5', Number.NaN],
    ['', Number.NaN],
  ])('integerPartOrNaN(%j) is %s', (text, value) => {
    expect(integerPartOrNaN(text)).toBe(value);
  });
});

describe('stepNumberText', () => {
  const odds: StepRule = { step: 0.1, min: 1, max: 1000 };
  const cents: StepRule = { step: 0.01, min: 0, max: 1_000_000 };
  const drawn: StepRule = { step: 1, min: 1, max: 49 };

  it.each([
    // rule, text, direction, stepped text
    [odds, '45', 1, '45.1'],
    [odds, '45', -1, '44.9'],
    [odds, '45.05', 1, '45.1'],
    [odds, '45.05', -1, '45'],
    [odds, '0.5', 1, '1'],
    [odds, '999.95', 1, '1000'],
    [odds, '1000', 1, null],
    [odds, '1', -1, null],
    [cents, '10', 1, '10.01'],
    [cents, '0.07', 1, '0.08'],
    [cents, '0.29', -1, '0.28'],
    [cents, '0', -1, null],
    [drawn, '25', 1, '26'],
    [drawn, '49', 1, null],
    [drawn, '60', -1, '49'],
    [drawn, '7.5', 1, '8'],
    // Text that reads as no number stays as it is.
    [drawn, '', 1, null],
    [drawn, '1e1', 1, null],
    [odds, '48.5.5', -1, null],
  ] as const)('%j: %j stepped %i gives %j', (rule, text, direction, stepped) => {
    expect(stepNumberText(text, rule, direction)).toBe(stepped);
  });
});
