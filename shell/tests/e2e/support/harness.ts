// Starts the real program under Xvfb and drives its page over the Chromium debugging protocol.
import { spawn, execFile, type ChildProcess } from 'node:child_process';
import { mkdtempSync, writeFileSync, chmodSync, readFileSync, existsSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import WebSocket from 'ws';

const run = promisify(execFile);
const here = resolve(__dirname);

// The test build's program; its build folder also holds the variants below.
export const BIN = process.env.ZEMBROLA_BIN ?? resolve(here, '../../../../build/shell-test/zembrola');
export const BAD_VERSION_BIN = join(resolve(BIN, '..'), 'zembrola-bad-version');
// The release program built from the same sources, without test powers.
export const RELEASE_BIN = join(resolve(BIN, '..'), 'zembrola-release');
export const TITLE = 'Zembrola v3.1.5';

// A loaded machine can take long to start the web engine; waiting longer costs nothing otherwise.
const START_WAIT_MS = 90_000;

export const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export async function waitFor<T>(what: string, probe: () => Promise<T | undefined> | T | undefined, timeoutMs = 30_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  let last: unknown;
  while (Date.now() < end) {
    try {
      const v = await probe();
      if (v !== undefined && v !== false) return v as T;
    } catch (e) {
      last = e;
    }
    await sleep(150);
  }
  throw new Error(`timed out waiting for ${what}${last ? `: ${String(last)}` : ''}`);
}

// An expression that clicks the enabled button whose text holds `label`; it answers whether one was there.
export const clickButtonExpression = (label: string) => `(() => {
  const b = [...document.querySelectorAll('button')].find((x) => x.textContent.includes(${JSON.stringify(label)}) && !x.disabled);
  if (!b) return false;
  b.click();
  return true;
})()`;

/** Starts `server` on a free port of 127.0.0.1 and answers that port. */
export function listenOnLoopback(server: Server): Promise<number> {
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const addr = server.address();
      ok(typeof addr === 'object' && addr ? addr.port : 0);
    });
  });
}

export async function freePort(): Promise<number> {
  const s = createServer();
  const port = await listenOnLoopback(s);
  await new Promise<void>((ok) => s.close(() => ok()));
  return port;
}

// One virtual display for a test file.
export class Display {
  private constructor(readonly name: string, private readonly proc: ChildProcess) {}

  static async start(): Promise<Display> {
    const proc = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const number = await new Promise<string>((ok, fail) => {
      let text = '';
      proc.stdout!.on('data', (d: Buffer) => {
        text += d.toString();
        if (text.includes('\n')) ok(text.trim());
      });
      proc.once('exit', () => fail(new Error('Xvfb ended before it was ready')));
    });
    return new Display(`:${number}`, proc);
  }

  stop(): void {
    this.proc.kill('SIGTERM');
  }

  // Top-level windows named exactly `title`: their ids.
  async windows(title: string): Promise<string[]> {
    const { stdout } = await run('xwininfo', ['-root', '-tree'], { env: { ...process.env, DISPLAY: this.name } });
    const ids: string[] = [];
    for (const line of stdout.split('\n')) {
      const m = /^\s*(0x[0-9a-f]+) "(.*)":/.exec(line);
      if (m && m[2] === title) ids.push(m[1]);
    }
    return ids;
  }

  async geometry(id: string): Promise<{ width: number; height: number; x: number; y: number }> {
    const { stdout } = await run('xwininfo', ['-id', id], { env: { ...process.env, DISPLAY: this.name } });
    const num = (label: string) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(stdout)?.[1]);
    return { width: num('Width'), height: num('Height'), x: num('Absolute upper-left X'), y: num('Absolute upper-left Y') };
  }

  async minimumSize(id: string): Promise<string | undefined> {
    const { stdout } = await run('xprop', ['-id', id, 'WM_NORMAL_HINTS'], { env: { ...process.env, DISPLAY: this.name } });
    return /minimum size: (\d+ by \d+)/.exec(stdout)?.[1];
  }

  async close(id: string): Promise<void> {
    await run('python3', [join(here, 'xclose.py'), id], { env: { ...process.env, DISPLAY: this.name } });
  }
}

// A folder on PATH whose xdg-open records each call's arguments, one line per call.
export function fakeOpener(): { dir: string; log: string; calls: () => string[][] } {
  const dir = mkdtempSync(join(tmpdir(), 'zembrola-opener-'));
  const log = join(dir, 'calls.log');
  const script = join(dir, 'xdg-open');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\036' "$@" >> "${log}"\nprintf '\\n' >> "${log}"\n`);
  chmodSync(script, 0o755);
  return {
    dir,
    log,
    calls: () =>
      existsSync(log)
        ? readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => l.split('\x1e').filter((a) => a !== ''))
        : [],
  };
}

