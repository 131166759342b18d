// The words by which a chat line cancels or corrects a bet. Such a line books nothing: booking
// the bet it takes back, or both sides of a correction, would stake money nobody means to bet,
// so the bookmaker settles it by hand.
import { OTHER_NUMERAL_CLASS } from './textClasses';

const WORDS = /取消|撤销|撤回|撤单|作废|删除|删掉|退单|更正|改为|改成|改/g;
// An amount, in digits of either width or in Chinese numerals.
const AMOUNT_CHARACTER = new RegExp(`[0-9${OTHER_NUMERAL_CLASS}]`);

/**
 * The first cancel or correction word of the line, or null. 改 alone corrects only between
 * two amounts or bets (「43/200 改 43/300」); elsewhere it is an ordinary word (「改天」).
 */
export function cancelWordIn(line: string): string | null {
  WORDS.lastIndex = 0;
  for (let match = WORDS.exec(line); match; match = WORDS.exec(line)) {
    if (match[0] !== '改') return match[0];
    if (AMOUNT_CHARACTER.test(line.slice(0, match.index)) && AMOUNT_CHARACTER.test(line.slice(match.index + 1))) return '改';
  }
  return null;
}
