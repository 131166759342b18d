// Per shape of the chat-message generator, how the parser reads its lines and messages: silent
// (not exact and no error), flagged with a bet booked, flagged with nothing booked, and exact;
// how many break the rule of their mode (exact, or flagged with nothing booked); and, for the
// harmless shapes, the share read exactly; and how many flags leave out, or cut, the text that
// could change the money. Half the lines of a shape join it to plain bets
// without separators, half with them.
//
//   npx vitest run -c src/parser/testing/measure.config.ts
//   MEASURE_LINES=1200 MEASURE_LONG_LINES=60 MEASURE_OUT=/tmp/shapes.txt (defaults: 1200, 120, none)
import { writeFileSync } from 'node:fs';
import { it, vi } from 'vitest';

// The registry writes its registrations to the console.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import { CHAT_SHAPES, chatLine, HARMLESS, LONG_SHAPES, plainLine, shapeLine, type ChatLine } from './testing/chatMessages';
import { chatMessage, HARMLESS_MESSAGES, MESSAGE_SHAPE_NAMES, messageOf } from './testing/chatPastes';
import { seededRandom as random } from './testing/random';
import { describeReading, isolatedParser, keepsRule, missingQuotes, outcomeOf, stakesOf, type Outcome } from './testing/stakes';

const LINES = Number(process.env.MEASURE_LINES ?? 1200);
const LONG_LINES = Number(process.env.MEASURE_LONG_LINES ?? 120);
const EXAMPLES = Number(process.env.MEASURE_EXAMPLES ?? 2);
const OUTCOMES: readonly Outcome[] = ['silent', 'flaggedBooked', 'flaggedNothing', 'exact'];

interface Tally {
  lines: number;
  modes: Set<string>;
  outcomes: Record<Outcome, number>;
  broken: number;
  brokenGlued: number;
  unquoted: number;
  examples: string[];
}

const tally = (): Tally => ({
  lines: 0, modes: new Set(), outcomes: { silent: 0, flaggedBooked: 0, flaggedNothing: 0, exact: 0 }, broken: 0, brokenGlued: 0, unquoted: 0, examples: [],
});

const percent = (part: number, whole: number) => `${((100 * part) / whole).toFixed(1)} %`;

it('measures every shape', async () => {
  const parser = isolatedParser();
  const tallies = new Map<string, Tally>();
  const started = performance.now();
  const measure = async (group: string, make: (n: number) => ChatLine, count: number, glued = (n: number) => n % 2 === 1) => {
    for (let n = 0; n < count; n++) {
      const line = make(n);
      const result = await parser.parseBets(line.text);
      const made = stakesOf(result);
      const key = line.shape ?? group;
      const t = tallies.get(key) ?? tally();
      tallies.set(key, t);
      t.lines++;
      t.modes.add(line.mode);
      t.outcomes[outcomeOf(made, result.errors.length, line)]++;
      if (missingQuotes(result.errors, line).length > 0) t.unquoted++;
      if (!keepsRule(made, result.errors.length, line)) {
        t.broken++;
        if (glued(n)) t.brokenGlued++;
        if (t.examples.length < EXAMPLES) t.examples.push(describeReading(line, result));
      }
    }
  };
  let seed = 30;
  {
    const r = random(seed++);
    await measure('plain', (n) => plainLine(r, n % 2 === 1), LINES);
  }
  for (const shape of Object.keys(CHAT_SHAPES)) {
    const r = random(seed++);
    await measure(shape, (n) => shapeLine(r, shape, n % 2 === 1), LONG_SHAPES.has(shape) ? LONG_LINES : LINES);
  }
  for (const shape of MESSAGE_SHAPE_NAMES) {
    const r = random(seed++);
    await measure(shape, () => messageOf(r, shape), LINES, () => false);
  }
  {
    const r = random(seed++);
    await measure('chatLine', () => ({ ...chatLine(r), shape: 'chatLine (mixed)' }), LINES * 4, () => false);
    await measure('chatMessage', () => ({ ...chatMessage(r), shape: 'chatMessage (mixed)' }), LINES * 2, () => false);
  }
  const harmless = (shape: string) => HARMLESS.has(shape) || HARMLESS_MESSAGES.has(shape);
  const rows = [...tallies].map(([shape, t]) => [
    shape, [...t.modes].sort().join('/'), t.lines, ...OUTCOMES.map((o) => t.outcomes[o]), t.broken, t.brokenGlued, t.unquoted,
    harmless(shape) ? percent(t.outcomes.exact, t.lines) : '',
  ].map(String));
  const total = [...tallies.values()].reduce((sum, t) => {
    sum.lines += t.lines;
    for (const o of OUTCOMES) sum.outcomes[o] += t.outcomes[o];
    sum.broken += t.broken;
    sum.brokenGlued += t.brokenGlued;
    sum.unquoted += t.unquoted;
    return sum;
  }, tally());
  rows.push(['all', '', total.lines, ...OUTCOMES.map((o) => total.outcomes[o]), total.broken, total.brokenGlued, total.unquoted, ''].map(String));
  const head = ['shape', 'modes', 'lines', 'silent', 'flagged+booked', 'flagged nothing', 'exact', 'rule broken', 'of them glued', 'flag misquotes', 'harmless exact'];
  const widths = head.map((h, i) => Math.max(h.length, ...rows.map((row) => row[i].length)));
  const format = (row: string[]) => row.map((cell, i) => (i < 2 ? cell.padEnd(widths[i]) : cell.padStart(widths[i]))).join('  ');
  const out = [
    `Chat shapes: ${LINES} lines a shape (${LONG_LINES} for ${[...LONG_SHAPES].join(', ')}), half glued to plain bets without separators; ${LINES} messages a message shape; ${((performance.now() - started) / 1000).toFixed(1)} s`,
    'Rule for every line and message: exact, or flagged with nothing booked ("either"; "exact" and "flagged" allow only the one).',
    'Flag misquotes: flagged lines whose errors do not quote, whole and as written, the text that could change the money.',
    format(head),
    ...rows.map(format),
    '',
    'Examples of lines that break their rule:',
    ...[...tallies].flatMap(([shape, t]) => t.examples.map((e) => `  ${shape}: ${e}`)),
  ].join('\n');
  process.stdout.write(`${out}\n`);
  if (process.env.MEASURE_OUT) writeFileSync(process.env.MEASURE_OUT, `${out}\n`);
});
