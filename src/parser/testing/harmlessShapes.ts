// Text customers write beside their bets that changes no money: greetings, thanks and
// politeness, a sender's name before a colon, a chat app's header, tags, mentions of a plain
// name, emoji. A line of bets with it must be read exactly (the measure wants at least 95 % of
// such lines exact), or flagged with nothing booked; never with a bet of its own.
import type { Piece } from './pieces';
import type { SeededRandom as Random } from './random';
import { plainTime, two } from './betTexts';

const GREETINGS = ['老板好', '你好', '早上好', '晚上好', '老板', '各位老板好', '各位好', '各位', '老板晚上好', '哈喽'];
const THANKS = ['谢谢', '谢谢老板', '辛苦了', '辛苦', '麻烦了', '麻烦', '感谢', '多谢', '麻烦老板', '谢谢各位', '请查收'];
// Names of senders and mentions: a name before a colon may hold a numeral (张三：); a mention's
// may not. Names holding a sign (龙哥) are left out: the sign formats would read the sign.
const SENDERS = ['老陈', '小李', '阿明', '刘姐', '陈生', '黄太', 'Tom', '老板娘', '张三', '李四', '王五'];
const MENTIONED = ['阿明', '小李', 'Tom', '老板娘', '阿芳', '陈生', '小美', '刘姐'];
const TAGS = ['[图片]', '[表情]', '[语音]', '[动画表情]', '[捂脸]', '[抱拳]'];
// Emoji that carry no number and no mark (no keycap, no ❌ or ✅).
const EMOJI = ['🙏', '👍', '😊', '🧧', '🌹', '👌', '🤝', '😄', '🎉', '❤️', '💪', '🙏🙏'];

const COLONS = ['：', ':', '： '];
// Day and month stay within 1 to 49, where a slash between them reads like a bet.
const dayMonth = (r: Random) => `${r.int(1, 12)}/${r.int(1, 28)}`;

/** The headers chat apps put before a message: a name and a time, a date and a time. */
const HEADERS: ReadonlyArray<(r: Random, name: string) => string> = [
  (r, name) => `${name} ${dayMonth(r)} ${plainTime(r)}`,
  (r, name) => `[${dayMonth(r)} ${plainTime(r)}] ${name}${r.pick(COLONS)}`,
  (r, name) => `[${two(r.int(1, 28))}/${two(r.int(1, 12))}/${r.int(2024, 2027)} ${plainTime(r)}] ${name}${r.pick(COLONS)}`,
  (r, name) => `${name} ${r.int(2024, 2027)}/${two(r.int(1, 12))}/${two(r.int(1, 28))} ${plainTime(r)}`,
  (r, name) => `${r.int(2024, 2027)}-${two(r.int(1, 12))}-${two(r.int(1, 28))} ${plainTime(r)} ${name}`,
  (r, name) => `${name}  ${plainTime(r)}`,
];

/** A chat app's header for a message: a name and a time, or a date and a time. */
export const chatHeader = (r: Random) => r.pick(HEADERS)(r, r.pick(SENDERS));
/** A sender's name before a colon, as a line of its own or at a line's start. */
export const senderName = (r: Random) => `${r.pick(SENDERS)}${r.pick(COLONS)}`;
/** A word of thanks, a greeting or politeness, as a line of its own. */
export const politeWords = (r: Random) => r.pick([...GREETINGS, ...THANKS]);

/** A harmless piece: at a line's start (`first`), or anywhere and now and then glued to a bet. */
const harmless = (text: string, shape: string, at: 'first' | 'anywhere' | 'apart' = 'anywhere'): Piece =>
  ({ text, stakes: [], mode: 'either', shapes: [shape], ...(at === 'first' ? { first: true } : {}), ...(at === 'anywhere' ? { glues: true } : {}) });

/** Every harmless shape, each making one piece of a line. */
export const HARMLESS_SHAPES: Readonly<Record<string, (r: Random) => Piece>> = {
  greeting: (r) => harmless(r.pick(GREETINGS), 'greeting'),
  thanks: (r) => harmless(r.pick(THANKS), 'thanks'),
  name: (r) => harmless(senderName(r), 'name', 'first'),
  header: (r) => harmless(chatHeader(r), 'header', 'first'),
  tag: (r) => harmless(r.pick(TAGS), 'tag'),
  mention: (r) => harmless(`@${r.pick(MENTIONED)}${r.next() < 0.2 ? ` @${r.pick(MENTIONED)}` : ''}`, 'mention', 'apart'),
  emoji: (r) => harmless(r.pick(EMOJI), 'emoji'),
};
