// What a quit keeps of the page's saves: the save the page sends the moment an earlier one is
// answered, and a change marked unsaved once the file is free again. Another process holds the
// store's file so that a save is in the store, waiting, when the quit comes; letting go of it at
// different moments after the quit makes the answer, and the page's next save, come at each.
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { Programs, sleep, TITLE, type App, type Page } from './support/harness';
import { holdStore } from './support/storeHolder';
import { confirmBets, dayFigures } from './support/workspace';

const run = promisify(execFile);
const DATE = '2025-01-31';
const LARGE = 20_000;

const storeFile = (home: string) => join(home, 'zembrola', 'days.sqlite3');

/**
 * The pids of the program's page renderers: the web engine forks them from its zygote, so they
 * carry the zygote's arguments, and are the engine's processes whose parent is one of its own.
 */
async function rendererPids(program: number): Promise<number[]> {
  const { stdout } = await run('ps', ['-eo', 'pid=,ppid=,args=']);
  const engine = new Map<number, number>();
  for (const line of stdout.trim().split('\n')) {
    const m = /^\s*(\d+)\s+(\d+)\s+(\S+)/.exec(line);
    if (m && m[3].endsWith('QtWebEngineProcess')) engine.set(Number(m[1]), Number(m[2]));
  }
  const ours = (pid: number): boolean => engine.get(pid) === program || (engine.has(pid) && ours(engine.get(pid)!));
  return [...engine].filter(([pid, parent]) => engine.has(parent) && ours(pid)).map(([pid]) => pid);
}

const storedBets = async (home: string, date: string) => {
  const { stdout } = await run('sqlite3', [storeFile(home), `SELECT COUNT(*) FROM bets WHERE date = '${date}'`]);
  return Number(stdout.trim());
};

// A large save, and, sent from its answer, a one-bet save after it: as the page sends a change
// made while a save was out. Both go through the page's own bridge. The page is busy for
// `busyMs` on the answer before it sends the follow-up, as it is when it works out the next save.
const largeSaveThenFollowUp = (busyMs: number) => `(() => {
  const invoke = window.__ZEMBROLA_INTERNALS__.invoke;
  const bet = (i) => ({ id: 'b' + i, number: (i % 49) + 1, amount: 10, odds: 48, type: 'single', timestamp: 1738291200000 + i });
  const save = (from, count) => ({
    date: ${JSON.stringify(DATE)}, createdAt: 1738281600000, updatedAt: 1738291200000 + from + count, odds: 48,
    bets: { from, items: Array.from({ length: count }, (_, k) => bet(from + k)) }, adjustments: { from: 0, items: [] },
  });
  window.__followUp = invoke('day_store_save', save(0, ${LARGE})).then(() => {
    const until = performance.now() + ${busyMs};
    while (performance.now() < until);
    return invoke('day_store_save', save(${LARGE}, 1));
  });
  return true;
})()`;

describe('what a quit keeps of the page\'s saves', () => {
  let programs: Programs;
  const start = async (home: string): Promise<{ app: App; page: Page }> => {
    const app = await programs.start(home);
    const page = await app.page();
    await page.until('the day read', dayFigures(1));
    return { app, page };
  };

  beforeAll(async () => {
    programs = await Programs.open();
  });

  afterAll(() => programs?.end());

  it.each([
    [0, 0],
    [150, 30],
    [600, 150],
    [1200, 500],
  ])('the save sent on the answer of one in the store at SIGTERM is kept: the file let go %i ms after the signal, the page busy %i ms on the answer', { timeout: 120_000 }, async (releaseAfterMs, busyMs) => {
    const home = programs.folder();
    const { app, page } = await start(home);
    const holder = await holdStore(storeFile(home));
    await page.evaluate(largeSaveThenFollowUp(busyMs));
    await sleep(200);  // the large save is in the store, waiting for the file
    page.close();
    app.proc.kill('SIGTERM');
    await sleep(releaseAfterMs);
    await holder.release();
    expect(await app.exited).toEqual({ code: 0, signal: null });
    expect(await storedBets(home, DATE)).toBe(LARGE + 1);
  });

  it('a window close after the page\'s renderer is gone ends the program at once, with its bound unused', { timeout: 60_000 }, async () => {
    const home = programs.folder();
    const { app, page } = await start(home);
    const renderers = await rendererPids(app.proc.pid!);
    expect(renderers.length).toBeGreaterThan(0);
    page.close();
    for (const pid of renderers) process.kill(pid, 'SIGKILL');
    await sleep(500);
    const [id] = await programs.display.windows(TITLE);
    const closedAt = performance.now();
    await programs.display.close(id);
    expect(await app.exited).toEqual({ code: 0, signal: null });
    expect(performance.now() - closedAt).toBeLessThan(3000);
  });

  const endings: [string, (app: App) => Promise<void>][] = [
    ['SIGTERM', async (app) => void app.proc.kill('SIGTERM')],
    ['a window close', async () => {
      const [id] = await programs.display.windows(TITLE);
      await programs.display.close(id);
    }],
  ];
  it.each(endings)('a confirm marked unsaved while the file was held is in the file after %s soon after the file is free', { timeout: 120_000 }, async (_, end) => {
    const home = programs.folder();
    const { app, page } = await start(home);
    const holder = await holdStore(storeFile(home));
    await confirmBets(page, '43/200');
    await page.until('the unsaved mark', `!!document.querySelector('[data-testid="unsaved-mark"]')`);
    await holder.release();
    // Long before the page's own retry.
    await sleep(300);
    page.close();
    await end(app);
    expect(await app.exited).toEqual({ code: 0, signal: null });
    const today = new Date().toISOString().slice(0, 10);
    expect(await storedBets(home, today)).toBe(1);
  });
});
