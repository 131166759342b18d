import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations, and the selector a summary of every parse.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import type { ParseContext } from './ParseContext';
import { BaseStrategy } from './strategies/BaseStrategy';
import { aggregateBets, PARSER_DEFAULT_CONFIG } from './NewBetParser';
import { PATHOLOGICAL_INPUTS, realisticPaste } from './testing/fixtures';
import { isolatedParser, messages, stakes } from './testing/stakes';
import type { StrategyResult } from './types';
import type { ParsedBet } from '../types';
import { parserText as t } from '../strings/parser';

const parse = async (text: string, config = {}) => {
  const result = await isolatedParser().parseBets(text, config);
  return { ...result, stakes: stakes(result.bets), messages: messages(result.errors) };
};

const LONG = '2,14,26,38';
const PIG = '7,19,31,43';

describe('parse loop examples', () => {
  it.each([[''], ['   \n\t ']])('%j gives nothing and makes no pass, also in strict mode', async (text) => {
    for (const strictMode of [false, true]) {
      const result = await parse(text, { strictMode, debugMode: true });
      expect(result.bets).toEqual([]);
      expect(result.errors).toEqual([]);
      expect(result.debugReport?.strategyHistory).toEqual([]);
    }
  });

  it('reads zodiac first, then each, and drops the bare 生肖', async () => {
    const text = '01.02.03各100\n生肖龙各50';
    const result = await parse(text, { debugMode: true });
    expect(result.stakes).toBe(`${LONG}×12.5 1,2,3×100`);
    expect(result.errors).toEqual([]);
    expect(result.debugReport?.strategyHistory).toEqual(['zodiac', 'each']);
    expect(result.statistics).toMatchObject({ totalBets: 7, uniqueNumbers: 6, totalAmount: 350, strategiesUsed: 2, progress: 1 - 2 / text.length });
    const strict = await parse(text, { strictMode: true });
    expect(strict.errors).toEqual([{ field: 'input', message: '存在未处理的输入: "生肖"' }]);
  });

  it.each([
    ['10.1500米', '10×1500', 'dot'],
    ['1.1各10', '1,1×10', 'each'],
    ['43/200', '43×200', 'slash'],
    ['猪20一肖', `${PIG}×5`, 'yixiao'],
  ])('%j gives %s through %s', async (text, expected, type) => {
    const result = await parse(text);
    expect(result.stakes).toBe(expected);
    expect(result.errors).toEqual([]);
    expect(new Set(result.bets.map((b) => b.type))).toEqual(new Set([type]));
  });

  it('stops at the pass limit and says so, even when the rest is a bet', async () => {
    const result = await parse('43/200 01.02各100', { maxDepth: 1 });
    expect(result.stakes).toBe('');
    expect(result.errors).toEqual([
      { field: 'depth', message: '达到最大解析深度 1，可能存在无限循环' },
      { field: 'input', message: t.unreadLeftOver('43/200', '43/200 01.02各100') },
    ]);
  });

  it('counts the pass limit per line', async () => {
    // A line the limit cut short books nothing; one it read whole books its bet.
    const result = await parse('43/200 01.02各100\n5/10\n谢谢', { maxDepth: 1 });
    expect(result.stakes).toBe('5×10');
    expect(result.errors).toEqual([
      { field: 'depth', message: '达到最大解析深度 1，可能存在无限循环' },
      { field: 'depth', message: '达到最大解析深度 1，可能存在无限循环' },
      { field: 'input', message: t.unreadLeftOver('43/200', '43/200 01.02各100') },
    ]);
  });

  it('merges bets per number when asked, counting them as parsed', async () => {
    const result = await parse('07各20\n7/10', { aggregateBets: true });
    expect(result.bets).toHaveLength(1);
    expect(result.bets[0]).toMatchObject({ number: 7, amount: 30, type: 'each+slash' });
    expect(result.statistics.totalBets).toBe(2);
  });

  it('reports an empty result in strict mode only', async () => {
    expect((await parse('谢谢', { strictMode: true })).errors).toEqual([
      { field: 'input', message: '存在未处理的输入: "谢谢"' },
      { field: 'result', message: '未能解析出任何有效的投注数据' },
    ]);
    expect((await parse('谢谢')).errors).toEqual([]);
  });

  it('gives new identifiers on every parse and copies the configured odds', async () => {
    const parser = isolatedParser({ odds: 45 });
    const first = await parser.parseBets('1,2各10');
    const second = await parser.parseBets('1,2各10');
    expect(first.bets.map((b) => b.id)).not.toEqual(second.bets.map((b) => b.id));
    expect(first.bets.every((b) => b.odds === 45)).toBe(true);
  });

  it('answers whether any format applies', () => {
    const parser = isolatedParser();
    expect(parser.validateInput('谢谢')).toEqual({ isValid: false, supportedFormats: [] });
    expect(parser.validateInput('10.1500米')).toEqual({ isValid: true, supportedFormats: ['解析点号格式投注（数字.金额米）'] });
    // Each line is asked on its own: the greeting's 各 does not stop slash on the next line.
    expect(parser.validateInput('各位老板好\n43/200')).toEqual({ isValid: true, supportedFormats: ['解析斜杠格式投注（数字/金额）'] });
  });

  it('adds a debug report and logs the passes only in debug mode', async () => {
    const log = vi.mocked(console.log);
    log.mockClear();
    const result = await parse('谢谢', { debugMode: true });
    expect(result.debugReport).toMatchObject({ originalInput: '谢谢', remainingInput: '谢谢', validationErrors: [] });
    expect(log.mock.calls.some((call) => call[0] === '[NewBetParser] 没有策略可以处理剩余输入: "谢谢"')).toBe(true);
    log.mockClear();
    const quiet = await parse('谢谢');
    expect(quiet.debugReport).toBeUndefined();
    expect(log.mock.calls.some((call) => String(call[0]).startsWith('[NewBetParser]'))).toBe(false);
  });

  it('parses a realistic mixed paste completely', { timeout: 60_000 }, async () => {
    const result = await parse(realisticPaste(140));
    // Its senders are named with a colon, which is harmless beside a bet: every line books.
    expect(result.messages).toEqual([]);
    expect(result.bets.every((b) => b.number >= 1 && b.number <= 49 && b.amount > 0)).toBe(true);
  });
});

