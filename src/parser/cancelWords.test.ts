import { describe, expect, it } from 'vitest';
import { cancelWordIn } from './cancelWords';

describe('cancel and correction words', () => {
  it.each([
    ['取消01各100', '取消'],
    // Traditional forms, words spaced apart, everyday words.
    ['撤銷 01各100', '撤銷'], ['01各100 作廢', '作廢'], ['刪除43/200', '刪除'], ['退單 43/200', '退單'],
    ['取 消 43/200', '取 消'], ['43/200 撤　销', '撤　销'],
    ['01各100 不要了', '不要'], ['34/200元退', '退'], ['43/200 不算', '不算'], ['43/200 换成 43/300', '换成'],
    ['43/200 应该是43/300', '应该是'], ['01各100 错了 01各200', '错了'], ['43/200 打错', '打错'], ['43/200 應該是43/300', '應該是'],
    // 改 and 换 alone correct between two amounts or bets.
    ['43/200 改 43/300', '改'], ['43/200换43/300', '换'], ['龙100改马１００', '改'],
    // Or before a colon that heads the bet it changes to.
    ['改：34.100.1米', '改'], ['换: 43/300', '换'],
  ])('%j names %j', (line, word) => {
    expect(cancelWordIn(line)).toBe(word);
  });

  it.each([['43/200 改天再说'], ['改日 43/200'], ['老王改 43/200'], ['43/200 换'], ['43/200 不错'], ['谢谢老板'], ['改'.repeat(2000)]])(
    '%j holds none', (line) => {
      expect(cancelWordIn(line)).toBeNull();
    },
  );
});
