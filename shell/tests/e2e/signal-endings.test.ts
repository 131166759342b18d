// A quit signal keeps what the page shows: the store calls the page has sent are answered before
// the program ends, with exit 0, as a window close ends it. A signal during the start leaves
// nothing held that keeps the next start from opening the day. And the store's calls have a worker
// of their own, so a quick call is answered while a burst of them waits.
import { execFile } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, readlinkSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { workspaceText } from '../../../src/strings';
import { dayOfLines } from './support/betLines';
import { Programs, sleep, waitFor, type App, type Page } from './support/harness';
import { holdStore } from './support/storeHolder';
import { BET_AREA, dayFigures, figuresOf, figuresShown, setOdds, type DayFigures } from './support/workspace';

const run = promisify(execFile);
const t = workspaceText;

/** Waits in the page itself, frame by frame, until the confirm has given way and the count shows. */
const confirmedFigures = (number: number) => `new Promise((resolve) => {
  const look = () => {
    const confirming = [...document.querySelectorAll('button')].some((b) => b.textContent.includes(${JSON.stringify(t.input.confirm)}));
    const figures = confirming ? null : ${dayFigures(number)};
    if (figures && figures.count && figures.count !== '0') resolve(figures);
    else requestAnimationFrame(look);
  };
  look();
})`;

describe('the quit signals', () => {
  let programs: Programs;
  const start = async (home: string) => {
    const app = await programs.start(home);
    return { app, page: await app.page() };
  };
  const storedBets = async (home: string) => {
    const { stdout } = await run('sqlite3', [join(home, 'zembrola', 'days.sqlite3'), 'SELECT COUNT(*) FROM bets']);
    return Number(stdout.trim());
  };

  beforeAll(async () => {
    programs = await Programs.open();
  });

  afterAll(() => programs?.end());

  // The signal comes the moment the page shows the change: the confirm's count, or odds changed
  // while the confirm's save may still be out (the page sends that change once the save is answered).
  it.each<[string, (page: Page) => Promise<void>]>([
    ['its count', async () => {}],
    ['odds changed right after it', (page) => setOdds(page, '45')],
  ])('SIGTERM the moment the page shows a confirmed 10,000-line paste with %s keeps every bet', { timeout: 600_000 }, async (_, after) => {
    const home = programs.folder();
    const first = await start(home);
    await first.page.paste(BET_AREA, dayOfLines(10_000));
    await first.page.clickButton(t.input.preview);
    await first.page.clickButton(t.input.confirm);
    await first.page.evaluate<DayFigures>(confirmedFigures(1));
    await after(first.page);
    const shown = await first.page.evaluate<DayFigures>(dayFigures(1));
    first.app.proc.kill('SIGTERM');
    expect(await first.app.exited).toEqual({ code: 0, signal: null });
    expect(shown.unsaved).toBe(false);

    expect(await storedBets(home)).toBe(Number(shown.count!.replace(/\D/g, '')));
    const again = await start(home);
    expect(await figuresShown(again.page, 1, shown, 180_000)).toEqual(shown);
    again.app.proc.kill('SIGKILL');
  });

  // From the program's first instruction a quit signal is caught; before it, while the system's
  // loader maps the libraries, the signal's default action may end the process, with nothing open.
  const CAUGHT = { code: 0, signal: null };
  it.each<[number, object[]]>([
    [50, [CAUGHT, { code: null, signal: 'SIGTERM' }]],
    [300, [CAUGHT]],
    [700, [CAUGHT]],
  ])('SIGTERM %i ms after the launch ends the program as it may, holding nothing, and the next start opens the day', async (afterMs, endings) => {
    const home = programs.folder();
    const app: App = await programs.start(home);
    await sleep(afterMs);
    app.proc.kill('SIGTERM');
    expect(endings).toContainEqual(await app.exited);
    const folder = join(home, 'zembrola');
    // The lock is free, the socket gone, and no temporary file of this run is left.
    if (existsSync(join(folder, 'instance.lock'))) await run('flock', ['-n', join(folder, 'instance.lock'), 'true']);
    expect(existsSync(join(folder, 'instance.sock'))).toBe(false);
    const journal = join(folder, 'temp-files');
    expect(existsSync(journal) ? readFileSync(journal, 'utf8').trim() : '').toBe('');

    const again = await start(home);
    expect((await figuresOf(again.page, 1)).count).toBe('0');
    again.app.proc.kill('SIGKILL');
  });

  it('SIGTERM to a second copy waiting for the lock ends it with exit 0 within a second, touching nothing of the first', async () => {
    const home = programs.folder();
    const first = await start(home);
    const lock = join(home, 'zembrola', 'instance.lock');
    // As the update's hand-over and the restart start it: waiting for the lock to come free.
    const second = await programs.start(home, { ZEMBROLA_WAIT_FOR_LOCK: '1' });
    const opened = (pid: number) => readdirSync(`/proc/${pid}/fd`).some((fd) => {
      try {
        return readlinkSync(`/proc/${pid}/fd/${fd}`) === lock;
      } catch {
        return false;  // closed meanwhile
      }
    });
    await waitFor('the second copy at the lock', () => opened(second.proc.pid!) || undefined);
    await sleep(300);
    expect(second.alive()).toBe(true);
    const signalledAt = performance.now();
    second.proc.kill('SIGTERM');
    expect(await second.exited).toEqual({ code: 0, signal: null });
    expect(performance.now() - signalledAt).toBeLessThan(1000);
    // The first runs on, holding its lock and its socket, its page answering.
    expect(first.app.alive()).toBe(true);
    await expect(run('flock', ['-n', lock, 'true'])).rejects.toThrow();
    expect(existsSync(join(home, 'zembrola', 'instance.sock'))).toBe(true);
    expect(await first.page.invoke('get_app_version')).toEqual({ ok: true, value: '3.1.5' });
    first.app.proc.kill('SIGKILL');
  });

  it('get_app_version is answered within a second while a burst of store calls waits for the store', async () => {
    const home = programs.folder();
    const { app, page } = await start(home);
    expect(await page.invoke('day_store_open')).toMatchObject({ ok: true });
    // Another process holds the database for writing: each save of the burst waits its turn there.
    const holder = await holdStore(join(home, 'zembrola', 'days.sqlite3'));
    const answer = await page.evaluate<{ version: unknown; ms: number; burstLeft: number }>(`(async () => {
      const invoke = window.__ZEMBROLA_INTERNALS__.invoke;
      const day = { date: '2020-01-01', createdAt: 1, updatedAt: 1, odds: 48, bets: { from: 0, items: [] }, adjustments: { from: 0, items: [] } };
      let left = 20;
      for (let i = 0; i < 20; i++) invoke('day_store_save', day).finally(() => left--);
      await new Promise((r) => setTimeout(r, 100));
      const askedAt = performance.now();
      const version = await invoke('get_app_version');
      return { version, ms: performance.now() - askedAt, burstLeft: left };
    })()`);
    await holder.release();
    expect(answer.version).toBe('3.1.5');
    expect(answer.burstLeft).toBe(20);
    expect(answer.ms).toBeLessThan(1000);
    app.proc.kill('SIGKILL');
  });
});
