// Parser speed: a realistic mixed paste and the inputs that defeat backtracking patterns.
// The selector writes a few summary lines per parse; they are silenced while timing so that
// the figures measure the parse, not the terminal.
import { bench, describe } from 'vitest';
import { PATHOLOGICAL_INPUTS, plainLine, realisticPaste } from './testing/fixtures';
import { isolatedParser } from './testing/stakes';

const parser = isolatedParser();
const paste = realisticPaste(10_000);
const tenDays = realisticPaste(100_000);

async function quietly<T>(run: () => Promise<T>): Promise<T> {
  const log = console.log;
  console.log = () => {};
  try {
    return await run();
  } finally {
    console.log = log;
  }
}

async function medianMs(run: () => Promise<unknown>, rounds: number): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const started = performance.now();
    await quietly(run);
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)];
}

const report = (line: string) => process.stdout.write(`${line}\n`);

describe('parser speed', async () => {
  await medianMs(() => parser.parseBets(paste), 3); // warm-up
  for (const [name, text, rounds, goal] of [['mixed paste', paste, 9, 300], ['ten days of pastes', tenDays, 3, 1500]] as const) {
    const ms = await medianMs(() => parser.parseBets(text), rounds);
    const result = await quietly(() => parser.parseBets(text));
    const lines = text.split('\n').length;
    report(`[bench] ${name}: ${lines} lines, ${text.length} chars, ${result.bets.length} bets, ${result.errors.length} errors: `
      + `${ms.toFixed(1)} ms (goal < ${goal} ms), ${Math.round(lines / (ms / 1000))} lines/s`);
  }
  // The worst inputs, slowest first, each against a plain line of bets of its length: the goal
  // is no more than about ten such lines.
  const plainMs = new Map<number, number>();
  const timed: Array<{ name: string; length: number; ms: number; plain: number }> = [];
  for (const { name, text } of PATHOLOGICAL_INPUTS) {
    const ms = await medianMs(() => parser.parseBets(text), 5);
    if (!plainMs.has(text.length)) plainMs.set(text.length, await medianMs(() => parser.parseBets(plainLine(text.length)), 5));
    timed.push({ name, length: text.length, ms, plain: plainMs.get(text.length)! });
  }
  timed.sort((a, b) => b.ms / b.plain - a.ms / a.plain);
  for (const { name, length, ms, plain } of timed) {
    report(`[bench] ${name} (${length} chars): ${ms.toFixed(2)} ms, ${(ms / plain).toFixed(1)} plain lines of that length `
      + `(${plain.toFixed(2)} ms each; goal ≤ 10 and < 100 ms)`);
  }

  bench('mixed paste of 10,000 lines', async () => {
    await quietly(() => parser.parseBets(paste));
  }, { iterations: 5, time: 0 });
  bench('mixed paste of 100,000 lines', async () => {
    await quietly(() => parser.parseBets(tenDays));
  }, { iterations: 2, time: 0 });
  for (const { name, text } of PATHOLOGICAL_INPUTS) {
    bench(name, async () => {
      await quietly(() => parser.parseBets(text));
    }, { iterations: 5, time: 0 });
  }
});