describe('mended faults', () => {
  describe('1: a number list never takes in the previous bet', () => {
    it.each([
      ['01.02各100\n03.04各50', ['1,2×100', '3,4×50']],
      ['1.2各100 3.4各50', ['1,2×100', '3,4×50']],
      ['05/200\n01.02各100', ['5×200', '1,2×100']],
      ['43/200\n1、2各10', ['43×200', '1,2×10']],
      ['05/200 01.02各100', ['5×200', '1,2×100']],
      ['43/200 1、2各10', ['43×200', '1,2×10']],
      ['01.02各10\n03、04各20', ['1,2×10', '3,4×20']],
      ['1 2 3各100', ['1,2,3×100']],
      ['1 2各10\n3 4各20', ['1,2×10', '3,4×20']],
      ['1、2各10\n3、4各20', ['1,2×10', '3,4×20']],
      ['5/100 3 4各50', ['5×100', '3,4×50']],
      ['1.2各 100 3 4各50', ['1,2×100', '3,4×50']],
      ['5/10.5 3 4各20', ['5×10.5', '3,4×20']],
      ['1.2各10.5 3各20', ['1,2×10.5', '3×20']],
    ])('%j', async (text, groups) => {
      const result = await parse(text);
      expect(result.errors).toEqual([]);
      const found = result.stakes.split(' ');
      expect([...found].sort()).toEqual([...groups].sort());
    });

    it.each([
      ['43/200 01.02各100 5/10', '1,2×100 43×200 5×10', []],
      ['43/200 01.02各100\n5/10', '5×10 1,2×100 43×200', []],
      ['12 01.02各100\n3/50', '3×50', [t.unreadLeftOver('12', '12 01.02各100')]],
    ])('%j: cutting a bet out never joins the texts on either side', async (text, expected, errors) => {
      const result = await parse(text);
      expect(result.stakes).toBe(expected);
      expect(result.messages).toEqual(errors);
    });

    it.each([
      ['1 2 3 各 100', '1,2,3×100'],
      ['1 2 3各数100', '1,2,3×100'],
      ['01 02 03 各100元\n04 05各 20', '1,2,3×100 4,5×20'],
    ])('%j: a spaced list that macau cannot read is read whole by each, never in part', async (text, expected) => {
      const result = await parse(text);
      expect(result.stakes).toBe(expected);
      expect(result.errors).toEqual([]);
    });

    it('lets each read the text when macau would pass a list over (no space in it)', async () => {
      const result = await parse('03\t04各50\n01.02各100');
      expect(result.stakes).toBe('1,2×100');
      expect(result.messages).toEqual([t.unreadLeftOver('03', '03\t04各50')]);
    });

    it('keeps macau lists for macau', async () => {
      const result = await parse('1 2 3各100');
      expect(result.bets.every((b) => b.type === 'macau')).toBe(true);
    });
  });

  describe('2: a pass that consumes nothing does not end the parse', () => {
    it('tries the next applicable strategy of the pass', async () => {
      // macau is applicable to this text but reads nothing from it; each then reads it.
      const result = await parse('05/200 01.02各100', { debugMode: true });
      expect(result.debugReport?.strategyHistory).toEqual(['each', 'slash']);
    });

    it.each([
      ['10.1500米\n55/10', '10×1500', ['无效的号码: 55 (有效范围: 1-49)', '存在未处理的输入: "55/10"']],
      ['10.1500米\n1 2各0', '10×1500', ['无效的金额: 0', '存在未处理的输入: "1 2各0"']],
      ['10.1500米\n包马0', '10×1500', ['金额必须大于0: 0', '存在未处理的输入: "包马0"']],
    ])('%j: a format no feature names is still read beside a bet that cannot be', async (text, expected, errors) => {
      const result = await parse(text);
      expect(result.stakes).toBe(expected);
      expect(result.messages).toEqual(errors);
    });

    it('ends when no applicable strategy makes progress, keeping the first one\'s answer', async () => {
      const result = await parse('1 2各0', { debugMode: true });
      expect(result.debugReport?.strategyHistory).toEqual(['macau']);
      expect(result.messages).toEqual(['无效的金额: 0', '存在未处理的输入: "1 2各0"']);
    });
  });

  describe('3: left-over text that may hold a bet is reported', () => {
    // A line that read a bet books nothing beside such a rest; one that read none names it as before.
    it.each([
      ['123/50', t.unreadLeftOver('1', '123/50')],
      ['龙马10', t.unreadLeftOver('龙', '龙马10')],
      ['１２/50', '存在未处理的输入: "１２/50"'],
      ['包马200（备注）', t.unreadLeftOver('（备注）', '包马200（备注）')],
      ['43/200 abc', t.unreadLeftOver('abc', '43/200 abc')],
    ])('%j books nothing and says %j', async (text, message) => {
      const result = await parse(text);
      expect(result.stakes).toBe('');
      expect(result.errors).toEqual([{ field: 'input', message }]);
    });

    it.each([['43/200米'], ['43/200元'], ['包马200 生肖']])('%j leaves a harmless rest silently', async (text) => {
      expect((await parse(text)).errors).toEqual([]);
    });

    it('reports such a rest once in strict mode', async () => {
      expect((await parse('123/50', { strictMode: true })).messages).toEqual([t.unreadLeftOver('1', '123/50'), t.noBetsFound]);
      expect((await parse('43/200 abc', { strictMode: true })).messages).toEqual([t.unreadLeftOver('abc', '43/200 abc'), t.noBetsFound]);
      expect((await parse('43/200 谢谢', { strictMode: true })).messages).toEqual(['存在未处理的输入: "谢谢"']);
    });
  });

  describe('4: one fault, one error', () => {
    it('reports a number error of an earlier pass once', async () => {
      const result = await parse('55/10 5/10');
      expect(result.stakes).toBe('');
      expect(result.messages.filter((m) => m === '无效的号码: 55 (有效范围: 1-49)')).toHaveLength(1);
    });

    it('reports a zero package amount once', async () => {
      const result = await parse('包羊100 包马0 包鸡100');
      expect(result.stakes).toBe('');
      expect(result.messages.filter((m) => m === '金额必须大于0: 0')).toHaveLength(1);
      expect(result.messages).toContain(t.unreadLeftOver('包马0 包鸡100', '包羊100 包马0 包鸡100'));
    });

    it('keeps genuine repeats within one pass', async () => {
      const result = await parse('55/10 55/20 5/10');
      expect(result.messages.filter((m) => m.startsWith('无效的号码: 55'))).toHaveLength(2);
    });
  });

  describe('5: no pattern takes super-linear time', () => {
    it.each(PATHOLOGICAL_INPUTS.map((input) => [input.name, input.text]))('%s parses correctly', { timeout: 30_000 }, async (_name, text) => {
      const result = await parse(text);
      expect(result.bets.every((b) => b.number >= 1 && b.number <= 49)).toBe(true);
    });

    it('reads the bet after a long hongkong-like run', { timeout: 30_000 }, async () => {
      const result = await parse(`${'1、'.repeat(5000)}\n1、2各10`);
      expect(result.stakes).toBe('1,2×10');
    });

    it('reads the one-sign bet after a long prefix', { timeout: 30_000 }, async () => {
      expect((await parse(`${'谢'.repeat(20_000)}猪20一肖`)).stakes).toBe(`${PIG}×5`);
    });
  });

  describe('6: a sign in a name does not swallow a number bet', () => {
    // Beside a bet, a name without a colon withholds the line; on a line of its own it is named.
    it.each([
      ['小龙 01.02各100', '', t.unreadLeftOver('小龙', '小龙 01.02各100')],
      ['马会\n01.02各100', '1,2×100', '存在未处理的输入: "马会"'],
      ['01.02各100\n小马 03.04各50', '1,2×100', t.unreadLeftOver('小马', '小马 03.04各50')],
      ['小龙: 01.02各100', '1,2×100', null],
    ])('%j gives %s', async (text, expected, message) => {
      const result = await parse(text);
      expect(result.stakes).toBe(expected);
      expect(result.errors).toEqual(message === null ? [] : [{ field: 'input', message }]);
    });
  });

  describe('7: a name on an earlier line is not a bet', () => {
    it('leaves the unit of an earlier amount to its bet', async () => {
      const result = await parse('10.1500米 猪20一肖');
      expect(result.stakes).toBe(`${PIG}×5 10×1500`);
      expect(result.errors).toEqual([]);
    });

    it('reads only the sign on the line of the amount', async () => {
      const result = await parse('谢谢龙哥\n猪20一肖');
      expect(result.stakes).toBe(`${PIG}×5`);
      expect(result.bets.every((b) => b.zodiac === '猪')).toBe(true);
    });

    it('reads the signs before 一肖 from the text before them', async () => {
      const result = await parse('生肖龙各50 猪20一肖');
      expect(result.stakes).toBe(`${PIG}×5 ${LONG}×12.5`);
      expect(result.errors).toEqual([]);
    });

    // The text before 一肖 is the signs' text: a word in it that is no sign is left over, as
    // beside any other bet, and withholds the line.
    it.each([
      ['张三 猪蛇兔20一肖', '张三'],
      ['小龙20一肖', '小'],
      ['改日再约 蛇 1500一肖', '改日再约'],
      ['猴鼠各 虎20一肖', '猴鼠各'],
      ['[1/27 22:50] 张三：猪20一肖', null],
      ['老板 猪20一肖 谢谢', null],
    ])('%j books only when what stands beside the signs is harmless', async (text, word) => {
      const result = await parse(text);
      if (word === null) {
        expect(result.stakes).toBe(`${PIG}×5`);
        expect(result.errors).toEqual([]);
      } else {
        expect(result.stakes).toBe('');
        expect(result.messages).toEqual([left(word, text)]);
      }
    });
  });
});

