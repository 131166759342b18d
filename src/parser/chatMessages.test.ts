// Chat-style lines of known meaning (see `testing/chatMessages.ts`): each is read exactly, or
// flagged with no bet it does not say; the shapes with one plain reading are read exactly, and a
// line that cancels, corrects or quotes books nothing and is flagged.
import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations to the console.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import { chatLine, shapeLine, type ChatLine } from './testing/chatMessages';
import { seededRandom as random } from './testing/random';
import { describeReading, isolatedParser, keepsRule, stakesOf } from './testing/stakes';

/** The lines that break their rule, each with what the parser booked and said. */
async function broken(lines: Iterable<ChatLine>): Promise<string[]> {
  const parser = isolatedParser();
  const wrong: string[] = [];
  for (const line of lines) {
    const result = await parser.parseBets(line.text);
    if (!keepsRule(stakesOf(result), result.errors.length, line)) wrong.push(describeReading(line, result));
  }
  return wrong;
}

function* generated(count: number, make: () => ChatLine): Generator<ChatLine> {
  for (let n = 0; n < count; n++) yield make();
}

describe('a chat line of known meaning', () => {
  it('is read exactly, or flagged with only bets it says', { timeout: 120_000 }, async () => {
    const r = random(20261217);
    const wrong = await broken(generated(5000, () => chatLine(r)));
    expect({ broken: wrong.length, first: wrong.slice(0, 12) }).toEqual({ broken: 0, first: [] });
  });

  it('with more times before its bet than the parser can set apart books it whole, or nothing and is flagged', { timeout: 120_000 }, async () => {
    const r = random(6400);
    const wrong = await broken(generated(6, () => shapeLine(r, 'manyTimes', false, 0)));
    expect(wrong).toEqual([]);
  });
});
