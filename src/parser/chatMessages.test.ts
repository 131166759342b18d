// Chat-style lines and messages of known meaning (see `testing/chatMessages.ts` and
// `testing/chatPastes.ts`): each is read exactly, or flagged with nothing booked; the shapes with
// one plain reading are read exactly; a line that takes back, corrects, quotes or holds text not
// known to be harmless books nothing and is flagged; and lines with harmless text beside their
// bets (greetings, names with a colon, headers, mentions, thanks, emoji) stay exact.
import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations to the console.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import { CHAT_SHAPES, chatLine, HARMLESS, LONG_SHAPES, shapeLine, type ChatLine } from './testing/chatMessages';
import { chatMessage, HARMLESS_MESSAGES, MESSAGE_SHAPE_NAMES, messageOf } from './testing/chatPastes';
import { seededRandom as random } from './testing/random';
import { describeReading, isolatedParser, keepsRule, missingQuotes, outcomeOf, stakesOf } from './testing/stakes';

/** The lines that break their rule, each with what the parser booked and said; and how many were exact. */
async function read(lines: Iterable<ChatLine>): Promise<{ lines: number; exact: number; wrong: string[]; inexact: string[] }> {
  const parser = isolatedParser();
  const seen = { lines: 0, exact: 0, wrong: [] as string[], inexact: [] as string[] };
  for (const line of lines) {
    const result = await parser.parseBets(line.text);
    const made = stakesOf(result);
    seen.lines++;
    if (outcomeOf(made, result.errors.length, line) === 'exact') seen.exact++;
    else seen.inexact.push(describeReading(line, result));
    if (!keepsRule(made, result.errors.length, line)) seen.wrong.push(describeReading(line, result));
  }
  return seen;
}

function* generated(count: number, make: () => ChatLine): Generator<ChatLine> {
  for (let n = 0; n < count; n++) yield make();
}

const brokenOf = (seen: { wrong: string[] }) => ({ broken: seen.wrong.length, first: seen.wrong.slice(0, 12) });

describe('a chat line of known meaning', () => {
  it('is read exactly, or flagged with nothing booked', { timeout: 120_000 }, async () => {
    const r = random(20261217);
    expect(brokenOf(await read(generated(5000, () => chatLine(r))))).toEqual({ broken: 0, first: [] });
  });

  it('with more times before its bet than the parser can set apart books it whole, or nothing and is flagged', { timeout: 120_000 }, async () => {
    const r = random(6400);
    expect(brokenOf(await read(generated(6, () => shapeLine(r, 'manyTimes', false, 0))))).toEqual({ broken: 0, first: [] });
  });
});

// Every chat shape beside plain bets of the formats, with separators and without: a shape must
// neither take in a bet beside it nor give it a part of its own.
describe('a chat shape beside plain bets', () => {
  const cases = Object.keys(CHAT_SHAPES).flatMap((shape, i) => [
    { shape, joined: 'with separators', glued: false, seed: 300 + 2 * i },
    { shape, joined: 'without separators', glued: true, seed: 301 + 2 * i },
  ]);
  it.each(cases)('$shape, $joined: keeps its rule', { timeout: 120_000 }, async ({ shape, glued, seed }) => {
    const r = random(seed);
    const count = LONG_SHAPES.has(shape) ? 2 : 400;
    expect(brokenOf(await read(generated(count, () => shapeLine(r, shape, glued))))).toEqual({ broken: 0, first: [] });
  });
});

describe('a chat message of several lines', () => {
  it('is read exactly, or flagged with nothing booked, and a take-back reaches no message before its own', { timeout: 120_000 }, async () => {
    const r = random(20261218);
    expect(brokenOf(await read(generated(3000, () => chatMessage(r))))).toEqual({ broken: 0, first: [] });
  });

  it.each(MESSAGE_SHAPE_NAMES.map((shape, i) => ({ shape, seed: 900 + i })))('$shape keeps its rule', { timeout: 120_000 }, async ({ shape, seed }) => {
    const r = random(seed);
    expect(brokenOf(await read(generated(300, () => messageOf(r, shape))))).toEqual({ broken: 0, first: [] });
  });
});

describe('a flag', () => {
  it('quotes the text that could change the money, whole and as written', { timeout: 120_000 }, async () => {
    const parser = isolatedParser();
    const r = random(20261221);
    const misquoted: string[] = [];
    for (let n = 0; n < 3000; n++) {
      const line = n % 2 === 0 ? chatLine(r) : chatMessage(r);
      const result = await parser.parseBets(line.text);
      const missing = missingQuotes(result.errors, line);
      if (missing.length > 0) misquoted.push(`${JSON.stringify(missing)} missing: ${describeReading(line, result)}`);
    }
    expect({ misquoted: misquoted.length, first: misquoted.slice(0, 8) }).toEqual({ misquoted: 0, first: [] });
  });
});

// False alarms: harmless text must not make the bookmaker re-enter good lines by hand.
describe('harmless text beside bets', () => {
  const cases = [
    ...[...HARMLESS].flatMap((shape, i) => [
      { shape, joined: 'with separators', make: (r: ReturnType<typeof random>) => shapeLine(r, shape, false), seed: 700 + 2 * i },
      { shape, joined: 'without separators', make: (r: ReturnType<typeof random>) => shapeLine(r, shape, true), seed: 701 + 2 * i },
    ]),
    ...[...HARMLESS_MESSAGES].map((shape, i) => ({ shape, joined: 'as its own line', make: (r: ReturnType<typeof random>) => messageOf(r, shape), seed: 800 + i })),
  ];
  it.each(cases)('$shape, $joined: at least 95 % of lines are read exactly', { timeout: 120_000 }, async ({ make, seed }) => {
    const r = random(seed);
    const seen = await read(generated(400, () => make(r)));
    expect({ exactShare: seen.exact / seen.lines >= 0.95, share: seen.exact / seen.lines, first: seen.inexact.slice(0, 6) })
      .toEqual({ exactShare: true, share: expect.any(Number), first: expect.any(Array) });
  });
});
