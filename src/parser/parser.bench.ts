// Parser speed: a realistic mixed paste and the inputs that defeat backtracking patterns.
// The selector writes a few summary lines per parse; they are silenced while timing so that
// the figures measure the parse, not the terminal.
import { bench, describe } from 'vitest';
import { PATHOLOGICAL_INPUTS, realisticPaste } from './testing/fixtures';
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
  for (const { name, text } of PATHOLOGICAL_INPUTS) {
    const ms = await medianMs(() => parser.parseBets(text), 5);
    report(`[bench] ${name} (${text.length} chars): ${ms.toFixed(2)} ms (goal < 100 ms)`);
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
