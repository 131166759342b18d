// A line books its bets only when nothing on it is flagged and all it leaves is harmless; a line
// that takes back or changes a bet takes back the bets before it in its message.
import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations, and the selector a summary of every parse.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import { parserText as t } from '../strings/parser';
import { isolatedParser, messages, stakes } from './testing/stakes';

const parse = async (text: string) => {
  const result = await isolatedParser().parseBets(text);
  return { stakes: stakes(result.bets), messages: messages(result.errors) };
};

const HORSE = '12,24,36,48';
const left = (rest: string, line: string) => t.unreadLeftOver(rest, line);
const unread = (text: string) => t.unprocessedInput(text);
const cancelled = (word: string, line: string) => t.cancelledLine(word, line);
const betType = (type: string, line: string) => t.unsupportedBetType(type, line);
const forms = (found: string, line: string) => t.unreadNumeralForm(found, line);

async function readsAs(text: string, expected: string, errors: string[]): Promise<void> {
  const result = await parse(text);
  expect(result.stakes).toBe(expected);
  expect(result.messages).toEqual(errors);
}

describe('what a line may leave beside its bets', () => {
  it.each([
    // Harmless: white space, punctuation and emoji, the words of the formats and units, a name
    // before a colon or a chat header where the line begins, tags, mentions, greetings and thanks.
    ['43/200。', '43×200', []],
    ['43/200 👍👍', '43×200', []],
    ['43/200~~', '43×200', []],
    ['生肖龙各50', '2,14,26,38×12.5', []],
    ['18/950米', '18×950', []],
    ['特码43/200', '43×200', []],
    ['张三：43/200', '43×200', []],
    ['Tom: 01.02各100', '1,2×100', []],
    ['[1/27 22:50] 张三: 包马30元', `${HORSE}×7.5`, []],
    ['王五 3/10 13:57 43/200', '43×200', []],
    ['[图片] 43/200', '43×200', []],
    ['@阿明 43/200', '43×200', []],
    ['老板 43/200 谢谢', '43×200', []],
    ['各位老板好，01.02各100，辛苦了', '1,2×100', []],
    ['麻烦老板 包马200 多谢', `${HORSE}×50`, []],
    ['2026-05-24 00:37 Tom 43/200', '43×200', []],
    ['43/200；[抱拳]', '43×200', []],
    ['哈喽 43/200', '43×200', []],
    ['下午3点 43/200', '43×200', []],
    // Anything else beside a bet withholds the line, quoting what is left as written.
    ['小龙20', '', [left('小', '小龙20')]],
    ['羊各4旧', '', [left('旧', '羊各4旧')]],
    ['01各2塊五', '', [left('塊五', '01各2塊五')]],
    ['合计200 43/200', '', [left('合计200', '合计200 43/200')]],
    ['王五 43/200', '', [left('王五', '王五 43/200')]],
    ['43/200 张三:', '', [left('张三:', '43/200 张三:')]],
    ['@小王12 36各1000块', '', [left('@小王12 块', '@小王12 36各1000块')]],
    ['@二姐 43/200', '', [left('@二姐', '@二姐 43/200')]],
    ['老陈， 6点08分 43/200', '', [left('老陈， 6点08分', '老陈， 6点08分 43/200')]],
    ['Tom 11/18 3:05 老规矩 43/200', '', [left('Tom 11/18 3:05 老规矩', 'Tom 11/18 3:05 老规矩 43/200')]],
    ['加急04点 43/200', '', [left('加急04点', '加急04点 43/200')]],
    ['43/200 x2', '', [left('x2', '43/200 x2')]],
    ['43/200 +5', '', [left('+5', '43/200 +5')]],
    // A line that books no bet stays quiet unless its rest may hold one.
    ['各位老板好', '', []],
    ['张三', '', []],
    ['谢谢 12', '', [unread('谢谢 12')]],
  ])('%j stakes %j', readsAs);
});

describe('a flagged line books nothing', () => {
  it.each([
    // The strategies read what they always read; the line books none of it.
    ['123/50', '', [left('1', '123/50')]],
    ['5/10/20', '', [left('/20', '5/10/20')]],
    ['龙马10', '', [left('龙', '龙马10')]],
    ['50、2各10', '', [t.invalidNumber(50), t.flaggedLine('50、2各10')]],
    ['55/10 5/10', '', [t.invalidNumber(55), left('55/10', '55/10 5/10')]],
    ['龙各0.01', '', [...Array(4).fill(t.amountMustBePositive(0)), t.flaggedLine('龙各0.01')]],
    ['121/20', '', [left('1', '121/20')]],
    // The other lines of the paste book as before.
    ['43/200\n123/50\n01.02各100', '43×200 1,2×100', [left('1', '123/50')]],
  ])('%j stakes %j', readsAs);
});

