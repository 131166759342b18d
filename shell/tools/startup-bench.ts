// Start-up, memory and idle cost of the real program against a bare window on the same engine,
// profile and scheme: time from process start to the page's first card; the PSS of the program
// with all its engine processes, and their CPU time while the window is left alone, on an empty
// day and after a 10,000-line day; and that day's preview and confirm times. Then the day store:
// a paste confirmed on a fresh day and on a 40,000-bet day (its save's round trip and the bytes
// written to the disk), and the start-up with a 100,000-bet day stored. Then the store's lane and
// the quit signal: get_app_version's answer during a burst of store calls, the memory across a
// large burst, and the time from SIGTERM to the end with a 10,000-line save in flight. Prints
// figures, asserts none. Run by `make bench` (scripts/bench.sh); ZEMBROLA_BIN and ZEMBROLA_BARE_BIN choose
// the programs.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, it } from 'vitest';
import { MOTION_CYCLE_MS, MOTION_IDLE_MS } from '../../src/lib/motion';
import { workspaceText } from '../../src/strings';
import { dayOfLines } from '../tests/e2e/support/betLines';
import { App, BIN, Display, Page, clickButtonExpression, sleep } from '../tests/e2e/support/harness';

const BARE_BIN = process.env.ZEMBROLA_BARE_BIN ?? resolve(BIN, '..', 'zembrola-bare-window');
const RUNS = 5;
const LINES = 10_000;
// The day is typed in on fresh starts this many times; its preview and confirm times are medians.
const DAY_RUNS = 3;
// Memory is read once the engine has settled after the first paint.
const SETTLE_MS = 3_000;
const WAIT_MS = 120_000;
// Idle CPU is read over this long, once the animations' spell after the last input is over.
const IDLE_MS = 20_000;
const SPELL_OVER_MS = MOTION_IDLE_MS + 2 * MOTION_CYCLE_MS;
const CLOCK_TICKS_PER_S = 100; // USER_HZ, the unit of utime and stime in /proc/<pid>/stat

interface Program {
  name: string;
  bin: string;
  marker: string; // text whose first showing ends the start-up
}

const PROGRAM: Program = { name: 'program', bin: BIN, marker: workspaceText.page.cardInput };
const BARE: Program = { name: 'bare window', bin: BARE_BIN, marker: 'blank' };

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The process and every descendant, from the parent links in /proc.
function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // the process ended while the table was read
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i]) ?? []));
  return tree;
}

// PSS summed over the tree, in MB, with its anonymous part: the file part is shared with every
// other process that maps the same libraries, so it moves with what else runs on the machine.
function pssMB(root: number): { mb: number; anonMB: number; processes: number } {
  let kb = 0;
  let anonKb = 0;
  const tree = processTree(root);
  for (const pid of tree) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      kb += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
      anonKb += Number(/^Pss_Anon:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return { mb: kb / 1024, anonMB: anonKb / 1024, processes: tree.length };
}

// CPU time (user + system, in clock ticks) of every process of the tree, threads included.
function cpuTicks(root: number): Map<number, number> {
  const ticks = new Map<number, number>();
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone
    }
  }
  return ticks;
}

// How many of the page's endless animations run now.
const endlessRunning = `document.getAnimations()
  .filter((a) => a.playState === 'running' && a.effect && a.effect.getComputedTiming().iterations === Infinity).length`;

interface Idle {
  percent: number; // of one core, over the whole process tree
  afterInput: number; // endless animations running just after the input
  atRest: number; // and once the spell is over
}

// The window as a user leaves it: one pointer move over a focused page, then hands off. The
// program's and its engine's CPU time is measured, not the machine's, which other work shares.
async function idleCpu(s: Started): Promise<Idle> {
  // Under Xvfb no window manager gives the window the focus; the page is told it has it.
  await s.page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  for (const [x, y] of [[400, 300], [420, 310]]) await s.page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  const afterInput = await s.page.evaluate<number>(endlessRunning);
  await sleep(SPELL_OVER_MS);
  const atRest = await s.page.evaluate<number>(endlessRunning);
  const root = s.app.proc.pid!;
  const before = cpuTicks(root);
  const from = performance.now();
  await sleep(IDLE_MS);
  const after = cpuTicks(root);
  const seconds = (performance.now() - from) / 1000;
  let ticks = 0;
  for (const [pid, t] of after) ticks += t - (before.get(pid) ?? 0);
  return { percent: (100 * ticks) / CLOCK_TICKS_PER_S / seconds, afterInput, atRest };
}