// Every bet as "number×amount", sorted: the stakes of a result whatever order its passes made them in.
const perBet = (groups: string): string[] =>
  groups.split(' ').filter((g) => g !== '').flatMap((group) => {
    const [numbers, amount] = group.split('×');
    return numbers.split(',').map((n) => `${n}×${amount}`);
  }).sort();
const betsOf = (bets: readonly ParsedBet[]): string[] => bets.map((b) => `${b.number}×${b.amount}`).sort();
const HORSE = '12,24,36,48';

/** A table row's check: the text stakes exactly the groups written, with exactly these errors. */
async function readsAs(text: string, expected: string, errors: string[]): Promise<void> {
  const result = await parse(text);
  expect(betsOf(result.bets)).toEqual(perBet(expected));
  expect(result.messages).toEqual(errors);
}

describe('each line is read as if it stood alone, and no bet begins inside another bet\'s number', () => {
  it.each([
    ['1 2各数10 10.1500米\n01.02各448.5米', '10×1500 1,2×10 1,2×448.5', []],
    ['42/149.5米\n08，16各2000元\n1 2各数5', '42×149.5 8,16×2000 1,2×5', []],
    ['各位老板好\n43/200\n18/127.5米', '43×200 18×127.5', []],
    ['01.02各100\n1 2各0', '1,2×100', ['无效的金额: 0', '存在未处理的输入: "1 2各0"']],
    ['5/10.5米\n1 2各0', '5×10.5', ['无效的金额: 0', '存在未处理的输入: "1 2各0"']],
    ['1.2各100 3各数50', '1,2×100 3×50', []],
    ['01.02各100 03各号50', '1,2×100 3×50', []],
    ['1.2各10.5 3各数20', '1,2×10.5 3×20', []],
    ['1 2各数20.5米', '1,2×20.5', []],
    ['1 2各数10', '1,2×10', []],
    ['包总：\n龙100\n马各50', `${LONG}×25 ${HORSE}×12.5`, []],
    ['谢谢、辛苦\n01.02各100', '1,2×100', []],
    ['谢谢、辛苦\r\n\r\n14、15各2米\r\n01.02各100', '14,15×2 1,2×100', []],
    ['各位老板好\n\n01.02各100\n5/10', '1,2×100 5×10', []],
    ['01.02各\n100', '', ['存在未处理的输入: "01.02各"', '存在未处理的输入: "100"']],
    // As before, within one line.
    ['123/50', '', [left('1', '123/50')]],
    ['123.50米', '', [left('1', '123.50米')]],
    ['1 2 3各100', '1,2,3×100', []],
    ['1 2各10\n3 4各20', '1,2×10 3,4×20', []],
    ['7/12.5，5,10,15各50米', '7,12,5,5,10,15×50', []],
    ['05/200 01.02各100', '5×200 1,2×100', []],
  ])('%j stakes %s', readsAs);

  it('stakes every good line of a long paste beside one bad line, quoting only that line', { timeout: 60_000 }, async () => {
    const good = Array.from({ length: 2000 }, () => '01.02各100');
    const result = await parse([...good.slice(0, 1000), '1 2各0', ...good.slice(1000)].join('\n'));
    expect(result.bets).toHaveLength(4000);
    expect(result.bets.every((b) => (b.number === 1 || b.number === 2) && b.amount === 100)).toBe(true);
    expect(result.messages).toEqual(['无效的金额: 0', '存在未处理的输入: "1 2各0"']);
  });

  it('keeps the figures and the debug report of the whole paste', async () => {
    const text = '01.02各100\n谢谢\n1 2各0\n龙100';
    const result = await parse(text, { debugMode: true });
    expect(result.statistics).toMatchObject({ totalBets: 6, uniqueNumbers: 5, totalAmount: 300, errorCount: 1, strategiesUsed: 3 });
    expect(result.statistics.progress).toBeCloseTo(1 - '谢谢\n1 2各0'.length / text.length);
    expect(result.debugReport).toMatchObject({
      originalInput: text,
      remainingInput: '谢谢\n1 2各0',
      strategyHistory: ['zodiac', 'macau', 'each'],
      validationErrors: [{ field: 'input', message: '存在未处理的输入: "1 2各0"' }],
    });
  });

  it('reports each line\'s unprocessed rest on its own in strict mode, and no bets only for the whole paste', async () => {
    expect((await parse('谢谢\n43/200 abc', { strictMode: true })).messages).toEqual([
      '存在未处理的输入: "谢谢"', t.unreadLeftOver('abc', '43/200 abc'), t.noBetsFound,
    ]);
    expect((await parse('谢谢\n辛苦', { strictMode: true })).messages).toEqual([
      '存在未处理的输入: "谢谢"', '存在未处理的输入: "辛苦"', '未能解析出任何有效的投注数据',
    ]);
  });
});

