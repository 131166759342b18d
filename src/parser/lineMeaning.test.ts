// Single lines whose meaning the generator knows: every bet the parser makes from a line must
// be one the line says, and a line it does not read whole must be flagged.
import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations to the console.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import {
  amountOf, CANCEL_WORDS, FORMATS, joinsIntoOneList, NAMES, NO_BET, SEPARATORS, UNREAD, type Bet,
} from './testing/betTexts';
import { CHAT_SHAPES, LONG_SHAPES, shapeLine } from './testing/chatMessages';
import { seededRandom as random, type SeededRandom as Random } from './testing/random';
import { describeReading, isolatedParser, keepsRule, messages, stakesOf, within } from './testing/stakes';

/**
 * Two or three bets of any formats, joined by any separator, now and then after a name, and
 * now and then cancelled or corrected, which books nothing and must be flagged. Left out on
 * purpose, because the formats read them otherwise: a slash bet with no unit joined by ， or ,
 * to an each list that follows (the list's separators take the slash bet in: 「7/12.5，5,10,15各
 * 50米」 is one list), and names holding a sign (「龙哥」 is read as 龙).
 */
function line(r: Random): { text: string; stakes: string[]; shapes: string[]; cancelled: boolean } {
  const names = Object.keys(FORMATS);
  const bets: Array<Bet & { shape: string }> = [];
  for (let i = r.int(2, 3); i > 0; i--) {
    const shape = r.pick(names);
    bets.push({ ...FORMATS[shape](r, amountOf(r)), shape });
  }
  let text = r.next() < 0.15 ? r.pick(NAMES) : '';
  const shapes: string[] = [];
  const cancel = r.next() < 0.06 ? r.int(0, bets.length) : -1; // where a cancel or correction word goes
  bets.forEach((bet, i) => {
    let separator = r.pick(SEPARATORS);
    const before = bets[i - 1];
    if (before && before.shape === 'slash' && bet.shape === 'each' && joinsIntoOneList(before.text, separator, bet.text)) separator = ' ';
    if (i === cancel) {
      // 改 alone corrects only between two bets.
      const word = i > 0 && r.next() < 0.3 ? '改' : r.pick(CANCEL_WORDS);
      separator = i > 0 ? `${r.pick(['', ' '])}${word}${r.pick(['', ' '])}` : `${word}${r.pick(['', ' '])}`;
      shapes.push(word);
    }
    if (i > 0 || i === cancel) { text += separator; if (i !== cancel) shapes.push(JSON.stringify(separator)); }
    text += bet.text;
    shapes.push(bet.shape);
  });
  if (cancel === bets.length) {
    const word = r.pick(CANCEL_WORDS);
    text += `${r.pick(['', ' '])}${word}`;
    shapes.push(word);
  }
  return { text, stakes: cancel >= 0 ? [] : bets.flatMap((bet) => bet.stakes), shapes, cancelled: cancel >= 0 };
}

describe('a line of known meaning', () => {
  it('is read exactly when it holds one bet of a format, or flagged with no bet when no format reads it', { timeout: 60_000 }, async () => {
    const parser = isolatedParser();
    const r = random(7);
    for (const [shape, make] of Object.entries(FORMATS)) {
      for (let n = 0; n < 100; n++) {
        const amount = amountOf(r);
        const bet = make(r, amount);
        const result = await parser.parseBets(bet.text);
        const label = `${shape} ${JSON.stringify(bet.text)}`;
        if (NO_BET.has(shape)) {
          expect(result.bets, label).toEqual([]);
          expect(result.errors, label).toEqual([]);
        } else if (UNREAD.has(shape) || /[^\d.]/.test(amount.text)) {
          expect(result.bets, label).toEqual([]);
          expect(result.errors, label).not.toEqual([]);
        } else {
          expect(stakesOf(result).sort(), label).toEqual([...bet.stakes].sort());
          expect(result.errors, label).toEqual([]);
        }
      }
    }
  });

  it('is read exactly, or flagged with only bets it says', { timeout: 120_000 }, async () => {
    const parser = isolatedParser();
    const r = random(20261216);
    const wrong: string[] = [];
    for (let n = 0; n < 4000; n++) {
      const { text, stakes, shapes, cancelled } = line(r);
      const result = await parser.parseBets(text);
      const made = stakesOf(result);
      const exact = !cancelled && result.errors.length === 0 && made.length === stakes.length && within(made, stakes);
      const flagged = result.errors.length > 0 && within(made, stakes);
      if (!exact && !flagged) {
        wrong.push(`${JSON.stringify(text)} (${shapes.join(' ')}): made ${made.sort().join(' ')}, said ${[...stakes].sort().join(' ')}, ${JSON.stringify(messages(result.errors))}`);
      }
    }
    expect(wrong.slice(0, 20)).toEqual([]);
  });
});

// Beside a bet, a word that no table of harmless text holds withholds the line, however plain
// the word: these shapes' lines are flagged with nothing booked, or read exactly where a format
// takes the word in (the signs before 一肖 are read from all the text before them).
const WITHHELD_BESIDE_A_BET: Partial<Record<string, 'either'>> = { fillerAfterSpace: 'either', lookalike: 'either' };

// Every chat shape (`testing/chatMessages.ts`) beside plain bets of the formats, with separators
// and without: a shape must neither take in a bet beside it nor give it a part of its own.
describe('a line with a chat shape beside plain bets', () => {
  const cases = Object.keys(CHAT_SHAPES).flatMap((shape, i) => [
    { shape, joined: 'with separators', glued: false, seed: 300 + 2 * i },
    { shape, joined: 'without separators', glued: true, seed: 301 + 2 * i },
  ]);
  it.each(cases)('$shape, $joined: exact, or flagged with only bets it says', { timeout: 120_000 }, async ({ shape, glued, seed }) => {
    const parser = isolatedParser();
    const r = random(seed);
    const wrong: string[] = [];
    for (let n = LONG_SHAPES.has(shape) ? 2 : 400; n > 0; n--) {
      const line = shapeLine(r, shape, glued);
      const result = await parser.parseBets(line.text);
      const meaning = { ...line, mode: WITHHELD_BESIDE_A_BET[shape] ?? line.mode };
      if (!keepsRule(stakesOf(result), result.errors.length, meaning)) wrong.push(describeReading(meaning, result));
    }
    expect({ broken: wrong.length, first: wrong.slice(0, 8) }).toEqual({ broken: 0, first: [] });
  });
});
