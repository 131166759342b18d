import { describe, expect, it } from 'vitest';
import { mayHoldBet } from './leftOver';

describe('left-over text that could change a bet', () => {
  it.each([
    // Numerals of every script.
    ['123'], ['１２'], ['五十'], ['两百'], ['伍佰'], ['壹'], ['〇'], ['零'], ['半'], ['萬'], ['兩'],
    ['块五'], ['老板 三百'], ['各三'], ['龙三'],
    // Signs of either script, an @, words that take back or change a bet.
    ['小龙'], ['龍'], ['馬'], ['雞'], ['豬'], ['鷄'], ['@'], ['@阿明'], ['不要了'], ['退'], ['作廢'], ['取 消'],
  ])('%j is flagged', (text) => {
    expect(mayHoldBet(text)).toBe(true);
  });

  it.each([
    ['生肖'], ['谢谢'], ['abc'], ['米'], ['元'], ['（备注）'], ['k歌'], ['wx已转'],
    // Names that end with a numeral, filler words that hold one, words that only look like a correction.
    ['张三'], ['老三'], ['李四：'], ['王五'], ['千万别漏了'], ['万一中了'], ['十分感谢'], ['百分百'], ['万事如意'],
    ['一起发财'], ['星期三见'], ['改天再说'], ['老王改'], ['不错'],
  ])('%j stays quiet', (text) => {
    expect(mayHoldBet(text)).toBe(false);
  });
});
