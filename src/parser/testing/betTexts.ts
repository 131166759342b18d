// Bets of every format as a customer writes them, each with the stakes it means: the pieces the
// property tests and the chat-message generator build their lines from. Amounts divided over a
// sign's numbers follow the formats' own readings: two decimals of the stored quotient for
// zodiac and package-zodiac, hundredths half up for yixiao.
import type { SeededRandom as Random } from './random';
import { getNumbersByZodiac, ZODIAC_SIGNS } from '../zodiac';

/** A bet as written and what it stakes: one "number×amount" per stake. */
export interface Bet {
  text: string;
  stakes: string[];
}

export const SIGNS = Array.from(ZODIAC_SIGNS);
export const two = (n: number) => String(n).padStart(2, '0');
export const hours = (r: Random) => { const h = r.int(0, 23); return r.next() < 0.5 ? two(h) : String(h); };
/** A real time written with an ASCII colon (「12:30」, 「9:05:41」). */
export const plainTime = (r: Random) => `${hours(r)}:${two(r.int(0, 59))}${r.next() < 0.2 ? `:${two(r.int(0, 59))}` : ''}`;
/** Two to four numbers of the lottery in two digits, joined by `join` (「12/30」, 「45.15.07」). */
export const numberList = (r: Random, join: string) => Array.from({ length: r.int(2, 4) }, () => two(r.int(1, 49))).join(join);
export const toFullWidth = (digits: string) => digits.replace(/\d/g, (d) => String.fromCharCode(0xff10 + Number(d)));
export const OTHER_NUMERAL_AMOUNTS = [
  { text: '５０', value: 50 }, { text: '２００', value: 200 }, { text: '１０', value: 10 }, { text: '五十', value: 50 },
  { text: '二百', value: 200 }, { text: '两百', value: 200 }, { text: '一千', value: 1000 }, { text: '伍拾', value: 50 },
  { text: '十', value: 10 }, { text: '三', value: 3 },
];

export const unit = (r: Random, units: readonly string[]) => (r.next() < 0.4 ? r.pick(units) : '');
export const numberText = (n: number, r: Random) => (n < 10 && r.next() < 0.5 ? `0${n}` : String(n));

export const MAGNITUDES = [
  ['十', 10], ['拾', 10], ['百', 100], ['佰', 100], ['千', 1000], ['仟', 1000], ['万', 10000], ['萬', 10000],
  ['亿', 1e8], ['億', 1e8], ['k', 1000], ['K', 1000], ['w', 10000], ['W', 10000],
] as const;
export const spaces = (r: Random) => r.pick([' ', '  ', '\t', '\u3000']);

// Amounts written with a notation no format reads, and what they mean: each must leave its
// bet unmade and its line flagged, and no bet may begin inside one.
export const NOTATIONS: ReadonlyArray<(r: Random, whole: number) => { text: string; value: number }> = [
  (r, whole) => { const [mark, times] = r.pick(MAGNITUDES); return { text: `${whole}${mark}`, value: whole * times }; },
  (r, whole) => { const [mark, times] = r.pick(MAGNITUDES); return { text: `${whole}${spaces(r)}${mark}`, value: whole * times }; },
  // 「1千5」 is 1500: the digit after a magnitude is the next place down.
  (r) => {
    const [mark, times] = r.pick(MAGNITUDES.filter(([, times]) => times >= 100));
    const [first, next] = [r.int(1, 9), r.int(1, 9)];
    return { text: `${first}${mark}${next}`, value: first * times + (next * times) / 10 };
  },
  (r) => { const dimes = r.int(1, 9); return { text: `${dimes}${r.pick(['', ' '])}${r.pick(['毛', '角'])}`, value: dimes / 10 }; },
  (r) => {
    const groups = Array.from({ length: r.int(1, 2) }, () => String(r.int(0, 999)).padStart(3, '0'));
    const lead = r.int(1, 99);
    return { text: [lead, ...groups].join(','), value: Number(`${lead}${groups.join('')}`) };
  },
  // 「1元5角」 and 「1块5」 are 1.5.
  (r) => {
    const [yuan, dimes] = [r.int(1, 9), r.int(1, 9)];
    return { text: `${yuan}${r.pick(['元', '块'])}${dimes}${r.pick(['角', '毛', ''])}`, value: yuan + dimes / 10 };
  },
];

/** An amount as written and its value: now and then with a notation, which no format reads. */
export function amountOf(r: Random): { text: string; value: number } {
  const whole = r.pick([1, 2, 5, 10, 20, 25, 50, 100, 150, 200, 448, 1000, 1500, 2000]);
  if (r.next() < 0.1) return r.pick(NOTATIONS)(r, whole);
  const text = r.next() < 0.35 ? `${whole}.${r.pick(['5', '25', '1'])}` : String(whole);
  return { text, value: Number(text) };
}

