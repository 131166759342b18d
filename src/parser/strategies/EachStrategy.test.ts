import { describe, expect, it } from 'vitest';
import { canHandle, runStrategy } from '../testing/stakes';
import { EachStrategy } from './EachStrategy';

const each = new EachStrategy();

describe('each', () => {
  it.each([
    ['1,2,3各100', '1,2,3×100', [], ''],
    ['05.06.19.20.27.28.35.36.49各30米', '5,6,19,20,27,28,35,36,49×30', [], ''],
    ['1.1各10', '1,1×10', [], ''],
    ['01-02/03，04各 数 5 米', '1,2,3,4×5', [], ''],
    ['abc 01.02各100', '1,2×100', [], 'abc'],
    ['01.02各100米\n03.04各50', '1,2×100 3,4×50', [], ''],
    ['01.02各100\n03.04各50', '1,2×100 3,4×50', [], ''],
    ['1.2各100 3.4各50', '1,2×100 3,4×50', [], ''],
    ['05/200\n01.02各100', '1,2×100', [], '05/200'],
    ['05/200 01.02各100', '1,2×100', [], '05/200'],
    // A cut from inside the text leaves a line break: the neighbours are never joined.
    ['43/200 01.02各100 5/10', '1,2×100', [], '43/200\n5/10'],
    ['43/200 01.02各100\n5/10', '1,2×100', [], '43/200\n5/10'],
    ['1.2各号 20', '1,2×20', [], ''],
    ['0.50各20', '', ['无效的号码: 0 (有效范围: 1-49)', '无效的号码: 50 (有效范围: 1-49)'], '0.50各20'],
    ['01.02各0', '', ['无效的金额: 0'], '01.02各0'],
    ['01.02各0.00', '', ['无效的金额: 0.00'], '01.02各0.00'],
    ['..各100', '', ['未能从 ".." 中提取到有效号码'], '..各100'],
    // The list begins after the amount of a bet before it, and a magnitude stops the bet.
    ['01.02各1千 03.04各20', '3,4×20', [], '01.02各1千'],
    ['01.02各 1.5万', '', [], '01.02各 1.5万'],
    ['60.2各5', '2×5', ['无效的号码: 60 (有效范围: 1-49)'], ''],
    // A spaced list before 各数, 各号 or 各 and white space is one list; an amount before it is not part of it.
    ['1 2各数10', '1,2×10', [], ''],
    ['1 2 3 各 100', '1,2,3×100', [], ''],
    ['1.2各100 3各数50', '1,2×100 3×50', [], ''],
    ['5/100 3 4各数50', '3,4×50', [], '5/100'],
    ['5/10.5 3 4各号20', '3,4×20', [], '5/10.5'],
    ['龙100 3 4各数5', '3,4×5', [], '龙100'],
    ['马各 100 3 4各数5', '3,4×5', [], '马各 100'],
    // Also after a separator; the amount of a bet before it still never becomes a number.
    ['1,2 3各数5', '2,3×5', [], '1,'],
    ['老陈，9 44 29各数100', '9,44,29×100', [], '老陈，'],
    ['05/200，9 44各数100', '9,44×100', [], '05/200，'],
  ])('%j gives %s', (text, stakes, errors, remaining) => {
    const result = runStrategy(each, text);
    expect(result.stakes).toBe(stakes);
    expect(result.errors).toEqual(errors);
    expect(result.remaining).toBe(remaining);
    expect(result.isComplete).toBe(stakes !== '');
  });

  it.each([
    ['14、15、38各2米', false],
    ['1 2 3各100', false],
    ['1 2各10\n3.4各50', false],
    ['1.2各100 3.4各50', true],
    ['01.02各100\n03.04各50', true],
    ['01.02各100米\n03.04各50', true],
    ['05/200\n01.02各100', true],
    // A macau list, with the amount directly after 各: "each" would read only its last number.
    ['1 2 各100', false],
    ['1 2各数10 3 4各20', false],
    // Macau does not read these lists; "each" reads them whole.
    ['1 2 3 各 100', true],
    ['1 2 3各数100', true],
    ['1 2 3各号100', true],
    ['03\t04各50', true],
    ['1 \t2各50', false],
    ['43/200', false],
  ])('canHandle(%j) is %s', (text, expected) => {
    expect(canHandle(each, text)).toBe(expected);
  });

  it('makes complete bets with the sign of each number and the parse time', () => {
    const { bets } = runStrategy(each, '1,2,3各100', { odds: 47 });
    expect(bets.map((b) => b.zodiac)).toEqual(['蛇', '龙', '兔']);
    expect(bets.every((b) => b.odds === 47 && b.type === 'each' && /^bet_\d+_[0-9a-z]{9}$/.test(b.id))).toBe(true);
    expect(new Set(bets.map((b) => b.timestamp)).size).toBe(1);
  });
});
