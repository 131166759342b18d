// The words by which a chat line cancels or corrects a bet. Such a line books nothing: booking
// the bet it takes back, or both sides of a correction, would stake money nobody means to bet,
// so the bookmaker settles it by hand.
import { isDigit, isOtherNumeralCode, HORIZONTAL_SPACE_CLASS as H } from './textClasses';

// In simplified and traditional characters; the everyday words of a chat as well as the formal
// ones. Each may be written with white space between its characters (「取 消」).
const WORDS = [
  '取消', '撤销', '撤銷', '撤回', '撤单', '撤單', '撤掉', '作废', '作廢', '删除', '刪除', '删掉', '刪掉', '删了', '刪了',
  '去掉', '划掉', '劃掉', '退单', '退單', '退掉', '退回', '退', '更正', '更改', '修改', '改为', '改為', '改成', '改',
  '换成', '換成', '换', '換', '替换', '替換', '应该是', '應該是', '应为', '應為', '错了', '錯了', '打错', '打錯',
  '写错', '寫錯', '搞错', '搞錯', '弄错', '弄錯', '算错', '算錯', '下错', '下錯', '报错', '報錯', '不要', '不算', '不买',
  '不買', '作罢', '作罷', '无效', '無效',
  // Everyday and Cantonese chat: don't count it, don't want it, lower it, take it off.
  '别算', '別算', '别买', '別買', '别下', '別下', '算了', '唔要', '唔算', '唔计', '唔計', '唔买', '唔買', '唔落', '唔好算',
  '减', '減', '扣',
  // Marks that strike a bet out.
  '❌', '❎', '✖', '✗', '✘', '🚫',
];
// Words that hold one of those by accident and read normally.
const ORDINARY_WORDS = ['改天', '改日', '退休'];
// Single characters that correct only between two amounts or bets (「43/200 改 43/300」).
const ONLY_BETWEEN_AMOUNTS = new Set(['改', '换', '換']);
const COLONS = new Set([':'.charCodeAt(0), '：'.charCodeAt(0)]);

const spaced = (word: string) => Array.from(word).join(`[${H}]*`);
// The longer words first, so that 「改为」 is named rather than 「改」; the ordinary words before all.
const BY_LENGTH = [...WORDS].sort((a, b) => b.length - a.length);
const FIND = new RegExp(`(${ORDINARY_WORDS.join('|')})|${BY_LENGTH.map(spaced).join('|')}`, 'g');

// The first characters of the words: a line that holds none of them (most bet lines) holds no
// word, and one walk of it costs less than the search.
const FIRST_CHARACTERS = new Uint8Array(0x10000);
for (const word of [...WORDS, ...ORDINARY_WORDS]) FIRST_CHARACTERS[word.charCodeAt(0)] = 1;

function mayHoldWord(line: string): boolean {
  for (let i = 0; i < line.length; i++) if (FIRST_CHARACTERS[line.charCodeAt(i)] === 1) return true;
  return false;
}

function isAmountCharacter(code: number): boolean {
  return isDigit(code) || isOtherNumeralCode(code);
}

/**
 * The first cancel or correction word of the line as written, or null. 改 and 换 alone correct
 * only between two amounts or bets, or before a colon; elsewhere they are ordinary words (「老王改」), as are words
 * like 改天. One pass over the line, however many of these it holds.
 */
export function cancelWordIn(line: string): string | null {
  if (!mayHoldWord(line)) return null;
  let firstAmount = -1;
  let lastAmount = -1;
  FIND.lastIndex = 0;
  for (let match = FIND.exec(line); match; match = FIND.exec(line)) {
    if (match[1] !== undefined) continue;
    if (!ONLY_BETWEEN_AMOUNTS.has(match[0])) return match[0];
    // 「改：34.100.1米」: a colon after it heads the bet it changes to.
    if (COLONS.has(line.charCodeAt(match.index + match[0].length))) return match[0];
    if (firstAmount < 0) {
      for (let i = 0; i < line.length; i++) {
        if (isAmountCharacter(line.charCodeAt(i))) {
          if (firstAmount < 0) firstAmount = i;
          lastAmount = i;
        }
      }
      if (firstAmount < 0) return null;
    }
    if (firstAmount < match.index && lastAmount > match.index) return match[0];
  }
  return null;
}