export type Amount = ReturnType<typeof amountOf>;

/** Numbers named in a list, as written, each staked with the whole amount. */
export function listOf(r: Random, min: number, max: number, join: () => string, amount: Amount): { written: string; stakes: string[] } {
  const numbers = Array.from({ length: r.int(min, max) }, () => r.int(1, 49));
  const written = numbers.map((n) => numberText(n, r)).reduce((text, n, i) => (i === 0 ? n : text + join() + n), '');
  return { written, stakes: numbers.map((n) => `${n}×${amount.value}`) };
}

export const whole = (sign: string, amount: Amount) => getNumbersByZodiac(sign).map((n) => `${n}×${amount.value}`);
// Divided over the sign's numbers: two decimals of the stored quotient, or hundredths half up.
export const divided = (sign: string, amount: Amount) => {
  const numbers = getNumbersByZodiac(sign);
  return numbers.map((n) => `${n}×${Number((amount.value / numbers.length).toFixed(2))}`);
};
export const dividedHalfUp = (sign: string, amount: Amount) => {
  const numbers = getNumbersByZodiac(sign);
  return numbers.map((n) => `${n}×${Math.round((amount.value / numbers.length) * 100) / 100}`);
};
export const signs = (r: Random, max: number) => Array.from({ length: r.int(1, max) }, () => r.pick(SIGNS));

// One bet of every format, with the variants each format allows, and bets written in ways no
// format reads (white space after 各 where the format wants none, a total for the lines above),
// which must leave their line flagged.
export const FORMATS: Record<string, (r: Random, amount: Amount) => Bet> = {
  each: (r, amount) => {
    const separator = r.pick(['.', ',', '，', '-', '/']);
    const list = listOf(r, 1, 4, () => separator, amount);
    return { text: `${list.written}各${r.pick(['', '', '数', '号', ' ', ' 数 '])}${amount.text}${unit(r, ['米', '元', '块'])}`, stakes: list.stakes };
  },
  spacedEach: (r, amount) => {
    const list = listOf(r, 2, 4, () => r.pick([' ', ' ', '  ']), amount);
    return { text: `${list.written}${r.pick(['各数', '各号', '各 ', ' 各 '])}${amount.text}${unit(r, ['米', '元'])}`, stakes: list.stakes };
  },
  slash: (r, amount) => {
    const n = r.int(1, 49);
    return { text: `${numberText(n, r)}/${amount.text}${unit(r, ['米', '元', '块'])}`, stakes: [`${n}×${amount.value}`] };
  },
  dot: (r, amount) => {
    const n = r.int(1, 49);
    return { text: `${numberText(n, r)}.${amount.text}米`, stakes: [`${n}×${amount.value}`] };
  },
  hongkong: (r, amount) => {
    const list = listOf(r, 2, 4, () => '、', amount);
    return { text: `${list.written}各${r.pick(['', '数'])}${amount.text}${unit(r, ['米', '元', '块'])}`, stakes: list.stakes };
  },
  macau: (r, amount) => {
    const list = listOf(r, 2, 4, () => ' ', amount);
    return { text: `${list.written}各${amount.text}${unit(r, ['米'])}`, stakes: list.stakes };
  },
  zodiac: (r, amount) => {
    const sign = r.pick(SIGNS);
    return { text: `${r.pick(['生肖', ''])}${sign}${amount.text}${unit(r, ['米'])}`, stakes: divided(sign, amount) };
  },
  zodiacEach: (r, amount) => {
    const named = signs(r, 3);
    const written = named.join(r.pick(['', '、']));
    return { text: `${r.pick(['生肖', ''])}${written}各${r.pick(['', '数'])}${amount.text}${unit(r, ['米', '元', '块'])}`, stakes: named.flatMap((s) => divided(s, amount)) };
  },
  packageZodiac: (r, amount) => {
    const named = signs(r, 3);
    return { text: `包${named.join('')}${r.pick(['', '各'])}${amount.text}${unit(r, ['元', '米'])}`, stakes: named.flatMap((s) => divided(s, amount)) };
  },
  packageEach: (r, amount) => {
    const named = signs(r, 3);
    return { text: `${r.pick(['包', ''])}${named.join('')}各号${amount.text}${unit(r, ['元', '米'])}`, stakes: named.flatMap((s) => whole(s, amount)) };
  },
  yixiao: (r, amount) => {
    const named = signs(r, 3);
    return { text: `${named.join(r.pick(['', '、']))}${r.pick(['', ' '])}${amount.text}${unit(r, ['元', '米'])}一肖`, stakes: named.flatMap((s) => dividedHalfUp(s, amount)) };
  },
  spacedHongkong: (r, amount) => {
    const list = listOf(r, 2, 4, () => '、', amount);
    return { text: `${list.written}各 ${amount.text}${unit(r, ['米'])}`, stakes: list.stakes };
  },
  spacedZodiac: (r, amount) => {
    const sign = r.pick(SIGNS);
    return { text: `${sign}各 ${amount.text}${unit(r, ['米'])}`, stakes: divided(sign, amount) };
  },
  totalAbove: (r, amount) => ({ text: `${r.pick(['以上', '上面'])}各 ${amount.text}${unit(r, ['米'])}`, stakes: [] }),
  // Signs and lists written with other numerals: no format reads them.
  zodiacOtherNumerals: (r) => {
    const sign = r.pick(SIGNS);
    const amount = r.pick(OTHER_NUMERAL_AMOUNTS);
    return { text: `${r.pick(['生肖', ''])}${sign}${r.pick(['', '各'])}${amount.text}${unit(r, ['元', '米'])}`, stakes: divided(sign, amount) };
  },
  yixiaoOtherNumerals: (r) => {
    const named = signs(r, 3);
    const amount = r.pick(OTHER_NUMERAL_AMOUNTS);
    return { text: `${named.join('')}${amount.text}${unit(r, ['元', '米'])}一肖`, stakes: named.flatMap((s) => dividedHalfUp(s, amount)) };
  },
  eachFullWidth: (r) => {
    const amount = r.pick(OTHER_NUMERAL_AMOUNTS.filter((a) => /[０-９]/.test(a.text)));
    const numbers = Array.from({ length: r.int(1, 3) }, () => r.int(1, 49));
    const written = numbers.map((n) => toFullWidth(String(n).padStart(2, '0'))).join(r.pick(['．', '.', '，']));
    return { text: `${written}各${amount.text}`, stakes: numbers.map((n) => `${n}×${amount.value}`) };
  },
  // Times and dates of chat messages hold no bet and are left like a name.
  time: (r) => {
    const time = `${r.pick([String(r.int(0, 23)), String(r.int(0, 23)).padStart(2, '0')])}:${two(r.int(0, 59))}${r.pick(['', `:${two(r.int(0, 59))}`])}`;
    const [open, close] = r.pick([['', ''], ['', ''], ['[', ']'], ['(', ')'], ['【', '】'], ['（', '）']]);
    return { text: `${open}${time}${close}`, stakes: [] };
  },
  date: (r) => {
    const joiner = r.pick(['-', '/', '.']);
    const month = r.int(1, 12);
    const day = r.int(1, 28);
    return { text: [r.int(2020, 2030), r.pick([String(month), two(month)]), r.pick([String(day), two(day)])].join(joiner), stakes: [] };
  },
  // Written like a time or date but none: reported, and no bet begins inside it.
  clockLike: (r) => ({ text: r.pick([`${r.int(24, 49)}:${two(r.int(0, 59))}`, `${r.int(1, 23)}:${r.int(60, 99)}`, `2026-${r.int(13, 49)}-01`]), stakes: [] }),
};