const FD_LISTER_SOURCE = resolve(here, '../../support/fd_lister.c');

/** Compiles the program that writes the descriptors it was started with to the file FD_LIST names. */
export async function buildFdLister(output: string): Promise<void> {
  await run('cc', ['-O2', '-o', output, FD_LISTER_SOURCE]);
}

/** The descriptors a started fd lister wrote, by number: their targets ("socket:[…]", a path). */
export function readFdList(list: string): Map<number, string> | undefined {
  if (!existsSync(list)) return undefined;
  const lines = readFileSync(list, 'utf8').split('\n');
  if (!lines.includes('end')) return undefined;
  const fds = new Map<number, string>();
  for (const line of lines.slice(1)) {
    if (line === 'end') break;
    const space = line.indexOf(' ');
    fds.set(Number(line.slice(0, space)), line.slice(space + 1));
  }
  return fds;
}

export interface Launch {
  display: Display;
  dataHome?: string;
  bin?: string;
  debug?: boolean;
  pathPrefix?: string;
  env?: Record<string, string>;
  /** A command to start the program through, given the program's path as its last argument. */
  through?: string[];
}

export class App {
  stdout = '';
  stderr = '';
  readonly exited: Promise<{ code: number | null; signal: NodeJS.Signals | null }>;

  private constructor(readonly proc: ChildProcess, readonly dataHome: string, readonly port: number) {
    proc.stdout!.on('data', (d: Buffer) => (this.stdout += d.toString()));
    proc.stderr!.on('data', (d: Buffer) => (this.stderr += d.toString()));
    this.exited = new Promise((ok) => proc.once('exit', (code, signal) => ok({ code, signal })));
  }

  static async start(opts: Launch): Promise<App> {
    const dataHome = opts.dataHome ?? mkdtempSync(join(tmpdir(), 'zembrola-data-'));
    const port = opts.debug === false ? 0 : await freePort();
    const env: NodeJS.ProcessEnv = {
      // The page's silent update check stays on this machine (a closed local port) unless a test sets a feed.
      ZEMBROLA_TEST_UPDATE_ENDPOINT: 'https://127.0.0.1:9/update/latest.json',
      ...process.env,
      DISPLAY: opts.display.name,
      XDG_DATA_HOME: dataHome,
      QT_QPA_PLATFORM: 'xcb',
      PATH: `${opts.pathPrefix ? `${opts.pathPrefix}:` : ''}${process.env.PATH ?? ''}`,
    };
    delete env.ZEMBROLA_REMOTE_DEBUGGING_PORT;
    if (port) env.ZEMBROLA_REMOTE_DEBUGGING_PORT = String(port);
    Object.assign(env, opts.env);
    if (process.getuid?.() === 0) env.QTWEBENGINE_DISABLE_SANDBOX = '1';
    const [command, ...args] = [...(opts.through ?? []), opts.bin ?? BIN];
    const proc = spawn(command, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    return new App(proc, dataHome, port);
  }

  alive(): boolean {
    return this.proc.exitCode === null && this.proc.signalCode === null;
  }

  // The page target of our window once it shows the embedded origin.
  async page(): Promise<Page> {
    const target = await waitFor('the page target', async () => {
      if (!this.alive()) throw new Error(`program ended early: ${this.stderr}`);
      const res = await fetch(`http://127.0.0.1:${this.port}/json/list`);
      const list = (await res.json()) as { type: string; url: string; webSocketDebuggerUrl: string }[];
      return list.find((t) => t.type === 'page' && t.url.startsWith('zembrola://app/'));
    }, START_WAIT_MS);
    const page = await Page.connect(target.webSocketDebuggerUrl);
    // The target may show our address while the blank first document is still in place: wait for
    // our own document, complete, with the bridge it is given at creation.
    await waitFor('the document', () =>
      page.evaluate<boolean>(`location.protocol === 'zembrola:' && document.readyState === 'complete' && !!window.__ZEMBROLA_INTERNALS__`),
    START_WAIT_MS);
    return page;
  }

  async stop(): Promise<void> {
    if (this.alive()) {
      this.proc.kill('SIGKILL');
      await this.exited;
    }
  }

  removeData(): void {
    rmSync(this.dataHome, { recursive: true, force: true });
  }
}

// The keys the tests press, with their key codes.
const KEYS = {
  Enter: { code: 'Enter', keyCode: 13 },
  a: { code: 'KeyA', keyCode: 65 },
  v: { code: 'KeyV', keyCode: 86 },
} as const;
const CTRL = 2; // the protocol's modifier bit

/** A display of a test file's own, the programs it starts there, and the folders it makes for them. */
export class Programs {
  private readonly started: App[] = [];
  private readonly folders: string[] = [];