const unread = (text: string) => `存在未处理的输入: "${text}"`;
/** A line that read a bet beside text it could not: nothing booked, the text and line quoted. */
const left = (rest: string, line: string) => t.unreadLeftOver(rest, line);

describe('an amount is never read as a number, and a magnitude is never dropped', () => {
  it.each([
    // No list or number begins inside the amount of a bet before it.
    ['01.02各10.5、03、04各50', '1,2×10.5 3,4×50', []],
    ['1 2各10.5、3、4各50', '1,2×10.5 3,4×50', []],
    ['5/10.5、6、7各20', '5×10.5 6,7×20', []],
    ['01.02各20、03、04各50', '1,2×20 3,4×50', []],
    ['08/25.5、09、10各30', '8×25.5 9,10×30', []],
    ['龙100 3 4各20', `${LONG}×25 3,4×20`, []],
    // Nor inside an amount written with a space after 各: no format reads these lines.
    ['01、02各 448.5米', '', [unread('01、02各 448.5米')]],
    ['01.02各 20.5米 谢谢、', '', [unread('01.02各 20.5米 谢谢、')]],
    ['龙各 10.5米', '', [unread('龙各 10.5米')]],
    ['以上各 20.5米', '', [unread('以上各 20.5米')]],
    // A spaced list after a separator is one list.
    ['老陈，9 44 29各数100', '', [left('老陈，', '老陈，9 44 29各数100')]],
    ['老陈：9 44 29各数100', '9,44,29×100', []],
    ['05/200 01.02各100', '5×200 1,2×100', []],
    // A bet cut out never joins its two sides into one list.
    ['47/100,生肖猴2000,42各25', `10,22,34,46×500 42×25 47×100`, []],
    ['26/10，包马200，32.33各10', `${HORSE}×50 26×10 32,33×10`, []],
    // An amount with a magnitude after it is not read, and its line says so.
    ['01.02各1千', '', [unread('01.02各1千')]],
    ['包马2千', '', [unread('包马2千')]],
    ['43/1万', '', [unread('43/1万')]],
    ['05.06各2千元', '', [unread('05.06各2千元')]],
    ['07/5百', '', [unread('07/5百')]],
    ['01.02各1.5千', '', [unread('01.02各1.5千')]],
    ['43/12千', '', [unread('43/12千')]],
    ['5/2k 龙3w 1 2各5K 1、2各2仟 包马1萬 马各号2W元', '', [unread('5/2k 龙3w 1 2各5K 1、2各2仟 包马1萬 马各号2W元')]],
    ['01.02各100 03.04各1千', '', [left('03.04各1千', '01.02各100 03.04各1千')]],
    ['43/1千元 猪20一肖', '', [left('43/1千元', '43/1千元 猪20一肖')]],
    // Unchanged.
    ['10.1500米', '10×1500', []],
    ['25、05各50', '25,5×50', []],
    ['01.02各100元', '1,2×100', []],
    ['生肖龙各200块', `${LONG}×50`, []],
  ])('%j stakes %s', readsAs);

  it.each([['01.02各1千'], ['包马2千'], ['43/1万'], ['05.06各2千元'], ['07/5百']])('%j quotes its magnitude in strict mode too', async (text) => {
    const result = await parse(text, { strictMode: true });
    expect(result.bets).toEqual([]);
    expect(result.messages).toEqual([unread(text), '未能解析出任何有效的投注数据']);
  });
});

describe('the console', () => {
  const methods = ['log', 'info', 'warn', 'error', 'debug'] as const;
  const written = async (text: string, config = {}) => {
    const parser = isolatedParser();
    const spies = methods.map((method) => vi.spyOn(console, method).mockImplementation(() => {}));
    spies.forEach((spy) => spy.mockClear());
    try {
      await parser.parseBets(text, config);
      return spies.flatMap((spy) => spy.mock.calls.map((call) => String(call[0])));
    } finally {
      for (const spy of spies) if (spy !== vi.mocked(console.log)) spy.mockRestore();
    }
  };

  it('takes a few lines per pass over a long paste outside debug mode, not lines per pasted line', { timeout: 60_000 }, async () => {
    const lines = await written(realisticPaste(10_000));
    expect(lines.length).toBeLessThanOrEqual(3 * PARSER_DEFAULT_CONFIG.maxDepth);
    expect(lines.slice(0, 3)).toEqual([
      expect.stringMatching(/^\[StrategySelector\] 第 1 轮输入: 9\d{3} 行, 共 \d+ 个字符$/),
      '[StrategySelector] 第 1 轮提取特征:',
      '[StrategySelector] 第 1 轮候选策略:',
    ]);
  });

  it('names the text when a pass asked about one', async () => {
    expect(await written('43/200')).toEqual([
      '[StrategySelector] 第 1 轮输入: "43/200"', '[StrategySelector] 第 1 轮提取特征:', '[StrategySelector] 第 1 轮候选策略:',
    ]);
  });

  it('writes every question of every line in debug mode', async () => {
    const lines = await written('43/200\n01.02各100', { debugMode: true });
    expect(lines).toContain('[StrategySelector] 输入: "43/200"');
    expect(lines).toContain('[StrategySelector] 输入: "01.02各100"');
  });
});