export const SEPARATORS = [' ', '，', ',', '、', '  '];
export const NAMES = ['老陈，', '张三 ', '李四：', '王五', '老三 '];
export const CANCEL_WORDS = ['取消', '撤销', '撤回', '撤单', '作废', '删除', '删掉', '退单', '更正', '改为', '改成'];

// Bets written in ways no format reads: alone, they give no bet and an error.
export const UNREAD = new Set(['spacedHongkong', 'spacedZodiac', 'totalAbove', 'zodiacOtherNumerals', 'yixiaoOtherNumerals', 'eachFullWidth', 'clockLike']);
// Text that holds no bet, as a name: alone, it gives no bet and no error.
export const NO_BET = new Set(['time', 'date']);
/** The formats that read a bet written plainly (an amount without notation) exactly. */
export const READ_FORMATS: readonly string[] = Object.keys(FORMATS).filter((name) => !UNREAD.has(name) && !NO_BET.has(name));

/** An amount as a customer writes it most days: digits, now and then with decimals, no notation. */
export function plainAmount(r: Random): Amount {
  const whole = r.pick([1, 2, 5, 10, 20, 25, 50, 100, 150, 200, 448, 1000, 1500, 2000]);
  const text = r.next() < 0.35 ? `${whole}.${r.pick(['5', '25', '1'])}` : String(whole);
  return { text, value: Number(text) };
}

/**
 * Whether a separator between two texts makes the formats read a slash bet and the list after it
 * as one list: a text that ends in a slash bet's amount (a digit, with a "/" before it), then ，
 * or , and a list (「7/12.5，5,10,15各50米」 is one list, as the each format reads its
 * separators). A line that means two bets puts a space there instead.
 */
export function joinsIntoOneList(before: string, separator: string, after: string): boolean {
  return /\d$/.test(before) && before.includes('/') && /[,，]/.test(separator) && /^\d/.test(after);
}
