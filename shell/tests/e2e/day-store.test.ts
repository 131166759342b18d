// The day store through the real program's bridge, and the endings that must keep it: the quit
// signals end the program as a window close does, and kill -9 loses nothing acknowledged.
import { execFile } from 'node:child_process';
import { copyFileSync, cpSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { Programs, waitFor } from './support/harness';
import { figuresShown } from './support/workspace';

const run = promisify(execFile);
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

const utcToday = () => new Date().toISOString().slice(0, 10);

// The page keeps a day of its own in the same store (today's, by its UTC date); the test's
// expectations are about every other date.
function apartFromToday(answer: unknown, since: string): unknown {
  const opened = answer as { ok: boolean; value?: { dates: string[] } };
  if (!opened.ok || !opened.value) return answer;
  const today = new Set([since, utcToday()]);
  return { ...opened, value: { ...opened.value, dates: opened.value.dates.filter((d) => !today.has(d)) } };
}

describe('the day store in the program', () => {
  let programs: Programs;
  const newHome = () => programs.folder();
  const start = (dataHome: string, env?: Record<string, string>) => programs.start(dataHome, env);

  beforeAll(async () => {
    programs = await Programs.open();
  });

  afterAll(() => programs?.end());

  it('answers through the bridge, and what it acknowledged survives kill -9', async () => {
    const since = utcToday();
    const home = newHome();
    const first = await start(home);
    const page = await first.page();
    expect(apartFromToday(await page.invoke('day_store_open'), since)).toEqual({ ok: true, value: { dates: [], movedAside: null, logMovedAside: null } });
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
    expect(apartFromToday(await again.invoke('day_store_open'), since)).toEqual({ ok: true, value: { dates: [DATE], movedAside: null, logMovedAside: null } });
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

  it('moves the days that local storage holds into the store at the first start, and the page shows today\'s', async () => {
    const home = newHome();
    const now = Date.now();
    const today = utcToday();
    const yesterday = new Date(now - 86_400_000).toISOString().slice(0, 10);
    const stake = (number: number, amount: number, type: string) =>
      ({ id: `bet_${now}_${number}abcdefg`, number, amount, odds: 48, type, timestamp: now });
    const records = {
      [`lottery_daily_data_${today}`]: {
        date: today,
        bets: [stake(43, 200, 'slash'), stake(1, 100, 'multiple'), stake(2, 100, 'multiple')],
        totalAmount: 400,
        odds: 45,
        adjustmentRecords: [{ id: `adjustment-43-${now}-abcdefghi`, number: 43, adjustmentAmount: 50, timestamp: now }],
        createdAt: now - 1000,
        updatedAt: now,
      },
      [`lottery_daily_data_${yesterday}`]: {
        date: yesterday, bets: [stake(7, 30, 'slash')], totalAmount: 30, odds: 48, adjustmentRecords: [], createdAt: now - 86_400_000, updatedAt: now - 86_000_000,
      },
    };
    const copyKey = `zembrola_corrupt_lottery_daily_data_${yesterday}_${now}`;
    const entries = [...Object.entries(records).map(([k, v]) => [k, JSON.stringify(v)]), [copyKey, '{"date":']];

    // The program as it was before the store kept its days in the engine's local storage of this
    // profile and origin: a page of that origin writes them there, and a quit closes the profile.
    const pageDir = newHome();
    writeFileSync(join(pageDir, 'index.html'), `<!doctype html><meta charset="utf-8"><title>the days before</title><script>
for (const [key, text] of ${JSON.stringify(entries)}) localStorage.setItem(key, text);
</script>`);
    const before = await start(home, { ZEMBROLA_TEST_PAGE_DIR: pageDir });
    const old = await before.page();
    expect(await old.evaluate(`Object.keys(localStorage).sort()`)).toEqual(entries.map(([k]) => k).sort());
    old.close();
    before.proc.kill('SIGTERM');
    expect(await before.exited).toEqual({ code: 0, signal: null });

    const app = await start(home);
    const page = await app.page();
    const shown = { count: '3', total: '￥450', amount: '¥250', odds: '45', worst: '亏损 ¥10,800', unsaved: false };
    expect(await figuresShown(page, 43, shown)).toEqual(shown);
    expect(await page.evaluate(`Object.keys(localStorage).filter((k) => /^(lottery_daily_data_|zembrola_corrupt_)/.test(k))`)).toEqual([]);
    expect(await page.invoke('day_store_open')).toEqual({ ok: true, value: { dates: [yesterday, today], movedAside: null, logMovedAside: null } });
    expect(await page.invoke('day_store_bets', { date: yesterday, from: 0, count: 10 })).toEqual({ ok: true, value: records[`lottery_daily_data_${yesterday}`].bets });
    // The kept copy is in the store too: in a backup the sqlite3 command line takes while the program runs.
    const backup = join(home, 'backup.sqlite3');
    await run('sqlite3', [join(home, 'zembrola', 'days.sqlite3'), `.backup ${backup}`]);
    const { stdout } = await run('sqlite3', ['-json', backup, 'SELECT key, text FROM copies']);
    expect(JSON.parse(stdout)).toEqual([{ key: copyKey, text: '{"date":' }]);
    page.close();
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
    const since = utcToday();
    const app = await start(home);
    const page = await app.page();
    const opened = apartFromToday(await page.invoke('day_store_open'), since) as { ok: true; value: { dates: string[]; movedAside: string } };
    expect(opened.ok).toBe(true);
    expect(opened.value.dates).toEqual([]);
    expect(opened.value.movedAside).toMatch(new RegExp(`^${folder}/days\\.damaged-\\d{8}-\\d{6}\\.sqlite3$`));
    expect(readFileSync(opened.value.movedAside, 'utf8')).toBe(damaged);
    expect(await page.invoke('day_store_save', save({ from: 0, items: [bet(1)] }, { from: 0, items: [] }))).toMatchObject({ ok: true });
    expect(readdirSync(folder).filter((f) => f.startsWith('days.damaged-'))).toHaveLength(1);
    page.close();
    await app.stop();
  });

  it('moves aside, and tells, the log of a crash beside a backup of another store copied over its file', async () => {
    const other = newHome();
    const backupOf = await start(other);
    const first = await backupOf.page();
    expect(await first.invoke('day_store_save', save({ from: 0, items: [bet(1)] }, { from: 0, items: [] }, 40))).toMatchObject({ ok: true });
    const backup = join(other, 'backup.sqlite3');
    await run('sqlite3', [join(other, 'zembrola', 'days.sqlite3'), `.backup ${backup}`]);
    first.close();
    await backupOf.stop();

    const home = newHome();
    const crashed = await start(home);
    const page = await crashed.page();
    expect(await page.invoke('day_store_save', save({ from: 0, items: [bet(2), bet(3)] }, { from: 0, items: [] }))).toMatchObject({ ok: true });
    page.close();
    crashed.proc.kill('SIGKILL');
    await crashed.exited;
    const folder = join(home, 'zembrola');
    const log = readFileSync(join(folder, 'days.sqlite3-wal'));
    copyFileSync(backup, join(folder, 'days.sqlite3'));

    const app = await start(home);
    const again = await app.page();
    const opened = (await again.invoke('day_store_open')) as { ok: true; value: { logMovedAside: string } };
    expect(opened.value.logMovedAside).toMatch(new RegExp(`^${folder}/days\\.unmatched-log-\\d{8}-\\d{6}\\.sqlite3$`));
    expect(readFileSync(`${opened.value.logMovedAside}-wal`).equals(log)).toBe(true);
    expect(await again.invoke('day_store_bets', { date: DATE, from: 0, count: 10 })).toEqual({ ok: true, value: [bet(1)] });
    const notice = `document.querySelector('[data-testid="log-moved-aside-notice"]')?.textContent ?? ''`;
    await waitFor('the notice', async () => ((await again.evaluate<string>(notice)).includes(opened.value.logMovedAside) ? true : undefined));
    again.close();
    await app.stop();
  });

  // A named pipe there would hold the store's worker for ever, waiting for a writer: the store
  // answers at once instead, naming the pipe, and the quit is as quick as with a healthy store.
  it.each([
    ['file', async (home: string) => {
      mkdirSync(join(home, 'zembrola'), { recursive: true });
      return join(home, 'zembrola', 'days.sqlite3');
    }],
    ['log', async (home: string) => {
      // A store the program has used and closed, then its log replaced by a pipe.
      const first = await start(home);
      const page = await first.page();
      expect(await page.invoke('day_store_save', save({ from: 0, items: [bet(1)] }, { from: 0, items: [] }))).toMatchObject({ ok: true });
      page.close();
      first.proc.kill('SIGTERM');
      expect(await first.exited).toEqual({ code: 0, signal: null });
      return join(home, 'zembrola', 'days.sqlite3-wal');
    }],
  ] as const)('a named pipe as the store\'s %s is told on the page at once, and SIGTERM ends the program within a second', { timeout: 120_000 }, async (_, prepare) => {
    const home = newHome();
    const pipe = await prepare(home);
    await run('mkfifo', [pipe]);
    const app = await start(home);
    const page = await app.page();
    const mark = `document.querySelector('[data-testid="unsaved-mark"]')?.textContent ?? ''`;
    const shown = await waitFor('the store\'s failure on the page', async () => {
      const text = await page.evaluate<string>(mark);
      return text.includes(pipe) ? text : undefined;
    });
    expect(shown).toContain('命名管道');
    const answer = (await page.invoke('day_store_save', save({ from: 0, items: [bet(2)] }, { from: 0, items: [] }))) as { ok: boolean; error: string };
    expect(answer).toEqual({ ok: false, error: `本地数据库错误: ${pipe} 不是普通文件，而是命名管道，请把它移走` });
    page.close();
    const signalledAt = performance.now();
    app.proc.kill('SIGTERM');
    expect(await app.exited).toEqual({ code: 0, signal: null });
    expect(performance.now() - signalledAt).toBeLessThan(1000);
    expect(app.stderr).not.toContain('still busy');
    // Left where it was.
    expect(statSync(pipe).isFIFO()).toBe(true);
  });

  // A store from before saves were numbered counts from 0. Its first save here starts the count at
  // random, as a new store's, so two such stores do not share numbers.
  it('an upgraded store\'s first save numbers it from a random start', { timeout: 120_000 }, async () => {
    const made = newHome();
    const maker = await start(made);
    const page = await maker.page();
    expect(await page.invoke('day_store_save', save({ from: 0, items: [bet(1)] }, { from: 0, items: [] }))).toMatchObject({ ok: true });
    page.close();
    maker.proc.kill('SIGTERM');
    expect(await maker.exited).toEqual({ code: 0, signal: null });
    await run('sqlite3', [join(made, 'zembrola', 'days.sqlite3'), 'PRAGMA application_id = 0']);

    const numbers: number[] = [];
    for (let copy = 0; copy < 2; copy++) {
      const home = newHome();
      cpSync(join(made, 'zembrola', 'days.sqlite3'), join(home, 'zembrola', 'days.sqlite3'), { recursive: true });
      const app = await start(home);
      const again = await app.page();
      expect(await again.invoke('day_store_save', save({ from: 1, items: [bet(2)] }, { from: 0, items: [] }))).toMatchObject({ ok: true });
      again.close();
      app.proc.kill('SIGTERM');
      expect(await app.exited).toEqual({ code: 0, signal: null });
      const { stdout } = await run('sqlite3', [join(home, 'zembrola', 'days.sqlite3'), 'PRAGMA application_id']);
      numbers.push(Number(stdout.trim()));
    }
    // Counted from 0 they would both be 1.
    expect(numbers[0]).not.toBe(1);
    expect(numbers[1]).not.toBe(1);
    expect(numbers[0]).not.toBe(numbers[1]);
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
