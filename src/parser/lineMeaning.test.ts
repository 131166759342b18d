// Single lines of bets of the formats whose meaning the generator knows: a line is read exactly,
// or flagged with nothing booked. The chat shapes beside bets are tested in `chatMessages.test.ts`.
import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations to the console.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import {
  amountOf, CANCEL_WORDS, FORMATS, joinsIntoOneList, NAMES, NO_BET, SEPARATORS, UNREAD, type Bet,
} from './testing/betTexts';
import { seededRandom as random, type SeededRandom as Random } from './testing/random';
import { isolatedParser, messages, stakesOf, within } from './testing/stakes';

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

  it('is read exactly, or flagged with nothing booked', { timeout: 120_000 }, async () => {
    const parser = isolatedParser();
    const r = random(20261216);
    const wrong: string[] = [];
    for (let n = 0; n < 4000; n++) {
      const { text, stakes, shapes, cancelled } = line(r);
      const result = await parser.parseBets(text);
      const made = stakesOf(result);
      const exact = !cancelled && result.errors.length === 0 && made.length === stakes.length && within(made, stakes);
      const flagged = result.errors.length > 0 && made.length === 0;
      if (!exact && !flagged) {
        wrong.push(`${JSON.stringify(text)} (${shapes.join(' ')}): made ${made.sort().join(' ')}, said ${[...stakes].sort().join(' ')}, ${JSON.stringify(messages(result.errors))}`);
      }
    }
    expect(wrong.slice(0, 20)).toEqual([]);
  });
});