describe('failures inside the parse', () => {
  class ThrowingStrategy extends BaseStrategy {
    readonly name: string = 'boom';
    readonly priority = 500;
    readonly description = 'boom';
    canHandle(): boolean { return true; }
    protected parseInternal(_text: string, _context: ParseContext): StrategyResult { throw new Error('boom'); }
    getPatterns(): RegExp[] { return [/x/]; }
  }
  class BrokenStrategy extends ThrowingStrategy {
    override readonly name = 'broken';
    protected override parseInternal(_text: string, _context: ParseContext): StrategyResult {
      return { bets: [], errors: [], isComplete: false } as unknown as StrategyResult;
    }
  }

  it('turns a failing strategy into one error, leaving the text as it was', async () => {
    const parser = isolatedParser();
    const boom = new ThrowingStrategy();
    parser.registerStrategy(boom);
    // Only the fallback scan reaches a strategy that no feature names.
    const result = await parser.parseBets('43/200 谢谢', { debugMode: true });
    // The line it failed on books nothing.
    expect(result.bets).toEqual([]);
    expect(result.errors).toEqual([
      { field: 'strategy', message: '策略 boom 解析失败: boom' }, { field: 'input', message: t.flaggedLine('43/200 谢谢') },
    ]);
    expect(result.debugReport?.remainingInput).toBe('谢谢');
    expect(boom.getMetrics().failureCount).toBe(1);
  });

  it('answers a single parser error for an internal failure', async () => {
    const parser = isolatedParser();
    parser.registerStrategy(new BrokenStrategy());
    const result = await parser.parseBets('43/200 谢谢');
    expect(result.bets).toEqual([]);
    expect(result.errors).toHaveLength(1);
    expect(result.errors[0].field).toBe('parser');
    expect(result.errors[0].message.startsWith('解析器内部错误: ')).toBe(true);
  });
});

describe('default registration', () => {
  it('fills an empty registry once, in order, and stops at a failing registration', () => {
    const parser = isolatedParser();
    expect(parser.getRegisteredStrategies()).toHaveLength(9);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    parser.registerDefaultStrategies();
    expect(error).toHaveBeenCalledWith('[NewBetParser] 注册默认策略失败:', expect.any(Error));
    expect(parser.getRegisteredStrategies()).toHaveLength(9);
    expect(parser.getStatus().totalStrategies).toBe(9);
    error.mockRestore();
  });
});

describe('aggregateBets', () => {
  const bet = (number: number, amount: number, type: string, id = `${type}${number}`): ParsedBet =>
    ({ id, number, amount, odds: 48, type, zodiac: '蛇', timestamp: 1 });

  it('merges per number in order of first appearance, joining differing types sorted', () => {
    const merged = aggregateBets([bet(1, 10, 'each'), bet(2, 5, 'slash'), bet(1, 10, 'slash'), bet(1, 1, 'dot'), bet(1, 1, 'each')]);
    expect(merged.map((b) => [b.number, b.amount, b.type, b.id])).toEqual([
      [1, 22, 'dot+each+slash+each', 'each1'], [2, 5, 'slash', 'slash2'],
    ]);
  });

  it('leaves its input untouched', () => {
    const input = [bet(1, 10, 'each'), bet(1, 5, 'each')];
    aggregateBets(input);
    expect(input[0].amount).toBe(10);
  });
});

describe('amounts too long for a number', () => {
  const huge = '9'.repeat(400);
  it.each([
    [`43/${huge}`],
    [`01.02各${huge}`],
    [`10.${huge}米`],
    [`生肖龙各${huge}`],
    [`猪${huge}一肖`],
    [`包马${huge}`],
    [`包马羊各${huge}`],
  ])('%#: no stake is made and the amount is refused', async (text) => {
    const result = await parse(text);
    expect(result.bets).toEqual([]);
    expect(result.messages).toContain(`无效的金额: ${huge}`);
  });
});

const cancelled = (word: string, line: string) => `含有"${word}"的行未计入投注，请人工核对: "${line}"`;
const aboveLimit = (amount: string) => `单次投注金额不能超过100万: ${amount}`;

describe('every way of writing an amount is read whole or flagged', () => {
  it.each([
    // Magnitudes, 毛 and 角, directly or after white space: no bet from that amount.
    ['01.02各5十', '', [unread('01.02各5十')]],
    ['43/3佰', '', [unread('43/3佰')]],
    ['龙各5十', '', [unread('龙各5十')]],
    ['01.02各5毛', '', [unread('01.02各5毛')]],
    ['43/2角 5/10', '', [left('43/2角', '43/2角 5/10')]],
    ['01.02各3亿 龙1億', '', [unread('01.02各3亿 龙1億')]],
    ['01.02各2 千', '', [unread('01.02各2 千')]],
    ['43/1 k', '', [unread('43/1 k')]],
    ['包马2 万', '', [unread('包马2 万')]],
    ['猪5 千一肖', '', [unread('猪5 千一肖')]],
    // No bet begins inside the written amount: its later digits, groups and unit are part of it.
    ['01.02各1十5，6.7各10', '', [left('01.02各1十5', '01.02各1十5，6.7各10')]],
    ['01.02各1千5、6、7各20', '', [left('01.02各1千5', '01.02各1千5、6、7各20')]],
    ['01.02各2万3千元 03.04各10', '', [left('01.02各2万3千元', '01.02各2万3千元 03.04各10')]],
    ['01.02各1元5角', '', [unread('01.02各1元5角')]],
    ['01.02各1块5', '', [unread('01.02各1块5')]],
    ['01.02各1,000', '', [unread('01.02各1,000')]],
    ['01.02各1,000，03.04各50', '', [left('01.02各1,000', '01.02各1,000，03.04各50')]],
    ['01.02各1,020、03、04各50', '', [left('01.02各1,020', '01.02各1,020、03、04各50')]],
    ['43/1,000,000 5/10', '', [left('43/1,000,000', '43/1,000,000 5/10')]],
    // Also in a line holding private-use characters of its own (Apple's logo is one).
    ['\uf8ff 01.02各1,000，03.04各50 \ue000', '', [left('\uf8ff 01.02各1,000 \ue000', '\uf8ff 01.02各1,000，03.04各50 \ue000')]],
    // A comma that is not a thousands group stays a separator.
    ['01.02各100,03.04各50', '1,2×100 3,4×50', []],
    ['5,10,15各50米', '5,10,15×50', []],
  ])('%j stakes %s', readsAs);

  it.each([['01.02各5十'], ['01.02各1,000'], ['猪5 千一肖']])('%j quotes its notation in strict mode too', async (text) => {
    const result = await parse(text, { strictMode: true });
    expect(result.bets).toEqual([]);
    expect(result.messages).toEqual([unread(text), '未能解析出任何有效的投注数据']);
  });
});