async function connect(app: App): Promise<Page> {
  const end = Date.now() + WAIT_MS;
  while (Date.now() < end) {
    if (!app.alive()) throw new Error(`program ended early: ${app.stderr}`);
    try {
      const list = (await (await fetch(`http://127.0.0.1:${app.port}/json/list`)).json()) as {
        type: string;
        url: string;
        webSocketDebuggerUrl: string;
      }[];
      const target = list.find((t) => t.type === 'page' && t.url.startsWith('zembrola://app/'));
      if (target) return await Page.connect(target.webSocketDebuggerUrl);
    } catch {
      // the debugging endpoint is not up yet
    }
    await sleep(10);
  }
  throw new Error('no page target');
}

// The wall-clock time the marker text was first drawn: the frame it showed in, or, when it was
// already there on connecting, the page's first contentful paint.
const firstShown = (marker: string) => `new Promise((ok) => {
  const shown = () => !!document.body && document.body.innerText.includes(${JSON.stringify(marker)});
  if (shown()) {
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    ok({ at: paint ? performance.timeOrigin + paint.startTime : Date.now(), early: true, origin: performance.timeOrigin });
    return;
  }
  const tick = () => (shown() ? ok({ at: Date.now(), early: false, origin: performance.timeOrigin }) : requestAnimationFrame(tick));
  requestAnimationFrame(tick);
})`;

interface Started {
  app: App;
  page: Page;
  startedAt: number; // Date.now() just before the process was started
  ms: number;
  navigationMs: number; // process start to the page's navigation start
  early: boolean;
}

async function start(display: Display, program: Program, dataHome: string): Promise<Started> {
  const before = Date.now();
  const app = await App.start({ display, dataHome, bin: program.bin });
  const page = await connect(app);
  for (;;) {
    try {
      const shown = await page.evaluate<{ at: number; early: boolean; origin: number }>(firstShown(program.marker));
      return { app, page, startedAt: before, ms: shown.at - before, navigationMs: shown.origin - before, early: shown.early };
    } catch (e) {
      // The first document the target holds can give way to the page while we wait on it.
      if (!String(e).includes('context was destroyed') || !app.alive()) throw e;
    }
  }
}

