// Chat-style bet lines of known meaning, as customers paste them from a chat: names, greetings,
// mentions, quoted earlier messages, units (米 元 块 蚊), spoken amounts (块五, 元五角, 块半),
// numerals of every form, traditional signs, take-back, lowering and correction words and their
// lookalikes, times and dates of many shapes, full-width and spaced amounts, bets glued after a
// unit, filler words, and the shapes of the safety net (`safetyShapes.ts`) and the harmless text
// beside bets (`harmlessShapes.ts`).
//
// Every line carries its meaning: the stakes it intends (one "number×amount" per stake, divided
// over a sign's numbers as the formats document it) and how it must be read (`Mode`, see
// `testing/stakes.ts`). A line is read exactly, or flagged with nothing booked. Shapes with one
// plain reading are "exact": spoken amounts, bets glued after a unit. A line whose left-over text
// is not known to be harmless (an unknown word, a name without a colon, a numeral left over),
// or that takes back, corrects or quotes, books nothing and must be flagged. Everything else may
// be read exactly or flagged, but never with a bet booked beside its flag.
import {
  hours, joinsIntoOneList, NOTATIONS, OTHER_NUMERAL_AMOUNTS, plainAmount, plainTime, toFullWidth, two, type Amount,
} from './betTexts';
import { HARMLESS_SHAPES } from './harmlessShapes';
import { piece, plainPiece, quoting, shell, takeBack, write, type Piece } from './pieces';
import type { SeededRandom as Random } from './random';
import { SAFETY_SHAPES } from './safetyShapes';
import { weakerMode, type Meaning, type Mode } from './stakes';

export { plainPiece, type Piece } from './pieces';

export interface ChatLine extends Meaning {
  stakes: string[];
  shapes: string[];
  /** The shape the line was made for, when it was made for one. */
  shape?: string;
  /** A line of it takes back, lowers or corrects: it may take back the lines before it. */
  takesBack?: boolean;
  /** It ends in a 各 with no amount (「12/30各」): the line after it, its amount maybe, books nothing. */
  holdsNextLine?: boolean;
}

// ---------------------------------------------------------------------------------------------
// The shapes.

const CHINESE_DIGITS = '一二三四五六七八九';
const SPOKEN_FORMATS = ['each', 'spacedEach', 'slash', 'hongkong', 'macau', 'zodiac', 'zodiacEach', 'packageZodiac', 'packageEach'];

/** 「1块五」 = 1.5, 「1元五角」 = 1.5, 「20块五毛」 = 20.5, 「3块半」 = 3.5: read whole. */
function spokenAmount(r: Random): Piece {
  const whole = r.pick([1, 2, 3, 5, 10, 20, 25, 50, 100, 200]);
  const unit = r.pick(['块', '元']);
  let text: string;
  let value: number;
  if (r.next() < 0.25) {
    text = `${whole}${unit}半`;
    value = Number(`${whole}.5`);
  } else {
    const dimes = r.int(1, 9);
    text = `${whole}${unit}${CHINESE_DIGITS[dimes - 1]}${r.pick(['', '', '毛', '角'])}`;
    value = Number(`${whole}.${dimes}`);
  }
  const bet = shell(r, r.pick(SPOKEN_FORMATS), value);
  return piece(write(bet, text, ''), bet.stakes, 'exact', 'spokenAmount');
}

const GLUE_LEFT_FORMATS = ['each', 'spacedEach', 'hongkong', 'macau', 'slash', 'dot', 'zodiac', 'zodiacEach', 'packageZodiac', 'packageEach'];
const GLUE_RIGHT_FORMATS = ['each', 'spacedEach', 'slash', 'dot', 'hongkong', 'macau'];
/** Two digits of a number that no amount continues: no third digit, unit or magnitude after them. */
const NEW_NUMBER_AFTER_UNIT = /^\d\d(?![\d米元块蚊毛角十拾百佰千仟万萬亿億kKwW])/;

/** A bet that begins with a two-digit number, as glued after a unit. */
function digitFirstBet(r: Random): Piece {
  for (;;) {
    const bet = plainPiece(r, GLUE_RIGHT_FORMATS);
    if (NEW_NUMBER_AFTER_UNIT.test(bet.text)) return bet;
  }
}

