// What a line that books a bet may leave unread and still be booked: the one table of text that
// is known not to change a stake. Anything else left beside a bet (an unknown word, a numeral,
// a symbol) may be part of it, so the line books nothing and is flagged instead.
import { endsName } from './leftOver';
import {
  isDigit, isFullWidthDigit, isOtherNumeralCode, isPlaceholderCode, isWhiteSpace, HORIZONTAL_SPACE_CLASS as H,
} from './textClasses';

// The words of the formats and units the parser reads, as they stay beside a bet read
// (「生肖」 of 「生肖龙各50」, 「米」 of 「18/950米」, 「元」 of 「1、2各1.5元」, 「各」 of 「5.10米各」).
const FORMAT_WORDS = [
  '生肖', '特码', '特碼', '特肖', '特', '一肖', '肖', '码', '碼', '各', '包', '数', '數', '号', '號', '米', '元', '块', '塊', '蚊',
  '个', '個', '¥', '￥', '下注', '投注', '买', '買', '来', '來', '押',
];
// Greetings, thanks and politeness: what a customer writes beside a bet that cannot change it.
const POLITE_WORDS = [
  '老板', '老闆', '老板娘', '老闆娘', '老细', '老細', '各位', '大家', '你好', '您好', '早上好', '晚上好', '下午好', '早安', '晚安',
  '早', '好的', '好', '谢谢', '謝謝', '多谢', '多謝', '多谢晒', '多謝晒', '感谢', '感謝', '谢了', '謝了', '麻烦', '麻煩', '辛苦',
  '请', '請', '唔该', '唔該', '拜托', '拜託', '感恩', '收到', '祝', '发财', '發財', '恭喜', '好运', '好運', '大吉', '兄弟',
  '大哥', '哥', '美女', '帅哥', '帥哥', '靓仔', '靚仔', '亲', '親', '在吗', '在嗎', '哈哈', '哈', '嗯', '了', '啊', '呀', '啦',
  '吧', '哦', '喔', '嘛', '呢', '哈喽', '哈啰', '嗨', 'hi', 'Hi', 'hello', 'Hello', '请查收', '查收', '收下', '谢啦', '拜拜', 'ok', 'OK', 'Ok',
];

// The parts of the day, which go with a time set apart (「下午⟨3点⟩」).
const DAY_PARTS = ['上午', '下午', '中午', '晚上', '早上', '凌晨', '傍晚', '今晚', '今早'];

const WORDS_BY_FIRST = new Map<number, string[]>();
for (const word of [...FORMAT_WORDS, ...POLITE_WORDS, ...DAY_PARTS].sort((a, b) => b.length - a.length)) {
  const first = word.charCodeAt(0);
  WORDS_BY_FIRST.set(first, [...(WORDS_BY_FIRST.get(first) ?? []), word]);
}

function harmlessWordEnd(text: string, i: number): number {
  for (const word of WORDS_BY_FIRST.get(text.charCodeAt(i)) ?? []) if (text.startsWith(word, i)) return i + word.length;
  return -1;
}

// Punctuation and emoji, which carry no number and no mark (the marks that take a bet back
// make the line a take-back before it is read). An @ is a mention's, set apart where it has a name.
// A run stops before an opening bracket, which may begin a tag (「；[抱拳]」).
const PUNCTUATION_OR_EMOJI = /(?:(?![@＠[【])[\p{P}\p{Extended_Pictographic}\p{Emoji_Modifier}\u{1f1e6}-\u{1f1ff}~～])+/uy;

const C_OPEN_BRACKET = '['.charCodeAt(0);
const C_OPEN_LENTICULAR = '【'.charCodeAt(0);

/** A tag a chat app writes in brackets (「[图片]」, 「【语音】」): a short word holding no numeral. */
function tagEnd(text: string, i: number): number {
  const open = text[i];
  const close = open === '[' ? ']' : open === '【' ? '】' : null;
  if (close === null) return -1;
  for (let j = i + 1; j < text.length && j <= i + 9; j++) {
    if (text[j] === close) return j > i + 1 ? j + 1 : -1;
    const code = text.charCodeAt(j);
    if (isWhiteSpace(code) || isDigit(code) || isFullWidthDigit(code) || isOtherNumeralCode(code) || isPlaceholderCode(code)) return -1;
  }
  return -1;
}

// A chat header or a name before a colon where the line begins: 「张三：」, 「王五 ⟨3/10⟩ ⟨13:57⟩」,
// 「[⟨1/27⟩ ⟨22:50⟩] 张三:」, and after a date and a time a name without a colon too (「⟨2026-05-24⟩
// ⟨00:37⟩ Tom」); a name glued to a time is no header's (「加急⟨04点⟩」). Here ⟨…⟩, a time, date or mention set apart, is written \u0001.
const NAME = `[^\\s\\d０-９:：,，、;；。\\u0001\\[\\]【】()（）\\ue000-\\uf8ff]{1,20}`;
const HEADER = new RegExp(
  `^(?:[${H}]*\\u0001[${H}]*\\u0001[${H}]+${NAME}(?=[${H}]|$)`
  + `|[${H}]*(?:[\\[【(（][${H}]*)?(?:${NAME}[${H}]+)?(?:\\u0001[${H}]*)+(?:[\\]】)）][${H}]*)?(?:${NAME}[${H}]*[:：])?`
  + `|[${H}]*${NAME}[${H}]*[:：])`,
);

/**
 * Where the header or name that begins both the rest and the line ends, or 0. A numeral in the
 * name must end it (「张三：」), as a name's numeral does.
 */
function headerEnd(marked: string, rest: string, line: string): number {
  // A header is short: only the first characters are searched, however long the rest.
  const match = HEADER.exec(marked.slice(0, 80));
  if (!match) return 0;
  const written = rest.slice(0, match[0].length).trim();
  if (!line.trimStart().startsWith(written)) return 0;
  for (let i = 0; i < match[0].length; i++) if (isOtherNumeralCode(marked.charCodeAt(i)) && !endsName(marked, i)) return 0;
  return match[0].length;
}

/**
 * Whether all that a line left unread is harmless (see above). `rest` and `line` are as the
 * formats read them; `quiet` tells the parts set apart that change no stake (a real time or
 * date, a mention, an index) from those that do.
 */
export function isHarmlessRest(rest: string, line: string, quiet: (placeholder: number) => boolean = () => false): boolean {
  let marked = rest;
  if (/[\ue000-\uf8ff]/.test(rest)) {
    marked = '';
    for (let i = 0; i < rest.length; i++) {
      const code = rest.charCodeAt(i);
      marked += isPlaceholderCode(code) && quiet(code) ? '\u0001' : rest[i];
    }
  }
  for (let i = headerEnd(marked, rest, line); i < marked.length;) {
    const code = marked.charCodeAt(i);
    if (isWhiteSpace(code) || code === 1) {
      i++;
      continue;
    }
    const word = harmlessWordEnd(marked, i);
    if (word > i) {
      i = word;
      continue;
    }
    const tag = tagEnd(marked, i);
    if (tag > i) {
      i = tag;
      continue;
    }
    if (code === C_OPEN_BRACKET || code === C_OPEN_LENTICULAR) {
      i++;
      continue;
    }
    PUNCTUATION_OR_EMOJI.lastIndex = i;
    if (!PUNCTUATION_OR_EMOJI.test(marked)) return false;
    i = PUNCTUATION_OR_EMOJI.lastIndex;
  }
  return true;
}