describe('numerals of other forms and format characters', () => {
  it.each([
    ['包牛8Ｋ', '', [forms('Ｋ', '包牛8Ｋ')]],
    ['包牛8Ｗ', '', [forms('Ｗ', '包牛8Ｗ')]],
    ['㉒㉗各⑤⓪', '', [forms('㉒㉗⑤⓪', '㉒㉗各⑤⓪')]],
    ['𝟒𝟓/𝟏𝟎𝟎', '', [forms('𝟒𝟓𝟏𝟎', '𝟒𝟓/𝟏𝟎𝟎')]],
    ['٤٧各٥٠', '', [forms('٤٧٥٠', '٤٧各٥٠')]],
    ['43/2⁴', '', [forms('⁴', '43/2⁴')]],
    ['Ⅻ/100', '', [forms('Ⅻ', 'Ⅻ/100')]],
    // A keycap is named with the digit it caps, without its variation selector; the line is quoted as pasted.
    ['27/2\ufe0f\u20e30\ufe0f\u20e3', '', [forms('2\u20e30\u20e3', '27/2\ufe0f\u20e30\ufe0f\u20e3')]],
    // Format characters are removed before the line is read: they cut and drop nothing.
    ['19/2\u200c2/07/11各20', '19,22,7,11×20', []],
    ['羊、猪、兔\u00ad各40', '11,23,35,47,7,19,31,43,3,15,27,39×10', []],
    ['43\u200b/\u2060200', '43×200', []],
    ['\u202e43/200\u202c', '43×200', []],
    // Chinese numerals and full-width digits keep their handling: flagged where left over.
    ['龙五十', '', [unread('龙五十')]],
    ['１２/50', '', [unread('１２/50')]],
  ])('%j stakes %j', readsAs);
});

describe('taking back, lowering and correcting', () => {
  it.each([
    ['減34/5', '減'], ['减包牛20', '减'], ['扣43/200', '扣'], ['01.02各100 唔要', '唔要'], ['01.02各100 唔算', '唔算'],
    ['01.02各100 别算', '别算'], ['01.02各100 不买了', '不买'], ['01.02各100 ❌', '❌'], ['43/200 ✖\ufe0f', '✖'],
  ])('%j books nothing and names %j', async (text, word) => {
    const result = await parse(text);
    expect(result.stakes).toBe('');
    // The line is quoted as pasted, its variation selector too.
    expect(result.messages).toEqual([cancelled(word, text)]);
  });

  it.each([
    // Back to the paste's start.
    ['包猪20\n31/20个\n刚才的撤销', '', [
      t.takenBack('包猪20', '刚才的撤销'), t.takenBack('31/20个', '刚才的撤销'), cancelled('撤销', '刚才的撤销'),
    ]],
    ['40.27各200\n改成40.27各40', '', [t.takenBack('40.27各200', '改成40.27各40'), cancelled('改成', '改成40.27各40')]],
    // 「\r\n」 is one line break, no blank line between.
    ['王五:\r\n35-16各数448米\r\n上面不要了', '', [t.takenBack('35-16各数448米', '上面不要了'), cancelled('不要', '上面不要了')]],
    // Back to the blank line before it only.
    ['43/200\n\n包猪20\n刚才的撤销', '43×200', [t.takenBack('包猪20', '刚才的撤销'), cancelled('撤销', '刚才的撤销')]],
    // Back to the chat header that begins its message.
    ['[1/27 22:50] 张三: 43/200\n[1/27 22:51] 李四:\n包马200\n别算了', '43×200', [
      t.takenBack('包马200', '别算了'), cancelled('别算', '别算了'),
    ]],
    ['王五 3/10 13:57\n43/200\n赵六 3/10 13:58\n01.02各100\n❌', '43×200', [
      t.takenBack('01.02各100', '❌'), cancelled('❌', '❌'),
    ]],
    // A line already flagged keeps its own error; the lines after the take-back read as usual.
    ['123/50\n取消\n5/10', '5×10', [left('1', '123/50'), cancelled('取消', '取消')]],
  ])('%j stakes %j', readsAs);

  it.each([['改天 43/200'], ['43/200 退休金']])('%j: a word that only holds a take-back word takes nothing back', async (text) => {
    const result = await parse(`01.02各100\n${text}`);
    expect(result.stakes).toBe('1,2×100');
    expect(result.messages.some((m) => m.includes('撤销或更改'))).toBe(false);
  });
});

