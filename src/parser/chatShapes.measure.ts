// Per shape of the chat-message generator, how the parser reads its lines: silent (not exact and
// no error), flagged with an invented or altered bet, flagged with only bets the line says, and
// exact; and how many lines break the rule of their mode. Half the lines of a shape join it to
// plain bets with separators, half without.
//
//   npx vitest run -c src/parser/testing/measure.config.ts
//   MEASURE_LINES=1200 MEASURE_LONG_LINES=60 MEASURE_OUT=/tmp/shapes.txt (defaults: 1200, 120, none)
import { writeFileSync } from 'node:fs';
import { it, vi } from 'vitest';

// The registry writes its registrations to the console.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import { CHAT_SHAPES, chatLine, LONG_SHAPES, plainLine, shapeLine, type ChatLine } from './testing/chatMessages';
import { seededRandom as random } from './testing/random';
import { describeReading, isolatedParser, keepsRule, outcomeOf, stakesOf, type Outcome } from './testing/stakes';

const LINES = Number(process.env.MEASURE_LINES ?? 1200);
const LONG_LINES = Number(process.env.MEASURE_LONG_LINES ?? 120);
const EXAMPLES = Number(process.env.MEASURE_EXAMPLES ?? 2);

interface Tally {
  lines: number;
  modes: Set<string>;
  outcomes: Record<Outcome, number>;
  broken: number;
  brokenGlued: number;
  examples: string[];
}

const tally = (): Tally => ({
  lines: 0, modes: new Set(), outcomes: { silent: 0, flaggedWithInvention: 0, flaggedClean: 0, exact: 0 }, broken: 0, brokenGlued: 0, examples: [],
});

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
  {
    const r = random(seed++);
    await measure('chatLine', () => ({ ...chatLine(r), shape: 'chatLine (mixed)' }), LINES * 4, () => false);
  }
  const rows = [...tallies].map(([shape, t]) => [
    shape, [...t.modes].sort().join('/'), t.lines, t.outcomes.silent, t.outcomes.flaggedWithInvention, t.outcomes.flaggedClean,
    t.outcomes.exact, t.broken, t.brokenGlued,
  ].map(String));
  const head = ['shape', 'modes', 'lines', 'silent', 'flagged+invented', 'flagged clean', 'exact', 'rule broken', 'of them glued'];
  const widths = head.map((h, i) => Math.max(h.length, ...rows.map((row) => row[i].length)));
  const format = (row: string[]) => row.map((cell, i) => (i < 2 ? cell.padEnd(widths[i]) : cell.padStart(widths[i]))).join('  ');
  const out = [
    `Chat shapes: ${LINES} lines a shape (${LONG_LINES} for ${[...LONG_SHAPES].join(', ')}), half glued to plain bets without separators; ${((performance.now() - started) / 1000).toFixed(1)} s`,
    format(head),
    ...rows.map(format),
    '',
    'Examples of lines that break their rule:',
    ...[...tallies].flatMap(([shape, t]) => t.examples.map((e) => `  ${shape}: ${e}`)),
  ].join('\n');
  process.stdout.write(`${out}\n`);
  if (process.env.MEASURE_OUT) writeFileSync(process.env.MEASURE_OUT, `${out}\n`);
});