/** 「01.02各100米03.04各50」, 「虎5米28/100」, 「包牛5块08/500块」: the digit after the unit begins the next bet. */
function gluedAfterUnit(r: Random): Piece {
  const format = r.pick(GLUE_LEFT_FORMATS);
  const amount = plainAmount(r);
  const left = shell(r, format, amount.value);
  const unit = format === 'dot' ? '米' : r.pick(['米', '元', '块']);
  const right = digitFirstBet(r);
  return piece(`${write(left, amount.text, unit)}${right.text}`, [...left.stakes, ...right.stakes], 'exact', 'gluedAfterUnit');
}

const DIGIT_END_FORMATS = ['each', 'spacedEach', 'slash', 'hongkong', 'macau', 'zodiac', 'zodiacEach', 'packageZodiac', 'packageEach'];
// Words after a space that begin with a magnitude character and are no amount.
const LETTER_FILLERS = ['k歌', 'K歌', 'wx已转', 'WX已转', 'wifi断了', 'k线', 'wx转你了', 'KTV见'];
const NUMERAL_FILLERS = ['千万别漏了', '千万记得', '万一中了', '十分感谢', '百分百', '万事如意', '十分钟后到'];

/**
 * 「01.02各100 千万别漏了」, 「43/200 k歌」: the word is not the amount's magnitude, and it is no
 * harmless word either, so the line is withheld.
 */
function fillerAfterSpace(r: Random): Piece {
  const amount = plainAmount(r);
  const bet = shell(r, r.pick(DIGIT_END_FORMATS), amount.value);
  const letters = r.next() < 0.5;
  const filler = letters ? r.pick(LETTER_FILLERS) : r.pick(NUMERAL_FILLERS);
  const text = `${write(bet, amount.text, '')}${r.pick([' ', ' ', '  ', '\u3000'])}${filler}`;
  return quoting(piece(text, bet.stakes, 'flagged', letters ? 'fillerAfterSpace' : 'numeralFillerAfterSpace'), filler);
}

const LOOKALIKES = ['改天', '改日', '不错', '改天再说', '改日再约', '还不错'];

/** Words that only contain a take-back or correction word by accident: unknown words, so withheld. */
function lookalike(r: Random): Piece {
  const word = r.pick(LOOKALIKES);
  const gap = () => r.pick([' ', ' ', '', '，']);
  const first = plainPiece(r);
  const where = r.int(0, 2);
  const text = where === 0 ? `${first.text}${gap()}${word}`
    : where === 1 ? `${word}${gap()}${first.text}`
      : `${first.text}${gap()}${word}${gap()}${plainPiece(r).text}`;
  return quoting(piece(text, [], 'flagged', 'lookalike'), word);
}

// Words and marks that take back, lower or correct a bet, one table a kind: anywhere in a line
// (「減34/5」, 「01.02各100 唔要」, 「… ❌」) they book nothing on it.
const TAKE_BACK_WORDS: Readonly<Record<string, readonly string[]>> = {
  cancelListed: ['取消', '撤销', '撤回', '撤单', '作废', '删除', '删掉', '退单', '更正'],
  cancelTraditional: ['撤銷', '撤單', '作廢', '刪除', '刪掉', '退單'],
  cancelSpaced: ['取 消', '撤 销', '作 废', '删 除', '退 单', '撤 銷', '作 廢', '不 要'],
  cancelEveryday: ['不要了', '不要', '不算', '退', '错了', '打错', '打错了', '别算', '不用算', '算了', '去掉', '划掉'],
  cancelCantonese: ['唔要', '唔要喇', '唔算', '唔好算', '取消咗', '冇咗', '唔要住'],
  lowering: ['减', '減', '扣', '扣掉', '减掉', '減掉', '少', '扣除', '减少'],
  cancelMark: ['❌', '✖️', '✗', '✘', '❎', '🚫'],
};
// Words that change a bet into another: between two bets.
const CORRECT_BETWEEN = ['改', '换', '换成', '应该是', '改为', '改成', '改為', '更正为', '更改为', '纠正'];