describe('dates and indices', () => {
  it.each([
    ['王五 3/10 13:57', '', []],
    ['[1/27 22:50]', '', []],
    ['19/06/2026', '', []],
    ['[19/06/2026 01:19] 张三：01/100', '1×100', []],
    // A year far from today's makes no date: the text is a bet read in part.
    ['21/2/1000', '', [unread('21/2/1000')]],
    // A day and month before a time with no name or bracket before them may be a bet.
    ['14/5 6:18 包马20', '', [left('14/5 6:18', '14/5 6:18 包马20')]],
    ['2026-06-19 01:19 张三：43/200', '43×200', []],
    // Written like a day and month but none, it is a bet beside a time.
    ['43/20 12:30', '43×20', []],
    // Beside a time elsewhere in the line, a day and month is set apart and said.
    ['01.02各100 5/10 12:30', '', [left('5/10 12:30', '01.02各100 5/10 12:30')]],
    // An order's index at the start of a line is no number of its bet.
    ['1. 43各500', '43×500', []],
    ['(1) 43/200', '43×200', []],
    ['（1）43/200', '43×200', []],
    ['1) 43/200', '43×200', []],
    ['1）43/200', '43×200', []],
    ['1、包马200', `${HORSE}×50`, []],
    ['1、01.02各100', '1,2×100', []],
    // A list of 、 that goes on is a list.
    ['1、5、24各5', '1,5,24×5', []],
    ['1、2各10\n3、4各20', '1,2×10 3,4×20', []],
    ['1.100米', '1×100', []],
  ])('%j stakes %j', readsAs);
});

describe('bet types the program does not take', () => {
  it.each([
    ['平特牛20', '平特'], ['平码04/50', '平码'], ['正特20/5', '正特'], ['正码3/100', '正码'], ['尾2/30', '尾'],
    ['头4/5', '头'], ['2尾各10', '尾'], ['连肖蛇、猴20', '连肖'], ['連肖蛇猴20', '連肖'], ['二全中14/5', '二全中'],
    ['三中三 1.2.3各10', '三中三'], ['二中二14.15各10', '二中二'], ['特碰 14/5', '特碰'], ['合肖 马羊20', '合肖'],
    ['红波20', '红波'], ['藍波50', '藍波'], ['单双 单100', '单双'], ['大小 大50', '大小'], ['合单20', '合'],
    // Heading the bets after a colon.
    ['小：5 14 15各 2米', '小'], ['大单：20.1米', '大单'], ['头：4/10.5', '头'], ['合: 2/50', '合'],
  ])('%j names %j', async (text, type) => {
    const result = await parse(text);
    expect(result.stakes).toBe('');
    expect(result.messages).toEqual([betType(type, text)]);
  });

  it.each([
    ['特码43/200', '43×200', []],
    ['特43/200', '43×200', []],
    ['特肖龙100', '2,14,26,38×25', []],
    // 合计 is no bet type, but no harmless word either.
    ['合计 43/200', '', [left('合计', '合计 43/200')]],
    ['猪头 43/200', '', [left('猪头', '猪头 43/200')]],
    // Inside a sender's name they name no type.
    ['老大：43/200', '43×200', []],
  ])('%j stakes %j', readsAs);
});

describe('a 各 with no amount after it keeps slash from reading', () => {
  it.each([
    ['12/30各', '', [unread('12/30各')]],
    ['45/15各\n100元', '', [unread('45/15各'), unread('100元')]],
    ['26/31各¥30', '', [unread('26/31各¥30')]],
    ['26/31各。', '', [unread('26/31各。')]],
    ['26/31各👍', '', [unread('26/31各👍')]],
    ['26/31各元', '', [unread('26/31各元')]],
    // The 各 of a word is no each marker.
    ['43/200 各位老板', '43×200', []],
  ])('%j stakes %j', readsAs);
});
