// The day store through the real program's bridge, and the endings that must keep it: the quit
// signals end the program as a window close does, and kill -9 loses nothing acknowledged.
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, Display } from './support/harness';

const DATE = '2025-01-31';
const bet = (i: number, extra: Record<string, unknown> = {}) => ({
  id: `b${i}`,
  number: (i % 49) + 1,
  amount: 10 + i / 4,
  odds: 48,
  type: 'single',
  timestamp: 1738291200000 + i,
  ...extra,
});
const adjustment = { id: 'a1', number: 12, adjustmentAmount: -250.5, timestamp: 1738291200999 };
const save = (bets: { from: number; items: unknown[] }, adjustments: { from: number; items: unknown[] }, odds = 48) => ({
  date: DATE,
  createdAt: 1738281600000,
  updatedAt: 1738291200000 + bets.from + bets.items.length,
  odds,
  bets,
  adjustments,
});

describe('the day store in the program', () => {
  let display: Display;
  const started: App[] = [];
  const homes: string[] = [];

  const newHome = () => {
    const home = mkdtempSync(join(tmpdir(), 'zembrola-data-'));
    homes.push(home);
    return home;
  };
  const start = async (dataHome: string) => {
    const app = await App.start({ display, dataHome });
    started.push(app);
    return app;
  };

  beforeAll(async () => {
    display = await Display.start();
  });

  afterAll(async () => {
    for (const app of started) await app.stop();
    display?.stop();
    for (const home of homes) rmSync(home, { recursive: true, force: true });
  });

  it('answers through the bridge, and what it acknowledged survives kill -9', async () => {
    const home = newHome();
    const first = await start(home);
    const page = await first.page();
    expect(await page.invoke('day_store_open')).toEqual({ ok: true, value: { dates: [], movedAside: null } });
    expect(await page.invoke('day_store_load', { date: DATE })).toEqual({ ok: true, value: null });

    const sent = [bet(0), bet(1, { zodiac: '龙', id: 'quote " and 中文' }), bet(2)];
    expect(await page.invoke('day_store_save', save({ from: 0, items: sent.slice(0, 2) }, { from: 0, items: [] }))).toEqual({
      ok: true,
      value: { betCount: 2, adjustmentCount: 0 },
    });
    // A confirm appends; an odds change and an adjustment write the day row and one row.
    expect(await page.invoke('day_store_save', save({ from: 2, items: [sent[2]] }, { from: 0, items: [adjustment] }, 47.5))).toEqual({
      ok: true,
      value: { betCount: 3, adjustmentCount: 1 },
    });
    const refused = await page.invoke('day_store_save', save({ from: 9, items: [] }, { from: 1, items: [] }));
    expect(refused).toEqual({ ok: false, error: '本地数据库错误: 写入位置与已存数据不符' });
    page.close();
    first.proc.kill('SIGKILL');
    await first.exited;

    const second = await start(home);
    const again = await second.page();
    expect(await again.invoke('day_store_open')).toEqual({ ok: true, value: { dates: [DATE], movedAside: null } });
    expect(await again.invoke('day_store_load', { date: DATE })).toEqual({
      ok: true,
      value: {
        date: DATE,
        createdAt: 1738281600000,
        updatedAt: 1738291200003,
        odds: 47.5,
        betCount: 3,
        adjustmentRecords: [adjustment],
      },
    });
    expect(await again.invoke('day_store_bets', { date: DATE, from: 0, count: 50000 })).toEqual({ ok: true, value: sent });
    expect(await again.invoke('day_store_bets', { date: DATE, from: 0, count: 50001 })).toMatchObject({ ok: false });
    again.close();
  });

  it.each(['SIGTERM', 'SIGINT', 'SIGHUP'] as const)('%s ends the program as closing the window does', async (signal) => {
    const home = newHome();
    const first = await start(home);
    const page = await first.page();
    await page.evaluate(`localStorage.setItem('zembrola-e2e', ${JSON.stringify(signal)}); true`);
    expect(await page.invoke('day_store_save', save({ from: 0, items: [bet(7)] }, { from: 0, items: [] }))).toMatchObject({ ok: true });
    page.close();
    first.proc.kill(signal);
    expect(await first.exited).toEqual({ code: 0, signal: null });

    // The profile closed in its normal order (its local storage reached the disk), and so did the store.
    const second = await start(home);
    const again = await second.page();
    expect(await again.evaluate(`localStorage.getItem('zembrola-e2e')`)).toBe(signal);
    expect(await again.invoke('day_store_bets', { date: DATE, from: 0, count: 10 })).toEqual({ ok: true, value: [bet(7)] });
    again.close();
    await second.stop();
  });

  it('moves a damaged database aside at start and says so', async () => {
    const home = newHome();
    const folder = join(home, 'zembrola');
    mkdirSync(folder, { recursive: true });
    const damaged = 'not a database: the bytes that were here before\n'.repeat(100);
    writeFileSync(join(folder, 'days.sqlite3'), damaged);
    const app = await start(home);
    const page = await app.page();
    const opened = (await page.invoke('day_store_open')) as { ok: true; value: { dates: string[]; movedAside: string } };
    expect(opened.ok).toBe(true);
    expect(opened.value.dates).toEqual([]);
    expect(opened.value.movedAside).toMatch(new RegExp(`^${folder}/days\\.damaged-\\d{8}-\\d{6}\\.sqlite3$`));
    expect(readFileSync(opened.value.movedAside, 'utf8')).toBe(damaged);
    expect(await page.invoke('day_store_save', save({ from: 0, items: [bet(1)] }, { from: 0, items: [] }))).toMatchObject({ ok: true });
    expect(readdirSync(folder).filter((f) => f.startsWith('days.damaged-'))).toHaveLength(1);
    page.close();
    await app.stop();
  });

  it('a store that cannot be opened leaves the program running, and every call says why', async () => {
    const home = newHome();
    mkdirSync(join(home, 'zembrola', 'days.sqlite3'), { recursive: true }); // a folder where the file belongs
    const app = await start(home);
    const page = await app.page();
    expect(await page.invoke('get_app_version')).toEqual({ ok: true, value: '3.1.5' });
    for (const [cmd, args] of [
      ['day_store_open', {}],
      ['day_store_save', save({ from: 0, items: [bet(1)] }, { from: 0, items: [] })],
    ] as const) {
      const answer = (await page.invoke(cmd, args)) as { ok: boolean; error: string };
      expect(answer.ok).toBe(false);
      expect(answer.error).toMatch(/^本地数据库错误: /);
    }
    page.close();
    await app.stop();
  });
});