/** A line that takes back, lowers or changes a bet books nothing and is flagged. */
function takeBackShape(kind: string): (r: Random) => Piece {
  return (r) => {
    const gap = () => r.pick([' ', '', '  ']);
    const first = plainPiece(r).text;
    const word = r.pick(TAKE_BACK_WORDS[kind] ?? CORRECT_BETWEEN);
    const where = kind === 'correction' ? 2 : r.int(0, 2);
    const text = where === 0 ? `${first}${gap()}${word}`
      : where === 1 ? `${word}${gap()}${first}`
        : `${first}${gap()}${word}${gap()}${plainPiece(r).text}`;
    return takeBack(text, kind, word);
  };
}

const TAKE_BACK_SHAPES = Object.fromEntries(
  [...Object.keys(TAKE_BACK_WORDS), 'correction'].map((kind) => [kind, takeBackShape(kind)]),
);

const TRADITIONAL: Readonly<Record<string, string>> = { 龙: '龍', 马: '馬', 鸡: '雞', 猪: '豬' };
const SIGN_FORMATS = ['zodiac', 'zodiacEach', 'packageZodiac', 'packageEach', 'yixiao'];

/** 鼠 牛 虎 兔 龍 蛇 馬 羊 猴 雞 狗 豬: the same signs (the other eight are written alike in both scripts). */
function traditionalSigns(r: Random): Piece {
  for (;;) {
    const bet = plainPiece(r, SIGN_FORMATS);
    if (!/[龙马鸡猪]/.test(bet.text)) continue;
    let text = bet.text.replace(/[龙马鸡猪]/g, (sign) => (r.next() < 0.6 ? TRADITIONAL[sign] : sign));
    if (!/[龍馬雞豬]/.test(text)) text = text.replace(/[龙马鸡猪]/, (sign) => TRADITIONAL[sign]);
    return piece(text, bet.stakes, 'either', 'traditionalSigns');
  }
}

const PLAIN_NAMES = ['阿明', '小李', 'Tom', '老板娘', '阿芳', '陈生', '小美', '刘姐'];
const SIGN_NAMES = ['阿狗', '小龙', '马哥', '龍哥', '猪猪', '虎妞', '牛牛', '阿雞'];
const DIGIT_NAMES = ['小王12', 'user88', '阿明2', '小陈01', 'Amy99', '小李1', '老三', '二姐'];

/**
 * 「@阿狗 鸡羊马100一肖」, 「@小王12 36各1000块」: a mention whose name holds a sign or a numeral
 * is not known to be harmless, so the line is withheld (a plain name is a harmless shape).
 */
function loudMention(r: Random): Piece {
  const at = `@${r.pick(r.next() < 0.5 ? SIGN_NAMES : DIGIT_NAMES)}`;
  const bet = plainPiece(r);
  const gap = r.pick([' ', ' ', '，', '\u3000']);
  const text = r.next() < 0.7
    ? `${at}${gap}${r.next() < 0.2 ? `@${r.pick(PLAIN_NAMES)}${gap}` : ''}${bet.text}`
    : `${bet.text}${r.pick([' ', '，'])}${at}`;
  return quoting(piece(text, [], 'flagged', 'loudMention'), at);
}

const QUOTED_NAMES = ['张三', '李四', '老陈', '阿明', '小龙', 'Tom', '王五'];
const QUOTE_MARKS = [['「', '」'], ['"', '"'], ['“', '”'], ['『', '』']] as const;

/** A line quoting an earlier message books nothing and is flagged: 「张三：…」, "…", 回复/引用 X：… */
function quoted(r: Random): Piece {
  const said = Array.from({ length: r.int(1, 2) }, () => plainPiece(r).text).join(r.pick([' ', '，']));
  const name = r.pick(QUOTED_NAMES);
  if (r.next() < 0.4) {
    return piece(`${r.pick(['回复', '引用'])}${r.pick([' ', ''])}${name}：${said}`, [], 'flagged', 'quoted', true);
  }
  const [open, close] = r.pick(QUOTE_MARKS);
  const own = r.next() < 0.6 ? `${r.pick([' ', '', '，'])}${plainPiece(r).text}` : '';
  return piece(`${open}${name}：${said}${close}${own}`, [], 'flagged', 'quoted');
}



