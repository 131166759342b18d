// The fixed zodiac table of the lottery and its lookups.
import type { AmountTotal, ParsedBet, ZodiacInfo } from '../types';

/** The twelve sign characters in board order. */
export const ZODIAC_SIGNS = '鼠牛虎兔龙蛇马羊猴鸡狗猪';

// Customers of a Hong Kong lottery write the signs in traditional characters: 鼠 牛 虎 兔 蛇 羊
// 猴 狗 are the same in both scripts, 龍 馬 雞 豬 (and the variant 鷄) are the others. Every format
// that reads a sign reads these as the same sign; the table itself keeps the simplified ones.
const TRADITIONAL: Readonly<Record<string, string>> = { 龍: '龙', 馬: '马', 雞: '鸡', 鷄: '鸡', 豬: '猪' };

/** Every character that names a sign, in either script. */
export const SIGN_CHARACTERS = ZODIAC_SIGNS + Object.keys(TRADITIONAL).join('');

/** The table's sign for a sign character of either script (「龍」 is 龙), else null. */
export function signOf(character: string): string | null {
  if (character.length !== 1) return null;
  if (ZODIAC_SIGNS.includes(character)) return character;
  return TRADITIONAL[character] ?? null;
}

/** The text with each sign character blanked: what stands beside the signs. */
export function besideSigns(text: string): string {
  let beside = '';
  for (const character of text) beside += signOf(character) === null ? character : ' ';
  return beside;
}

/** The signs named in a text, as the table writes them, in order. */
export function signsIn(text: string): string[] {
  const signs: string[] = [];
  for (const character of text) {
    const sign = signOf(character);
    if (sign !== null) signs.push(sign);
  }
  return signs;
}

const EMOJI: Record<string, string> = {
  鼠: '🐭', 牛: '🐮', 虎: '🐯', 兔: '🐰', 龙: '🐲', 蛇: '🐍',
  马: '🐴', 羊: '🐑', 猴: '🐵', 鸡: '🐔', 狗: '🐶', 猪: '🐷',
};

function buildTable(): Record<string, ZodiacInfo> {
  const table: Record<string, ZodiacInfo> = {};
  // 鼠 starts at 6 and each later sign one lower, wrapping to 12 after 蛇 (1).
  Array.from(ZODIAC_SIGNS).forEach((name, index) => {
    const first = ((6 - index - 1 + 12) % 12) + 1;
    const numbers: number[] = [];
    for (let n = first; n <= 49; n += 12) numbers.push(n);
    table[name] = { name, numbers, emoji: EMOJI[name] };
  });
  return table;
}

/** Sign character → its numbers, enumerated in board order. */
export const ZODIAC_DATA: Readonly<Record<string, ZodiacInfo>> = buildTable();

/** Number 1..49 → sign character. */
export const NUMBER_TO_ZODIAC: ReadonlyMap<number, string> = new Map(
  Object.values(ZODIAC_DATA).flatMap((info) => info.numbers.map((n) => [n, info.name] as const)),
);

export function isValidZodiac(text: string): boolean {
  return text.length === 1 && ZODIAC_SIGNS.includes(text);
}

/** The sign of an integer 1..49, else null. */
export function getZodiacByNumber(number: number): string | null {
  return NUMBER_TO_ZODIAC.get(number) ?? null;
}

const NO_NUMBERS: readonly number[] = [];

/** The sign's numbers ascending, as the table holds them (not to be changed); none for anything else. */
export function signNumbers(sign: string): readonly number[] {
  return isValidZodiac(sign) ? ZODIAC_DATA[sign].numbers : NO_NUMBERS;
}

/** The sign's numbers ascending; empty for anything that is not a sign character. */
export function getNumbersByZodiac(sign: string): number[] {
  return [...signNumbers(sign)];
}

/** Totals per sign, all twelve in board order, by the sign of each bet's number. */
export function calculateZodiacTotals(bets: readonly ParsedBet[]): Record<string, AmountTotal> {
  const totals: Record<string, AmountTotal> = {};
  for (const sign of ZODIAC_SIGNS) totals[sign] = { totalAmount: 0, count: 0 };
  for (const bet of bets) {
    const sign = getZodiacByNumber(bet.number);
    if (sign === null) continue;
    totals[sign].totalAmount += bet.amount;
    totals[sign].count += 1;
  }
  return totals;
}

/** Totals per number that has bets, keyed by number. */
export function calculateNumberTotals(bets: readonly ParsedBet[]): Record<number, AmountTotal> {
  const totals: Record<number, AmountTotal> = {};
  for (const bet of bets) {
    const entry = totals[bet.number] ?? (totals[bet.number] = { totalAmount: 0, count: 0 });
    entry.totalAmount += bet.amount;
    entry.count += 1;
  }
  return totals;
}