describe('a sign written with other numerals is read exactly or flagged', () => {
  it.each([
    ['生肖蛇２元,生肖兔各100元', '', [left('生肖蛇２元,生肖 元', '生肖蛇２元,生肖兔各100元')]],
    ['龙五十，狗兔各50', '', [left('龙五十，', '龙五十，狗兔各50')]],
    ['龙伍拾，狗各50', '', [left('龙伍拾，', '龙伍拾，狗各50')]],
    ['０１．０２各５０ 猪20一肖', '', [left('０１．０２各５０', '０１．０２各５０ 猪20一肖')]],
    ['龙五十 猪20一肖', '', [left('龙五十', '龙五十 猪20一肖')]],
    ['猪一肖 龙20一肖', '', [left('猪一肖', '猪一肖 龙20一肖')]],
    ['龙５０', '', [unread('龙５０')]],
    // Numerals in a name are text like any other.
    ['张三 猪蛇兔20一肖', '', [left('张三', '张三 猪蛇兔20一肖')]],
    ['老三 龙马各50', '', [left('老三', '老三 龙马各50')]],
    ['老三：龙马各50', `${LONG},${HORSE}×12.5`, []],
  ])('%j stakes %s', readsAs);

  it('is flagged in strict mode too', async () => {
    const result = await parse('０１．０２各５０ 猪20一肖', { strictMode: true });
    expect(result.messages).toEqual([left('０１．０２各５０', '０１．０２各５０ 猪20一肖'), '未能解析出任何有效的投注数据']);
  });
});

describe('no bet begins inside a time or a date', () => {
  it.each([
    ['12:30 1 2各100', '1,2×100', []],
    ['12:30 22各5米', '22×5', []],
    ['9:05:30 01.02各10', '1,2×10', []],
    ['[12:30] 1 2各100', '1,2×100', []],
    ['(12:30) 43/200', '43×200', []],
    ['【12:30:05】01.02各10', '1,2×10', []],
    ['2026-12-16 07 08各30', '7,8×30', []],
    ['2024/05/01 43/200', '43×200', []],
    ['2024.05.01 12:30 5/10', '5×10', []],
    ['12:30\n2026-12-16', '', []],
    // Written like a time but none: no bet begins inside it either, and it is reported.
    ['25:30 1 2各100', '', [left('25:30', '25:30 1 2各100')]],
    ['2024-13-01 5/10', '', [left('2024-13-01', '2024-13-01 5/10')]],
    // A bare slash bet stays one, and a time beside a bet the formats cannot read is quoted with it.
    ['5/1', '5×1', []],
    ['12:30 01.02各', '', [unread('12:30 01.02各')]],
  ])('%j stakes %s', readsAs);

  it('is left like a name: reported only in strict mode', async () => {
    expect((await parse('12:30', { strictMode: true })).messages).toEqual([unread('12:30'), '未能解析出任何有效的投注数据']);
  });
});

describe('a cancelled or corrected bet is never booked', () => {
  it.each([
    ['取消01各100', '取消'],
    ['01.02各100取消', '取消'],
    ['撤销43/200', '撤销'],
    ['撤回 龙各50', '撤回'],
    ['撤单 包马200', '撤单'],
    ['作废 猪20一肖', '作废'],
    ['删除1 2 3各100', '删除'],
    ['删掉14、15各2米', '删掉'],
    ['退单 10.1500米', '退单'],
    ['更正 01.02各100', '更正'],
    ['43/200改为43/300', '改为'],
    ['43/200 改成 300', '改成'],
    ['43/200 改 43/300', '改'],
    ['龙100改马100', '改'],
    ['取消', '取消'],
  ])('%j books nothing and names %j', async (text, word) => {
    for (const strictMode of [false, true]) {
      const result = await parse(text, { strictMode });
      expect(result.bets).toEqual([]);
      expect(result.messages).toEqual([cancelled(word, text), ...(strictMode ? ['未能解析出任何有效的投注数据'] : [])]);
    }
  });

  it('takes back the bets before it in its message, and reads the lines after it as before', async () => {
    const result = await parse('01.02各100\n取消 43/200\n5/10');
    expect(betsOf(result.bets)).toEqual(perBet('5×10'));
    expect(result.messages).toEqual([t.takenBack('01.02各100', '取消 43/200'), cancelled('取消', '取消 43/200')]);
    const apart = await parse('01.02各100\n\n取消 43/200\n5/10');
    expect(betsOf(apart.bets)).toEqual(perBet('1,2×100 5×10'));
    expect(apart.messages).toEqual([cancelled('取消', '取消 43/200')]);
  });

  it.each([
    ['43/200 改天再说', '改天再说'], ['改天 43/200', '改天'], ['老王改 43/200', '老王改'],
  ])('%j: 改 not between two amounts is no correction, only a word no table holds', async (text, rest) => {
    const result = await parse(text);
    expect(result.bets).toEqual([]);
    expect(result.messages).toEqual([left(rest, text)]);
  });
});