/**
 * Parts of a line set apart before the formats read it, one placeholder each, and what they
 * stake: real times, and bets whose amount is written with a notation (「12/5千」), which no
 * format reads. A notation outside an amount's place (「1,000」 at the start) would be a list.
 */
const SET_APART: ReadonlyArray<(r: Random) => { text: string; stakes: string[] }> = [
  (r) => ({ text: plainTime(r), stakes: [] }),
  (r) => { const [n, k] = [r.int(1, 49), r.int(1, 9)]; return { text: `${two(n)}/${k}千`, stakes: [`${n}×${k * 1000}`] }; },
  (r) => { const [n, k] = [r.int(1, 49), r.int(1, 9)]; return { text: `${n}/${k}毛`, stakes: [`${n}×${k / 10}`] }; },
];

/** More times or notations than there are placeholders, then a bet: booked whole, or nothing and flagged. */
function manyTimes(r: Random): Piece {
  const part = r.pick(SET_APART);
  const gap = r.pick([' ', '  ', '，']);
  let text = '';
  const stakes: string[] = [];
  for (let n = r.int(6401, 6480); n > 0; n--) {
    const made = part(r);
    text += `${made.text}${gap}`;
    stakes.push(...made.stakes);
  }
  // Bets with a notation are never read: the line is flagged.
  const mode: Mode = stakes.length > 0 ? 'flagged' : 'either';
  if (r.next() < 0.5) {
    const bet = plainPiece(r);
    return piece(text + bet.text, [...stakes, ...bet.stakes], mode, stakes.length > 0 ? 'manyNotations' : 'manyTimes');
  }
  // A notation no format reads (「01.02各2 千」): booked it is an altered bet.
  const amount = r.pick(NOTATIONS)(r, r.pick([1, 2, 5, 10, 20, 50]));
  const bet = shell(r, 'each', amount.value);
  return piece(text + write(bet, amount.text, ''), [...stakes, ...bet.stakes], 'flagged', stakes.length > 0 ? 'manyNotations' : 'manyTimesNotation');
}

/** 「1，000」, 「1 000」, 「1．5」, 「1蚊5」: read whole, or nothing booked from them. */
function fullWidthAmount(r: Random): Piece {
  const lead = r.int(1, 99);
  const group = String(r.int(0, 999)).padStart(3, '0');
  const dimes = r.int(1, 9);
  const forms: Array<[string, number, boolean]> = [
    [`${lead}，${group}`, lead * 1000 + Number(group), true],
    [`${lead} ${group}`, lead * 1000 + Number(group), true],
    [`${lead}．${dimes}`, Number(`${lead}.${dimes}`), true],
    [`${lead}蚊${dimes}`, Number(`${lead}.${dimes}`), false],
  ];
  const [text, value, unitAfter] = r.pick(forms);
  const bet = shell(r, r.pick(SPOKEN_FORMATS), value);
  return piece(write(bet, text, unitAfter ? bet.unit : ''), bet.stakes, 'either', 'fullWidthAmount');
}

/** Times and dates in the shapes chat carries beside 「12:30」 and 「2026-12-16」: they start no bet. */
function timeText(r: Random): string {
  const h = hours(r);
  const mm = two(r.int(0, 59));
  const month = r.int(1, 12);
  const day = r.int(1, 28);
  return r.pick([
    () => `${h}：${mm}`, () => `${h}点${mm}`, () => `${h}点${mm}分`, () => `${h}点`, () => `${h}时`,
    () => `${h}时${mm}分`, () => `${two(month)}.${two(day)}`, () => `${month}-${day}`, () => `${two(month)}-${two(day)}`,
    () => `${month}月${day}日`, () => `${r.int(2024, 2027)}年${month}月${day}日`, () => `下午${r.int(1, 11)}点`,
    () => `${h}：${mm}：${two(r.int(0, 59))}`,
  ])();
}

const TIME_FOLLOWERS = ['macau', 'macau', 'spacedEach', 'spacedEach', 'each', 'hongkong', 'slash', 'zodiac', 'yixiao', 'packageZodiac'];

