// A day entered through the page's own controls, and the program ended soon after each change:
// after the restart the page shows every change. Ending by kill -9 keeps only what reached the
// disk; ending by SIGTERM must also close the program as a window close does (exit 0).
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { workspaceText } from '../../../src/strings';
import { dayOfLines } from './support/betLines';
import { Programs, sleep, type App, type Page } from './support/harness';
import { confirmBets, figuresOf, figuresShown, increaseAmount, setOdds, type DayFigures } from './support/workspace';

const run = promisify(execFile);

const ENDINGS = [
  { name: 'kill -9 1 s', signal: 'SIGKILL', afterMs: 1000, exit: { code: null, signal: 'SIGKILL' } },
  { name: 'SIGTERM 0.1 s', signal: 'SIGTERM', afterMs: 100, exit: { code: 0, signal: null } },
] as const;

// Each step's change, and what the page shows of the day after it (43 is the number watched):
// 01, 02 and 43 staked; the worst case is 43 drawn, its stake times the odds less the day's total.
const STEPS: { change: string; act: (page: Page) => Promise<void>; shows: DayFigures }[] = [
  {
    change: 'a confirm',
    act: (page) => confirmBets(page, '43/200\n01.02各100'),
    shows: { count: '3', total: '￥400', amount: '¥200', odds: '48', worst: '亏损 ¥9,200', unsaved: false },
  },
  {
    change: 'an odds change',
    act: (page) => setOdds(page, '45'),
    shows: { count: '3', total: '￥400', amount: '¥200', odds: '45', worst: '亏损 ¥8,600', unsaved: false },
  },
  {
    change: 'an adjustment',
    act: (page) => increaseAmount(page, 43, '50'),
    shows: { count: '3', total: '￥450', amount: '¥250', odds: '45', worst: '亏损 ¥10,800', unsaved: false },
  },
];

describe('the day through the endings of the program', () => {
  let programs: Programs;
  const newHome = () => programs.folder();
  const start = async (dataHome: string) => {
    const app = await programs.start(dataHome);
    return { app, page: await app.page() };
  };
  const end = async ({ app, page }: { app: App; page: Page }, signal: NodeJS.Signals) => {
    page.close();
    app.proc.kill(signal);
    return app.exited;
  };

  beforeAll(async () => {
    programs = await Programs.open();
  });

  afterAll(() => programs?.end());

  it.each(ENDINGS)('a confirm, an odds change and an adjustment each survive $name after the change', { timeout: 300_000 }, async (ending) => {
    const home = newHome();
    let running = await start(home);
    for (const step of STEPS) {
      await step.act(running.page);
      expect(await figuresShown(running.page, 43, step.shows), `${step.change}, before the end`).toEqual(step.shows);
      await sleep(ending.afterMs);
      expect(await end(running, ending.signal)).toEqual(ending.exit);
      running = await start(home);
      expect(await figuresShown(running.page, 43, step.shows), `${step.change}, after the restart`).toEqual(step.shows);
    }
    await end(running, 'SIGKILL');
  });

  it('two 10,000-line pastes confirmed in one day survive kill -9', { timeout: 600_000 }, async () => {
    const home = newHome();
    const first = await start(home);
    const lines = dayOfLines(10_000);
    await confirmBets(first.page, lines);
    const once = await figuresOf(first.page, 1);
    await confirmBets(first.page, lines);
    const twice = await figuresOf(first.page, 1);
    expect(Number(twice.count)).toBe(2 * Number(once.count));
    expect(twice.unsaved).toBe(false);
    await sleep(1000);
    expect(await end(first, 'SIGKILL')).toEqual({ code: null, signal: 'SIGKILL' });

    const second = await start(home);
    expect(await figuresShown(second.page, 1, twice, 180_000)).toEqual(twice);
    await end(second, 'SIGKILL');
  });

  it('a bet row that cannot be read is one damaged entry; a confirm beside it survives SIGTERM', { timeout: 300_000 }, async () => {
    const home = newHome();
    const first = await start(home);
    await confirmBets(first.page, '43/200\n01.02各100');
    expect(await figuresShown(first.page, 43, STEPS[0]!.shows)).toEqual(STEPS[0]!.shows);
    expect(await end(first, 'SIGTERM')).toEqual({ code: 0, signal: null });
    // The bet on 01 (the second confirmed) no longer reads.
    const file = join(home, 'zembrola', 'days.sqlite3');
    await run('sqlite3', [file, `UPDATE bets SET bet = '{"id":"x","number":1,' WHERE position = 1`]);

    const second = await start(home);
    const two = { count: '2', total: '￥300', amount: '¥200', odds: '48', worst: '亏损 ¥9,300', unsaved: false };
    expect(await figuresShown(second.page, 43, two)).toEqual(two);
    const notice = `document.querySelector('[data-testid="damaged-day-notice"]')?.textContent ?? null`;
    expect(await second.page.evaluate(notice)).toContain(`${workspaceText.dayNotices.damagedPrefix}1${workspaceText.dayNotices.damagedSuffix}`);
    await confirmBets(second.page, '05/50');
    const three = { count: '3', total: '￥350', amount: '¥200', odds: '48', worst: '亏损 ¥9,250', unsaved: false };
    expect(await figuresShown(second.page, 43, three)).toEqual(three);
    expect(await end(second, 'SIGTERM')).toEqual({ code: 0, signal: null });
    const { stdout } = await run('sqlite3', [file, `SELECT text FROM copies`]);
    expect(stdout.trim()).toBe('{"id":"x","number":1,');

    const third = await start(home);
    expect(await figuresShown(third.page, 43, three)).toEqual(three);
    expect(await third.page.evaluate(notice)).toBeNull();
    await end(third, 'SIGKILL');
  });
});