describe('no bet above the largest amount of one bet', () => {
  const huge = '99999999999999999';
  it.each([
    ['01.02各', 'each', '1,2'],
    ['1、2各', 'hongkong', '1,2'],
    ['1 2各', 'macau', '1,2'],
    ['43/', 'slash', '43'],
    ['10.', 'dot', '10'],
  ])('%s… (%s): the limit itself is booked, one more is refused, quoting the amount as written', async (lead, _format, numbers) => {
    const tail = lead === '10.' ? '米' : '';
    expect(betsOf((await parse(`${lead}1000000${tail}`)).bets)).toEqual(perBet(`${numbers}×1000000`));
    for (const amount of ['1000000.5', huge]) {
      const text = `${lead}${amount}${tail}`;
      const result = await parse(text);
      expect(result.bets).toEqual([]);
      expect(result.messages[0]).toBe(aboveLimit(amount));
    }
  });

  it.each([
    // The bound is on the amount as written, before it is divided over a sign's numbers.
    ['龙各1000000', `${LONG}×250000`, []],
    ['龙各1000001', '', [aboveLimit('1000001'), unread('龙各1000001')]],
    ['包马1000001', '', [aboveLimit('1000001'), unread('包马1000001')]],
    ['马各号1000001', '', [aboveLimit('1000001'), unread('马各号1000001')]],
    ['猪1000001一肖', '', [aboveLimit('1000001'), unread('猪1000001一肖')]],
    [`包马羊各${huge}`, '', [aboveLimit(huge), unread(`包马羊各${huge}`)]],
    [`01.02各${huge} 03.04各10`, '', [aboveLimit(huge), left(`01.02各${huge}`, `01.02各${huge} 03.04各10`)]],
  ])('%j stakes %s', readsAs);
});

const quoted = (line: string) => `引用他人消息的行未计入投注，请人工核对: "${line}"`;
const tooManyParts = (line: string) => `含有过多时间、日期或金额写法的行未计入投注，请人工核对: "${line}"`;
const ROOSTER = '9,21,33,45';
const OX = '5,17,29,41';
const TIGER = '4,16,28,40';

describe('a spoken amount is read whole, or books nothing and is flagged', () => {
  it.each([
    ['01.02各1块五', '1,2×1.5', []],
    ['01.02各2块半', '1,2×2.5', []],
    ['01各1元五角', '1×1.5', []],
    ['01各20块五毛', '1×20.5', []],
    ['43/3块半', '43×3.5', []],
    ['包马10块五', `${HORSE}×2.63`, []],
    ['马各号10块五', `${HORSE}×10.5`, []],
    ['01.02各 1块五', '1,2×1.5', []],
    ['01.02各1块五，03.04各2块', '1,2×1.5 3,4×2', []],
    // Forms that cannot be read whole.
    ['01.02各1块五十', '', [unread('01.02各1块五十')]],
    ['01.02各1块二毛五', '', [unread('01.02各1块二毛五')]],
    ['猪10块五一肖', '', [unread('猪10块五一肖')]],
    // Unchanged: digits after a money unit continue the amount.
    ['01.02各1块5', '', [unread('01.02各1块5')]],
  ])('%j stakes %s', readsAs);
});

describe('a cancel or correction word outside the old list books nothing', () => {
  it.each([
    ['01各100 不要了', '不要'], ['34/200元退', '退'], ['43/200 换成 43/300', '换成'], ['43/200 应该是43/300', '应该是'],
    ['01各100 错了 01各200', '错了'], ['撤銷 01各100', '撤銷'], ['01各100 作廢', '作廢'], ['刪除43/200', '刪除'],
    ['退單 43/200', '退單'], ['取 消 43/200', '取 消'], ['43/200 换 43/300', '换'],
  ])('%j names %j', async (text, word) => {
    const result = await parse(text);
    expect(result.bets).toEqual([]);
    expect(result.messages).toEqual([cancelled(word, text)]);
  });

  it.each([
    ['43/200 改日再约', '改日再约'], ['43/200 不错', '不错'], ['改天 43/200', '改天'],
  ])('%j is no take-back: only its word, which no table holds, withholds it', async (text, rest) => {
    const result = await parse(text);
    expect(result.stakes).toBe('');
    expect(result.messages).toEqual([left(rest, text)]);
  });
});

describe('a traditional sign is the same sign wherever a sign is read', () => {
  it.each([
    ['雞、龙各1000', `${ROOSTER},${LONG}×250`, []],
    ['豬牛5一肖', `${PIG},${OX}×1.25`, []],
    ['生肖龍各50', `${LONG}×12.5`, []],
    ['龍100', `${LONG}×25`, []],
    ['包馬羊各40元', `${HORSE},11,23,35,47×10`, []],
    ['馬雞各号10', `${HORSE},${ROOSTER}×10`, []],
    ['鷄各20', `${ROOSTER}×5`, []],
    ['龍五十', '', [unread('龍五十')]],
  ])('%j stakes %s', async (text, expected, errors) => {
    await readsAs(text, expected, errors);
    expect((await parse(text)).bets.every((b) => '鼠牛虎兔龙蛇马羊猴鸡狗猪'.includes(b.zodiac ?? ''))).toBe(true);
  });
});

describe('chat decoration books no bet of its own', () => {
  it.each([
    // A mention is never read for bets; a name holding a digit or a sign is flagged.
    ['@阿狗 鸡羊马100一肖', '', [left('@阿狗', '@阿狗 鸡羊马100一肖')]],
    ['@小王12 36各1000块', '', [left('@小王12 块', '@小王12 36各1000块')]],
    ['@阿明 01.02各100', '1,2×100', []],
    ['01.02各100，@Tom', '1,2×100', []],
    ['50.1@小龙 43/200', '', [left('50.1@小龙', '50.1@小龙 43/200')]],
    // A quoted earlier message books nothing.
    ['回复 张三：19 15 07各30', '', [quoted('回复 张三：19 15 07各30')]],
    ['引用 李四: 43/200', '', [quoted('引用 李四: 43/200')]],
    ['「张三：19 15 07各30」 43/200', '', [quoted('「张三：19 15 07各30」 43/200')]],
    ['“王五：01.02各100”', '', [quoted('“王五：01.02各100”')]],
    ['"老陈: 龙100"', '', [quoted('"老陈: 龙100"')]],
    ['19 15 07各30\n「张三：19 15 07各30」', '19,15,7×30', [quoted('「张三：19 15 07各30」')]],
    // A time in brackets is no quote.
    ['「12:30」 43/200', '43×200', []],
  ])('%j stakes %s', readsAs);
});