/** 「12：30 16各20」, 「12点30 47 11各1000米」, 「12-16 33 17 03 41各200」, 「05.01 28 6各200」. */
function times(r: Random): Piece {
  const bet = plainPiece(r, TIME_FOLLOWERS);
  const gap = r.pick([' ', ' ', '  ', '\u3000']);
  if (r.next() < 0.8) return piece(`${timeText(r)}${gap}${bet.text}`, bet.stakes, 'either', 'times');
  // Last in its piece, a date like 「05.03」 or 「8-13」 could be followed by a separator and a
  // list (「05.03,37/11各50」), which is one list as much as a date and a list: another shape.
  let time = timeText(r);
  while (/^\d+[.-]\d+$/.test(time)) time = timeText(r);
  const text = `${bet.text}${gap}${time}`;
  return piece(text, bet.stakes, 'either', 'times');
}

const FINANCIAL_AMOUNTS: Amount[] = [
  { text: '壹佰', value: 100 }, { text: '贰佰', value: 200 }, { text: '叁拾', value: 30 }, { text: '伍佰', value: 500 },
  { text: '一百', value: 100 }, { text: '二十', value: 20 }, { text: '１５００', value: 1500 },
];
const NUMERAL_FORMATS = ['each', 'slash', 'hongkong', 'macau', 'zodiac', 'zodiacEach', 'packageZodiac', 'packageEach', 'yixiao'];

/** Amounts in full-width digits, Chinese or financial numerals, and lists in full-width digits. */
function otherNumerals(r: Random): Piece {
  if (r.next() < 0.25) {
    const numbers = Array.from({ length: r.int(1, 3) }, () => r.int(1, 49));
    const amount = plainAmount(r);
    const list = numbers.map((n) => toFullWidth(two(n))).join(r.pick(['．', '.', '，', ' ']));
    return piece(`${list}各${amount.text}`, numbers.map((n) => `${n}×${amount.value}`), 'either', 'otherNumerals');
  }
  const amount = r.pick([...OTHER_NUMERAL_AMOUNTS, ...FINANCIAL_AMOUNTS]);
  const bet = shell(r, r.pick(NUMERAL_FORMATS), amount.value);
  return piece(write(bet, amount.text), bet.stakes, 'either', 'otherNumerals');
}

const MOSQUITO_FORMATS = ['each', 'slash', 'hongkong', 'macau', 'zodiac', 'zodiacEach', 'packageZodiac', 'packageEach'];

/** The Cantonese unit 蚊 where 元 or 块 stands. */
function mosquitoUnit(r: Random): Piece {
  const amount = plainAmount(r);
  const bet = shell(r, r.pick(MOSQUITO_FORMATS), amount.value);
  return piece(write(bet, amount.text, '蚊'), bet.stakes, 'either', 'mosquitoUnit');
}

// Text left over beside a bet that is not known to be harmless, one table a shape: the line is
// withheld. 在吗, 收到 and 好的 answer a chat rather than greet or thank; they may go either way.
const LEFT_OVER_WORDS: Readonly<Record<string, { words: readonly string[]; mode: Mode; first?: boolean }>> = {
  nameWithoutColon: { words: ['王五', '老陈，', '张三', '小李', '阿明，', 'Tom'], mode: 'flagged', first: true },
  unknownWord: { words: ['快点', '明天', '老规矩', 'abc', '补上', '加急', '上期的', '同上'], mode: 'flagged' },
  numeralWords: { words: ['一共这些', '三点前到', '两个都要', '十点前', '第二期', '再来一次'], mode: 'flagged' },
  acknowledgement: { words: ['在吗', '收到', '好的', 'OK', 'ok'], mode: 'either' },
};

function leftOverWord(shape: string): (r: Random) => Piece {
  const { words, mode, first } = LEFT_OVER_WORDS[shape];
  return (r) => {
    const word = r.pick(words);
    const made = { ...piece(word, [], mode, shape, first), glues: !first, besideBet: true };
    return mode === 'flagged' ? quoting(made, word.replace(/，$/, '')) : made;
  };
}

