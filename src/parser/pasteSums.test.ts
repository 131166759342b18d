// A paste is the sum of its messages (messages joined by blank lines), and a message is the sum
// of its lines wherever no line takes back, lowers or corrects an earlier one.
import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations, and the selector a summary of every parse.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import { chatLine, type ChatLine } from './testing/chatMessages';
import { chatMessage, paste } from './testing/chatPastes';
import { seededRandom as random, type SeededRandom as Random } from './testing/random';
import { isolatedParser, messages, stakesOf } from './testing/stakes';

const sorted = (items: readonly string[]) => [...items].sort();

/**
 * A message whose lines take nothing back and hold no line after them: a message of the
 * generator, or chat lines one below the other.
 */
function messageTakingNothingBack(r: Random): ChatLine {
  for (;;) {
    const made = r.next() < 0.5
      ? chatMessage(r)
      : (() => {
        const lines = Array.from({ length: r.int(2, 5) }, () => chatLine(r));
        return {
          ...lines[0], text: lines.map((l) => l.text).join(r.pick(['\n', '\r\n'])),
          takesBack: lines.some((l) => l.takesBack), holdsNextLine: lines.slice(0, -1).some((l) => l.holdsNextLine),
        };
      })();
    if (!made.takesBack && !made.holdsNextLine) return made;
  }
}

describe('a paste', () => {
  it('is the sum of its messages: their bets, and their errors', { timeout: 120_000 }, async () => {
    const parser = isolatedParser();
    const r = random(20261219);
    for (let n = 0; n < 600; n++) {
      const { text, messages: parts } = paste(r, r.int(2, 5));
      const whole = await parser.parseBets(text);
      const alone = await Promise.all(parts.map((m) => parser.parseBets(m.text)));
      const label = JSON.stringify(text);
      expect(sorted(stakesOf(whole)), label).toEqual(sorted(alone.flatMap(stakesOf)));
      expect(sorted(messages(whole.errors)), label).toEqual(sorted(alone.flatMap((a) => messages(a.errors))));
    }
  });

  it('is the sum of its lines where none takes back an earlier one: their bets, and a flag where a line is flagged', { timeout: 120_000 }, async () => {
    const parser = isolatedParser();
    const r = random(20261220);
    for (let n = 0; n < 1000; n++) {
      const { text } = messageTakingNothingBack(r);
      const whole = await parser.parseBets(text);
      const alone = await Promise.all(text.split(/\r?\n/).map((line) => parser.parseBets(line)));
      const label = JSON.stringify(text);
      expect(sorted(stakesOf(whole)), label).toEqual(sorted(alone.flatMap(stakesOf)));
      expect(whole.errors.length > 0, label).toBe(alone.some((a) => a.errors.length > 0));
    }
  });
});