describe('full-width and spaced amounts, times and dates', () => {
  it.each([
    ['01.02各1，000', '', [unread('01.02各1，000')]],
    ['01.02各1 000', '', [unread('01.02各1 000')]],
    ['01.02各1．5', '', [unread('01.02各1．5')]],
    ['01.02各1蚊5', '', [unread('01.02各1蚊5')]],
    ['43/1，000 5/10', '', [left('43/1，000', '43/1，000 5/10')]],
    ['01.02各12 500，03.04各50', '', [left('01.02各12 500', '01.02各12 500，03.04各50')]],
    ['01.02各100蚊', '1,2×100', []],
    // A group that goes on into a bet is its number.
    ['1,2各10 123/50', '', [left('1', '1,2各10 123/50')]],
    // Times and dates start no bet.
    ['12：30 16各20', '16×20', []],
    ['12点30 47 11各1000米', '47,11×1000', []],
    ['9时5分 43/200', '43×200', []],
    ['下午3点 01.02各10', '1,2×10', []],
    // A month and day may be a list as well: no bet begins inside it, and it is said.
    ['12-16 33 17 03 41各200', '', [left('12-16', '12-16 33 17 03 41各200')]],
    ['05.01 28 6各200', '', [left('05.01', '05.01 28 6各200')]],
    // 「1点5」 where an amount stands is a spoken 1.5.
    ['01.02各1点5', '', [unread('01.02各1点5')]],
  ])('%j stakes %s', readsAs);
});

describe('bets glued after a unit and words after a space are read as before', () => {
  it.each([
    ['01.02各100米03.04各50', '1,2×100 3,4×50', []],
    ['虎5米28/100', `${TIGER}×1.25 28×100`, []],
    ['包牛5块08/500块', `${OX}×1.25 8×500`, []],
    ['01.02各100元03.04各50', '1,2×100 3,4×50', []],
    ['包猪各200包狗鼠狗448.5米46 01各50米', `8,20,32,44,6,18,30,42,8,20,32,44×112.13 ${PIG}×50 46,1×50`, []],
    // Words beside a bet that no table holds withhold it; the magnitude in them is no amount's.
    ['01.02各100 千万别漏了', '', [left('千万别漏了', '01.02各100 千万别漏了')]],
    ['01.02各100 万一中了', '', [left('万一中了', '01.02各100 万一中了')]],
    ['43/200 十分感谢', '', [left('十分感谢', '43/200 十分感谢')]],
    ['01.02各100 wx已转', '', [left('wx已转', '01.02各100 wx已转')]],
    ['43/200 k歌', '', [left('k歌', '43/200 k歌')]],
    ['01.02各100 谢谢老板', '1,2×100', []],
    // A magnitude that ends the line, or stands before a bet or a word no list holds, is the amount's.
    ['01.02各2 千', '', [unread('01.02各2 千')]],
    ['猪5 千一肖', '', [unread('猪5 千一肖')]],
    ['01.02各2 千谢谢', '', [unread('01.02各2 千谢谢')]],
    // A numeral stops the text of signs unless it ends a name.
    ['鸡、羊、蛇 五十一肖；蛇、虎、马各1', '', [left('鸡、羊、蛇 五十一肖；', '鸡、羊、蛇 五十一肖；蛇、虎、马各1')]],
    ['张三 猪蛇兔20一肖', '', [left('张三', '张三 猪蛇兔20一肖')]],
  ])('%j stakes %s', readsAs);
});

describe('a line with more parts to set apart than there are placeholders', () => {
  it('books nothing and says so', { timeout: 30_000 }, async () => {
    const dates = Array.from({ length: 6401 }, (_, i) => `${2000 + Math.floor(i / 336)}-${Math.floor(i / 28) % 12 + 1}-${(i % 28) + 1}`);
    const line = `${dates.join(' ')} 01.02各100`;
    const result = await parse(`43/200\n${line}`);
    expect(result.stakes).toBe('43×200');
    expect(result.messages).toEqual([tooManyParts(line)]);
  });

  it('shares one placeholder between parts written alike', { timeout: 30_000 }, async () => {
    const times = '12:30 '.repeat(6400);
    expect((await parse(`${times}01.02各2 千`)).messages).toEqual([unread(`${times}01.02各2 千`)]);
    expect((await parse(`${times}01.02各2000`)).stakes).toBe('1,2×2000');
  });
});

describe('a paste of the new shapes is the sum of its lines', () => {
  it('stakes and flags each line as it does alone', async () => {
    const lines = [
      '01.02各1块五', '@阿狗 鸡羊马100一肖', '回复 张三：19 15 07各30', '雞、龙各1000', '01各100 不要了',
      '12-16 33 17 03 41各200', '01.02各100 千万别漏了', '01.02各1，000', '生肖', '张三 猪蛇兔20一肖',
    ];
    const alone = await Promise.all(lines.map((line) => parse(line)));
    // One message each: a take-back reaches back only within its message.
    const together = await parse(lines.join('\n\n'));
    expect(betsOf(together.bets)).toEqual(alone.flatMap((r) => betsOf(r.bets)).sort());
    expect([...together.messages].sort()).toEqual(alone.flatMap((r) => r.messages).sort());
  });
});

describe('a line after a 各 with no amount books nothing when it begins with an amount: it may be that amount', () => {
  it.each([
    ['04/25各\r\n1.25米', '', [unread('04/25各'), t.amountOfEarlier('1.25米', '04/25各')]],
    ['45/15各\n100元', '', [unread('45/15各'), unread('100元')]],
    ['01.02各\n\n03/5', '3×5', [unread('01.02各')]],
    // A bet of its own, with its own amount, is not the amount of the line before.
    ['12/30各\n07.08各50', '7,8×50', [unread('12/30各')]],
    ['12/30各\n05/200', '5×200', [unread('12/30各')]],
  ])('%j', async (text, stakes, messages) => {
    const result = await parse(text);
    expect(result.stakes).toBe(stakes);
    expect(result.messages).toEqual(messages);
  });
});

describe('a zodiac list books only when each piece is a sign', () => {
  it.each([
    ['龙 马羊各50', '马羊'],
    ['龙x马各50', 'x'],
  ])('%j withholds, quoting %j', async (text, word) => {
    const result = await parse(text);
    expect(result.stakes).toBe('');
    expect(result.messages).toEqual([left(word, text)]);
  });
});