async function stop(s: Started): Promise<void> {
  const tree = processTree(s.app.proc.pid!);
  s.page.close();
  await s.app.stop();
  for (const pid of tree.slice(1)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}

// Clicks the button, then answers the time until the first frame in which `done` holds, in ms.
const timedClick = (label: string, done: string) => `new Promise((ok) => {
  const b = [...document.querySelectorAll('button')].find((x) => x.textContent.includes(${JSON.stringify(label)}) && !x.disabled);
  if (!b) return ok(null);
  const from = performance.now();
  b.click();
  const tick = () => ((${done}) ? ok(performance.now() - from) : requestAnimationFrame(tick));
  requestAnimationFrame(tick);
})`;

// Enters the day through the text area and the preview and confirm buttons, as a person would;
// answers the preview's and the confirmation's times.
async function enterDay(page: Page, text: string): Promise<{ previewMs: number; confirmMs: number }> {
  const t = workspaceText.input;
  const until = <T>(what: string, expression: string) => page.until<T>(what, expression, WAIT_MS);
  const confirmShown = `[...document.querySelectorAll('button')].some((b) => b.textContent.includes(${JSON.stringify(t.confirm)}))`;
  await until(
    'the text area',
    `(() => {
      const area = document.querySelector('textarea[placeholder=${JSON.stringify(t.placeholder)}]');
      if (!area) return false;
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(area, ${JSON.stringify(text)});
      area.dispatchEvent(new Event('input', { bubbles: true }));
      return true;
    })()`,
  );
  const previewMs = await until<number>(t.preview, timedClick(t.preview, confirmShown));
  const confirmMs = await until<number>(t.confirm, timedClick(t.confirm, `!${confirmShown}`));
  return { previewMs, confirmMs };
}

interface Figures {
  startMs: number;
  startRuns: number[];
  navigationMs: number;
  early: number;
  emptyMB: number;
  emptyAnonMB: number;
  processes: number;
  dayMB?: number;
  dayAnonMB?: number;
  idleEmpty?: Idle;
  idleDay?: Idle;
  previewMs?: number;
  confirmMs?: number;
}

interface Sample {
  ms: number;
  navigationMs: number;
  early: boolean;
  mb: number;
  anonMB: number;
  processes: number;
}

// One measured start: the first card's time, then the memory once the engine has settled.
async function sample(display: Display, program: Program, dataHome: string): Promise<Sample> {
  const s = await start(display, program, dataHome);
  await sleep(SETTLE_MS);
  const pss = pssMB(s.app.proc.pid!);
  await stop(s);
  return { ms: s.ms, navigationMs: s.navigationMs, early: s.early, ...pss };
}

function figuresOf(samples: Sample[]): Figures {
  return {
    startMs: median(samples.map((x) => x.ms)),
    startRuns: samples.map((x) => x.ms),
    navigationMs: median(samples.map((x) => x.navigationMs)),
    early: samples.filter((x) => x.early).length,
    emptyMB: median(samples.map((x) => x.mb)),
    emptyAnonMB: median(samples.map((x) => x.anonMB)),
    processes: samples[0].processes,
  };
}

// One start left alone on an empty day: its idle CPU.
async function idleOnEmptyDay(display: Display, program: Program, dataHome: string): Promise<Idle> {
  const s = await start(display, program, dataHome);
  await sleep(SETTLE_MS);
  const idle = await idleCpu(s);
  await stop(s);
  return idle;
}

// The two programs take turns, so a change in the machine's load falls on both alike.
async function measure(display: Display): Promise<{ program: Figures; bare: Figures }> {
  const homes = [PROGRAM, BARE].map(() => mkdtempSync(join(tmpdir(), 'zembrola-bench-')));
  try {
    // The first starts make the profiles; the measured ones find them warm.
    for (const [i, p] of [PROGRAM, BARE].entries()) await stop(await start(display, p, homes[i]));
    const samples: Sample[][] = [[], []];
    for (let run = 0; run < RUNS; run++) {
      for (const [i, p] of [PROGRAM, BARE].entries()) samples[i].push(await sample(display, p, homes[i]));
    }
    const [program, bare] = samples.map(figuresOf);
    program.idleEmpty = await idleOnEmptyDay(display, PROGRAM, homes[0]);
    bare.idleEmpty = await idleOnEmptyDay(display, BARE, homes[1]);

    // The first day goes into the warm profile and is measured at rest; each later one needs an
    // empty day, so a profile of its own.
    const times: { previewMs: number; confirmMs: number }[] = [];
    for (let run = 0; run < DAY_RUNS; run++) {
      const home = run ? mkdtempSync(join(tmpdir(), 'zembrola-bench-')) : homes[0];
      if (run) homes.push(home);
      const s = await start(display, PROGRAM, home);
      times.push(await enterDay(s.page, dayOfLines(LINES)));
      if (run === 0) {
        await sleep(SETTLE_MS);
        const day = pssMB(s.app.proc.pid!);
        program.dayMB = day.mb;
        program.dayAnonMB = day.anonMB;
        program.idleDay = await idleCpu(s);
      }
      await stop(s);
    }
    program.previewMs = median(times.map((x) => x.previewMs));
    program.confirmMs = median(times.map((x) => x.confirmMs));
    return { program, bare };
  } finally {
    for (const home of homes) rmSync(home, { recursive: true, force: true });
  }
}

// Bytes the process and all its descendants have caused to be written to the disk so far.
function writtenBytes(root: number): Map<number, number> {
  const bytes = new Map<number, number>();
  for (const pid of processTree(root)) {
    try {
      bytes.set(pid, Number(/^write_bytes:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/io`, 'utf8'))?.[1] ?? 0));
    } catch {
      // gone
    }
  }
  return bytes;
}

const writtenSince = (before: Map<number, number>, after: Map<number, number>) =>
  [...after].reduce((sum, [pid, b]) => sum + b - (before.get(pid) ?? 0), 0);

// The day store's figures: one paste confirmed on a fresh day and on a large one, and starts with
// a very large day stored.
const STORE_PASTE_LINES = 250;
const LARGE_DAY_BETS = 40_000;
const STORED_DAY_BETS = 100_000;
const FILL_LINES = 10_000; // the most lines one filling paste enters
const IDLE_SAVES = 5; // the idle save's figure is their median

// Wraps the page's bridge, once, so that every day save notes its round trip, sent to
// acknowledged, in window.__benchSaves. The bridge object may be replaced, not changed.
const timeSaves = `(() => {
  if (window.__benchSaves) return true;
  const name = '__ZEMBROLA_INTERNALS__';
  const inner = window[name];
  const saves = (window.__benchSaves = []);
  const invoke = (cmd, args, options) => {
    const from = performance.now();
    const answer = inner.invoke(cmd, args, options);
    if (cmd === 'day_store_save') answer.then(() => saves.push(performance.now() - from), () => saves.push(NaN));
    return answer;
  };
  Object.defineProperty(window, name, { value: Object.freeze({ ...inner, invoke }), configurable: true, writable: false });
  return true;
})()`;

// The answer to a confirm's save waits behind the page's own drawing of the grown day. The same
// save again with the page idle: today's last \`count\` bets written over themselves, which leaves
// the day as it was; answers its round trip in ms.
const idleSave = (count: number) => `(async () => {
  const invoke = window.__ZEMBROLA_INTERNALS__.invoke;
  const date = new Date().toISOString().slice(0, 10);
  const day = await invoke('day_store_load', { date });
  const from = day.betCount - ${count};
  const items = await invoke('day_store_bets', { date, from, count: ${count} });
  const started = performance.now();
  await invoke('day_store_save', {
    date, createdAt: day.createdAt, updatedAt: day.updatedAt, odds: day.odds,
    bets: { from, items }, adjustments: { from: day.adjustmentRecords.length, items: [] },
  });
  return performance.now() - started;
})()`;

const betCount = (page: Page) =>
  page.evaluate<number>(`Number(document.querySelector('[data-testid="bet-count"]').textContent.trim())`);

interface StoreConfirm {
  dayBets: number; // bets of the day before the confirm
  addedBets: number;
  confirmMs: number; // click to the first frame without the preview
  roundTripMs: number; // the confirm's day save, sent to acknowledged
  idleMs: number; // the same save with the page idle (median)
  writtenBytes: number; // by the program's processes from the paste until the save was acknowledged
}

async function storeConfirm(s: Started, text: string): Promise<StoreConfirm> {
  await s.page.evaluate(timeSaves);
  await s.page.evaluate('window.__benchSaves.length = 0');
  const dayBets = await betCount(s.page);
  const root = s.app.proc.pid!;
  const before = writtenBytes(root);
  const { confirmMs } = await enterDay(s.page, text);
  const roundTripMs = await s.page.until<number>('the save', 'window.__benchSaves.length > 0 ? window.__benchSaves[0] : null', WAIT_MS);
  const writtenBytesOfConfirm = writtenSince(before, writtenBytes(root));
  const addedBets = (await betCount(s.page)) - dayBets;
  await sleep(SETTLE_MS);
  const idle: number[] = [];
  for (let run = 0; run < IDLE_SAVES; run++) idle.push(await s.page.evaluate<number>(idleSave(addedBets)));
  const idleMs = median(idle);
  return { dayBets, addedBets, confirmMs, roundTripMs, idleMs, writtenBytes: writtenBytesOfConfirm };
}

/** Confirms the bench's day in pastes until the day holds at least `bets` bets; answers how many it holds. */
async function fillDay(page: Page, bets: number): Promise<number> {
  let count = await betCount(page);
  while (count < bets) {
    // The day's lines give about 2.75 bets each; a little less per line aims just over the mark.
    const lines = Math.min(FILL_LINES, Math.ceil((bets - count) / 2.7));
    await enterDay(page, dayOfLines(lines));
    count = await betCount(page);
  }
  return count;
}

interface StoreFigures {
  fresh: StoreConfirm;
  large: StoreConfirm;
  storedBets: number;
  cardMs: number; // process start to the first card, the large day stored
  dayMs: number; // and to the frame that shows the whole day's count
  dayRuns: number[];
}

// When the page first shows this many bets, in wall-clock ms.
const countShown = (count: number) => `new Promise((ok) => {
  const shown = () => { const el = document.querySelector('[data-testid="bet-count"]'); return el && el.textContent.trim() === '${count}'; };
  const tick = () => (shown() ? ok(Date.now()) : requestAnimationFrame(tick));
  tick();
})`;

async function measureStore(display: Display): Promise<StoreFigures> {
  const home = mkdtempSync(join(tmpdir(), 'zembrola-bench-'));
  try {
    const paste = dayOfLines(STORE_PASTE_LINES);
    const s = await start(display, PROGRAM, home);
    const fresh = await storeConfirm(s, paste);
    await fillDay(s.page, LARGE_DAY_BETS);
    const large = await storeConfirm(s, paste);
    const storedBets = await fillDay(s.page, STORED_DAY_BETS);
    await stop(s);

    const runs: { cardMs: number; dayMs: number }[] = [];
    for (let run = 0; run < RUNS; run++) {
      const again = await start(display, PROGRAM, home);
      const at = await again.page.evaluate<number>(countShown(storedBets));
      runs.push({ cardMs: again.ms, dayMs: at - again.startedAt });
      await stop(again);
    }
    return {
      fresh,
      large,
      storedBets,
      cardMs: median(runs.map((r) => r.cardMs)),
      dayMs: median(runs.map((r) => r.dayMs)),
      dayRuns: runs.map((r) => r.dayMs),
    };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

const VERSION_BURST_CALLS = 20_000;
const MEMORY_BURST_CALLS = 100_000;
const MEMORY_SETTLE_MS = 20_000;
const SIGNAL_RUNS = 3;

// A burst of day saves (a 5-bet day each, on a date of its own) sent at once; get_app_version is
// asked with the burst, behind its calls on the page's channel, then every 250 ms while it runs.
// Answers those times and the burst's own, in ms.
const storeBurst = (calls: number) => `(async () => {
  const invoke = window.__ZEMBROLA_INTERNALS__.invoke;
  const bets = Array.from({ length: 5 }, (_, i) => ({ id: 'b' + i, number: i + 1, amount: 10, odds: 48, type: 'single', timestamp: i }));
  const day = { date: '2020-01-01', createdAt: 1, updatedAt: 1, odds: 48, bets: { from: 0, items: bets }, adjustments: { from: 0, items: [] } };
  const from = performance.now();
  let left = ${calls};
  const burst = [];
  for (let i = 0; i < ${calls}; i++) burst.push(invoke('day_store_save', day).catch(() => null).finally(() => left--));
  const version = async () => { const at = performance.now(); await invoke('get_app_version'); return performance.now() - at; };
  const withBurst = await version();
  const during = [];
  while (left > 0) {
    await new Promise((r) => setTimeout(r, 250));
    if (left > 0) during.push(await version());
  }
  await Promise.all(burst);
  return { withBurst, during: during.length ? Math.max(...during) : null, asked: during.length, burstMs: performance.now() - from };
})()`;

interface Burst {
  withBurst: number;
  during: number | null;
  asked: number;
  burstMs: number;
}

// The resident memory of the program's own process (the engine's processes apart), in MB.
const rssMB = (pid: number) => Number(/^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0) / 1024;
const ownPssMB = (pid: number) =>
  Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0) / 1024;

interface Memory {
  rss: number[]; // before, right after, and MEMORY_SETTLE_MS after the burst
  pss: number[];
}

interface Endings {
  version: Burst;
  memory: Memory;
  memoryBurst: Burst;
  signalMs: number; // SIGTERM to the end, the save of a confirmed 10,000-line paste in flight (median)
  signalRuns: number[];
  kept: string[]; // bets shown / bets in the file, each run
}

async function measureEndings(display: Display): Promise<Endings> {
  const home = mkdtempSync(join(tmpdir(), 'zembrola-bench-'));
  try {
    const s = await start(display, PROGRAM, home);
    const version = await s.page.evaluate<Burst>(storeBurst(VERSION_BURST_CALLS));
    await sleep(SETTLE_MS);
    const pid = s.app.proc.pid!;
    const take = () => [rssMB(pid), ownPssMB(pid)];
    const before = take();
    const memoryBurst = await s.page.evaluate<Burst>(storeBurst(MEMORY_BURST_CALLS));
    const after = take();
    await sleep(MEMORY_SETTLE_MS);
    const later = take();
    await stop(s);

    const signalRuns: number[] = [];
    const kept: string[] = [];
    for (let run = 0; run < SIGNAL_RUNS; run++) {
      const runHome = mkdtempSync(join(tmpdir(), 'zembrola-bench-'));
      try {
        const r = await start(display, PROGRAM, runHome);
        await enterDay(r.page, dayOfLines(LINES));
        const shown = await betCount(r.page);
        const sentAt = Date.now();
        r.app.proc.kill('SIGTERM');
        await r.app.exited;
        signalRuns.push(Date.now() - sentAt);
        r.page.close();
        const stored = execFileSync('sqlite3', [join(runHome, 'zembrola', 'days.sqlite3'), 'SELECT COUNT(*) FROM bets']).toString().trim();
        kept.push(`${shown}/${stored}`);
      } finally {
        rmSync(runHome, { recursive: true, force: true });
      }
    }
    return {
      version,
      memory: { rss: [before[0], after[0], later[0]], pss: [before[1], after[1], later[1]] },
      memoryBurst,
      signalMs: median(signalRuns),
      signalRuns,
      kept,
    };
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
}

let display: Display;
beforeAll(async () => {
  display = await Display.start();
});
afterAll(() => display?.stop());

it('start-up, memory and idle cost against the bare window, and the day store', { timeout: 1_500_000 }, async () => {
  const { program, bare } = await measure(display);
  const store = await measureStore(display);
  const endings = await measureEndings(display);
  const s = (ms: number) => `${(ms / 1000).toFixed(2)} s`;
  const mb = (v: number) => `${v.toFixed(0)} MB`;
  const pct = (idle?: Idle) => `${(idle?.percent ?? 0).toFixed(1)} %`;
  const spell = (idle?: Idle) => `${idle?.afterInput ?? 0} / ${idle?.atRest ?? 0}`;
  const row = (cells: string[]) => cells.map((c, i) => (i ? c.padStart(18) : c.padEnd(14))).join('');
  const storeRow = (name: string, c: StoreConfirm) =>
    row([name, `${c.dayBets} bets`, s(c.confirmMs), `${c.roundTripMs.toFixed(1)} ms`, `${c.idleMs.toFixed(1)} ms`,
      `${(c.writtenBytes / 1024).toFixed(0)} KiB`]);
  const lines = [
    `start-up and memory: median of ${RUNS} starts with a warm profile; PSS of the process and all its descendants`,
    row(['', 'first card', 'PSS empty day', `PSS ${LINES} lines`]),
    row([PROGRAM.name, s(program.startMs), mb(program.emptyMB), mb(program.dayMB ?? 0)]),
    row([BARE.name, s(bare.startMs), mb(bare.emptyMB), '']),
    row(['ratio / excess', `${(program.startMs / bare.startMs).toFixed(2)} ×`, `+${mb(program.emptyMB - bare.emptyMB)}`,
      `+${mb((program.dayMB ?? 0) - bare.emptyMB)}`]),
    row(['goal', '≤ 1.20 ×', '≤ +40 MB', '≤ +100 MB']),
    row(['anon part', '', `${mb(program.emptyAnonMB)} / ${mb(bare.emptyAnonMB)}`, `${mb(program.dayAnonMB ?? 0)}`]),
    `runs: program ${program.startRuns.map(s).join(', ')} (${program.processes} processes); ` +
      `bare window ${bare.startRuns.map(s).join(', ')} (${bare.processes} processes)`,
    `of which the engine and shell before the page's navigation: program ${s(program.navigationMs)}, bare window ${s(bare.navigationMs)}`,
    `first paint taken from the paint timing (marker already shown on connecting): program ${program.early}/${RUNS}, bare window ${bare.early}/${RUNS}`,
    '',
    `at rest: CPU of the process and all its descendants over ${IDLE_MS / 1000} s, window shown and left alone ` +
      `${SPELL_OVER_MS / 1000} s after one pointer move; ${LINES}-line day typed in ${DAY_RUNS} times (medians)`,
    row(['', 'idle empty day', `idle ${LINES} lines`, 'preview', 'confirm']),
    row([PROGRAM.name, pct(program.idleEmpty), pct(program.idleDay), s(program.previewMs ?? 0), s(program.confirmMs ?? 0)]),
    row([BARE.name, pct(bare.idleEmpty), '', '', '']),
    row(['goal', '≤ 2.0 %', '≤ 2.0 %', '≤ 0.60 s', '≤ 0.50 s']),
    `endless animations running after the pointer move / at rest: empty day ${spell(program.idleEmpty)}, ` +
      `${LINES} lines ${spell(program.idleDay)}`,
    '',
    `day store: one ${STORE_PASTE_LINES}-line paste (${store.fresh.addedBets} bets) confirmed; save = the page's day save, ` +
      `sent to acknowledged (synchronous commit), in the confirm and again with the page idle (median of ${IDLE_SAVES}); ` +
      'written = write_bytes of the process and all its descendants across the confirm',
    row(['', 'day before', 'confirm', 'save in confirm', 'save, page idle', 'written']),
    storeRow('fresh day', store.fresh),
    storeRow(`${LARGE_DAY_BETS}-bet day`, store.large),
    row(['goal', '', '', '≤ 50 ms', '≤ 50 ms', '']),
    `start-up with a ${store.storedBets}-bet day stored (median of ${RUNS} starts): first card ${s(store.cardMs)}, ` +
      `the whole day shown ${s(store.dayMs)} (runs ${store.dayRuns.map(s).join(', ')})`,
    '',
    `store lane: get_app_version during a ${VERSION_BURST_CALLS}-call burst of day saves (the burst took ` +
      `${s(endings.version.burstMs)}): asked with the burst, behind its calls, ${endings.version.withBurst.toFixed(1)} ms; ` +
      `asked every 250 ms while it ran, at most ${endings.version.during?.toFixed(1) ?? '–'} ms (${endings.version.asked} asked)`,
    `memory of the program's own process across a ${MEMORY_BURST_CALLS}-call burst (${s(endings.memoryBurst.burstMs)}): ` +
      `RSS ${endings.memory.rss.map(mb).join(' → ')}, PSS ${endings.memory.pss.map(mb).join(' → ')} ` +
      `(before, right after, ${MEMORY_SETTLE_MS / 1000} s after)`,
    `SIGTERM the moment a confirmed ${LINES}-line paste shows its count, to the program's end (median of ${SIGNAL_RUNS}): ` +
      `${s(endings.signalMs)} (runs ${endings.signalRuns.map(s).join(', ')}); bets shown / in the file: ${endings.kept.join(', ')}`,
  ];
  process.stdout.write(`\n${lines.join('\n')}\n\n`);
});