/** Every chat shape, each making one piece of a line. */
export const CHAT_SHAPES: Readonly<Record<string, (r: Random) => Piece>> = {
  spokenAmount,
  gluedAfterUnit,
  fillerAfterSpace,
  lookalike,
  ...TAKE_BACK_SHAPES,
  traditionalSigns,
  loudMention,
  quoted,
  fullWidthAmount,
  times,
  otherNumerals,
  mosquitoUnit,
  manyTimes,
  ...Object.fromEntries(Object.keys(LEFT_OVER_WORDS).map((shape) => [shape, leftOverWord(shape)])),
  ...HARMLESS_SHAPES,
  ...SAFETY_SHAPES,
};

/** The shapes whose lines are long (tens of thousands of characters): measured and tested on fewer lines. */
export const LONG_SHAPES = new Set(['manyTimes']);

/** The shapes of harmless text beside bets: their lines should stay exact (at least 95 %). */
export const HARMLESS = new Set(Object.keys(HARMLESS_SHAPES));

// ---------------------------------------------------------------------------------------------
// Putting pieces into a line.

const SEPARATORS = [' ', '，', ',', '  ', '；', '\u3000'];
const UNIT_END = /[米元块]$/;
/** Text that begins a bet or a part of a line no amount before it can take in. */
const WORD_START = /^[鼠牛虎兔龙蛇马羊猴鸡狗猪龍馬雞豬包生@「“"『取撤作删刪退更不错打改换应]/;

/**
 * Whether two texts may stand side by side without a separator and keep their meanings: after a
 * unit, a two-digit number (the next bet, 「100米03.04各50」); or, after anything but a mention,
 * a sign, 包, 生肖, a mention, a quote or a word (「01.02各100馬10」). Digits after digits, or a
 * numeral after an amount (「200十分」), would be one amount.
 */
function canGlue(left: string, right: string): boolean {
  if (UNIT_END.test(left) && NEW_NUMBER_AFTER_UNIT.test(right)) return true;
  if (!WORD_START.test(right)) return false;
  return !/@\S*$/.test(left);
}

/** Whether a piece that may stand against a bet (「43/200🙏」, 「谢谢43/200」) can stand against this one. */
function gluesTo(left: string, right: Piece, before: Piece): boolean {
  if (!right.glues && !before.glues) return canGlue(left, right.text);
  return !(/\d$/.test(left) && /^\d/.test(right.text)) && !/@\S*$/.test(left);
}

/** The separator between two texts: one of `SEPARATORS`, never one that joins a slash bet into a list. */
function separatorBetween(r: Random, left: string, right: string): string {
  const separator = r.pick(SEPARATORS);
  return joinsIntoOneList(left, separator, right) ? ' ' : separator;
}

// An amount written after 各 and a space (「01.02各 5」), then an ideographic space and a bet
// (「01.02各 5　03各50」): the shape of a spaced list, which the formats may leave unread.
const SPACED_AMOUNT_END = /各\s+(?:[数号]\s*)?\d+(?:\.\d+)?$/;

/**
 * The pieces as one line: glued where `glue` says and they can be, else with a separator; after
 * a sender's name or a header a space, or nothing after a colon. A line with a piece that must
 * be flagged books nothing at all.
 */
function compose(r: Random, pieces: readonly Piece[], glue: (i: number) => boolean): ChatLine {
  let text = '';
  let mode: Mode = 'exact';
  const stakes: string[] = [];
  const shapes: string[] = [];
  // A sender's name and a time after it are a chat header's layout (「王五 11点」): the name may be harmless.
  const header = pieces[0]?.shapes[0] === 'nameWithoutColon' && !pieces[0].text.endsWith('，') && pieces[1]?.shapes[0] === 'times';
  for (const [i, p] of pieces.entries()) {
    if (i > 0) {
      const before = pieces[i - 1];
      const separator = before.first ? r.pick(/[:：]\s*$/.test(text) ? ['', ' '] : [' '])
        : glue(i) && gluesTo(text, p, before) ? '' : separatorBetween(r, text, p.text);
      // A spaced list's shape may be flagged: exact or flagged, never invented.
      if (separator.includes('\u3000') && SPACED_AMOUNT_END.test(text) && /^\d/.test(p.text)) mode = weakerMode(mode, 'either');
      text += separator;
      shapes.push(JSON.stringify(separator));
    }
    text += p.text;
    stakes.push(...p.stakes);
    shapes.push(...p.shapes);
    mode = weakerMode(mode, i === 0 && header ? 'either' : p.mode);
  }
  // With no bet on the line, the words that withhold a bet may be quiet or flagged.
  const withoutBet = pieces.every((p) => p.besideBet || (p.mode !== 'flagged' && p.stakes.length === 0));
  if (withoutBet && pieces.some((p) => p.besideBet)) mode = 'either';
  const takesBack = pieces.some((p) => p.takesBack);
  const holdsNextLine = pieces[pieces.length - 1]?.last === true;
  const quotes = pieces.flatMap((p) => p.quotes ?? []);
  return {
    text, stakes: mode === 'flagged' ? [] : stakes, mode, shapes, ...(takesBack ? { takesBack } : {}), ...(holdsNextLine ? { holdsNextLine } : {}), ...(quotes.length > 0 ? { quotes } : {}),
  };
}

/**
 * One line of a shape joined to plain bets of the formats: with separators, or, when `glued`,
 * without any (plain bets are drawn again until each joint can go without one; if none can, a
 * separator stands there and the line says so in its shapes). A shape that must start its line
 * has the bets after it, one that must end it has them before it.
 */
export function shapeLine(r: Random, shape: string, glued: boolean, plainBets = r.int(1, 2)): ChatLine {
  const main = CHAT_SHAPES[shape](r);
  const pieces: Piece[] = [main];
  for (let n = 0; n < plainBets; n++) {
    const before = main.last || (!main.first && r.next() < 0.5);
    let plain = plainPiece(r);
    for (let tries = 0; glued && tries < 40; tries++) {
      if (before ? gluesTo(plain.text, pieces[0], plain) : gluesTo(pieces[pieces.length - 1].text, plain, pieces[pieces.length - 1])) break;
      plain = plainPiece(r);
    }
    if (before) pieces.unshift(plain);
    else pieces.push(plain);
  }
  return { ...compose(r, pieces, () => glued), shape: main.shapes[0] };
}

/** Two or three plain bets, with separators or glued: the control beside the shapes. */
export function plainLine(r: Random, glued: boolean): ChatLine {
  const pieces = [plainPiece(r)];
  for (let n = r.int(1, 2); n > 0; n--) {
    let plain = plainPiece(r);
    for (let tries = 0; glued && tries < 40 && !canGlue(pieces[pieces.length - 1].text, plain.text); tries++) plain = plainPiece(r);
    pieces.push(plain);
  }
  return { ...compose(r, pieces, () => glued), shape: 'plain' };
}

// ---------------------------------------------------------------------------------------------
// Chat lines: the shapes, plain bets and the harmless text around them.

const EVERYDAY_SHAPES = Object.keys(CHAT_SHAPES).filter((shape) => !LONG_SHAPES.has(shape));

/**
 * One chat line: one to three pieces, shapes and plain bets, now and then after a sender or a
 * header and a greeting, now and then with thanks after them. At most one piece starts the line
 * and at most one ends it.
 */
export function chatLine(r: Random): ChatLine {
  const pieces: Piece[] = [];
  const add = (made: Piece) => {
    if (made.first) { if (!pieces[0]?.first) pieces.unshift(made); }
    else if (made.last) { if (!pieces[pieces.length - 1]?.last) pieces.push(made); }
    else if (pieces[pieces.length - 1]?.last) pieces.splice(pieces.length - 1, 0, made);
    else pieces.push(made);
  };
  for (let n = r.int(1, 3); n > 0; n--) add(r.next() < 0.55 ? CHAT_SHAPES[r.pick(EVERYDAY_SHAPES)](r) : plainPiece(r));
  if (r.next() < 0.1) pieces.splice(pieces[0].first ? 1 : 0, 0, HARMLESS_SHAPES.greeting(r));
  if (r.next() < 0.25) add(HARMLESS_SHAPES[r.pick(['name', 'header'])](r));
  if (r.next() < 0.15) add(HARMLESS_SHAPES.thanks(r));
  return compose(r, pieces, () => r.next() < 0.25);
}