  private constructor(readonly display: Display) {}

  static async open(): Promise<Programs> {
    return new Programs(await Display.start());
  }

  /** A new, empty folder, removed with the others at the end. */
  folder(): string {
    const dir = mkdtempSync(join(tmpdir(), 'zembrola-data-'));
    this.folders.push(dir);
    return dir;
  }

  async start(dataHome: string, env?: Record<string, string>): Promise<App> {
    const app = await App.start({ display: this.display, dataHome, env });
    this.started.push(app);
    return app;
  }

  /** Kills what still runs, stops the display and removes the folders. */
  async end(): Promise<void> {
    for (const app of this.started) await app.stop();
    this.display.stop();
    for (const dir of this.folders) rmSync(dir, { recursive: true, force: true });
  }
}

type BridgeOutcome = { ok: true; value: unknown } | { ok: false; error: unknown };

export class Page {
  private nextId = 1;
  private readonly waiting = new Map<number, { ok: (v: unknown) => void; fail: (e: Error) => void }>();

  private constructor(private readonly ws: WebSocket) {
    ws.on('message', (data: WebSocket.RawData) => {
      const msg = JSON.parse(data.toString()) as { id?: number; result?: unknown; error?: { message: string } };
      if (msg.id === undefined) return;
      const w = this.waiting.get(msg.id);
      if (!w) return;
      this.waiting.delete(msg.id);
      if (msg.error) w.fail(new Error(msg.error.message));
      else w.ok(msg.result);
    });
  }

  static connect(url: string): Promise<Page> {
    return new Promise((ok, fail) => {
      const ws = new WebSocket(url);
      ws.once('open', () => ok(new Page(ws)));
      ws.once('error', fail);
    });
  }

  send<T = unknown>(method: string, params: Record<string, unknown> = {}): Promise<T> {
    const id = this.nextId++;
    return new Promise<T>((ok, fail) => {
      this.waiting.set(id, { ok: ok as (v: unknown) => void, fail });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }

  async evaluate<T>(expression: string): Promise<T> {
    const r = await this.send<{ result: { value?: unknown }; exceptionDetails?: { text: string; exception?: { description?: string } } }>(
      'Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true, userGesture: true },
    );
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
    return r.result.value as T;
  }

  /** Evaluates until the expression gives something other than null, undefined or false. */
  until<T>(what: string, expression: string, timeoutMs = START_WAIT_MS): Promise<T> {
    return waitFor<T>(what, async () => {
      const v = await this.evaluate<T | null>(expression);
      return v === null ? undefined : v;
    }, timeoutMs);
  }

  /** Clicks the enabled button whose text holds `label`, once there is one. */
  async clickButton(label: string): Promise<void> {
    await this.until<boolean>(`the button ${label}`, clickButtonExpression(label));
  }

  /** Gives the element the keyboard focus, once it is there. */
  async focus(selector: string): Promise<void> {
    await this.until<boolean>(`the field ${selector}`, `(() => {
      const el = document.querySelector(${JSON.stringify(selector)});
      if (!el) return false;
      el.focus();
      return document.activeElement === el;
    })()`);
  }

  /** One press of a key through the engine's input, as the keyboard sends it to the focused element. */
  async press(key: keyof typeof KEYS, modifiers: { ctrl?: boolean } = {}): Promise<void> {
    const { code, keyCode } = KEYS[key];
    const event = { key, code, windowsVirtualKeyCode: keyCode, modifiers: modifiers.ctrl ? CTRL : 0 };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  }

  /** Types the characters one key press each. */
  async type(text: string): Promise<void> {
    for (const ch of text) {
      await this.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch, unmodifiedText: ch });
      await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
    }
  }

  /** Puts the text on the clipboard and pastes it over the field's content with Ctrl+A, Ctrl+V. */
  async paste(selector: string, text: string): Promise<void> {
    const written = await this.invoke('plugin:clipboard-manager|write_text', { text });
    if (!written.ok) throw new Error(`the clipboard refused the text: ${String(written.error)}`);
    await this.focus(selector);
    await this.press('a', { ctrl: true });
    await this.press('v', { ctrl: true });
    await this.until<boolean>('the pasted text', `document.querySelector(${JSON.stringify(selector)}).value === ${JSON.stringify(text)}`);
  }

  // One call through the page's bridge, as the page's own code makes it.
  invoke(cmd: string, args: unknown = {}): Promise<BridgeOutcome> {
    return this.evaluate<BridgeOutcome>(
      `window.__ZEMBROLA_INTERNALS__.invoke(${JSON.stringify(cmd)}, ${JSON.stringify(args)})` +
        `.then(v => ({ ok: true, value: v }), e => ({ ok: false, error: e }))`,
    );
  }

  close(): void {
    this.ws.close();
  }
}
