// Starting and ending the program: storage across restarts, one instance, exit codes, a start
// where memory files may not be executed.
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, lstatSync, mkdirSync, mkdtempSync, readFileSync, readlinkSync, realpathSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, BAD_VERSION_BIN, BIN, buildFdLister, Display, freePort, readFdList, sleep, TITLE, waitFor } from './support/harness';
import { figuresOf } from './support/workspace';

// A journal line as the shell writes it: the path with the device and inode of the file named by `of`.
function journalEntry(path: string, of: string): string {
  const { dev, ino } = statSync(of, { bigint: true });
  return `{"path":${JSON.stringify(path)},"dev":${dev},"ino":${ino}}\n`;
}

// The temp-file journal in the data folder, as each case leaves it before the start.
const JOURNALS: [string, (journal: string, folder: string) => void][] = [
  ['holds entries with a NUL next to one real leftover', (journal, folder) => {
    const keep = join(folder, 'keep-me.txt');
    writeFileSync(join(folder, '.zembrola-tmp-abc123'), 'left by a killed write');
    writeFileSync(journal, JSON.stringify(`${keep}\u0000/.zembrola-tmp-abcdef`) + '\n' +
      journalEntry(`${keep}\u0000/.zembrola-tmp-abcdef`, keep) +
      journalEntry(join(folder, '.zembrola-tmp-abc123'), join(folder, '.zembrola-tmp-abc123')));
  }],
  ['is a named pipe', (journal) => execFileSync('mkfifo', [journal])],
  ['has no read rights', (journal, folder) => {
    writeFileSync(journal, journalEntry(join(folder, 'keep-me.txt'), join(folder, 'keep-me.txt')));
    chmodSync(journal, 0);
  }],
];

// A pid namespace of its own, where a hardened kernel's ban on executing memory files is set:
// vm.memfd_noexec holds per pid namespace. The program's path comes last.
const IN_OWN_PID_NAMESPACE = ['unshare', '--pid', '--fork', '--kill-child', '--mount-proc', 'sh', '-c'];
const FORBID_MEMORY_EXEC = 'echo 2 > /proc/sys/vm/memfd_noexec';

// Why such a namespace cannot be had here, or undefined when it can.
function noExecNamespaceMissing(): string | undefined {
  if (process.getuid?.() !== 0) return 'needs root to set vm.memfd_noexec in a pid namespace of its own';
  const [command, ...args] = [...IN_OWN_PID_NAMESPACE, `${FORBID_MEMORY_EXEC} && cat /proc/sys/vm/memfd_noexec`];
  try {
    const set = execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
    return set === '2' ? undefined : `vm.memfd_noexec reads ${set} after 2 was written`;
  } catch (e) {
    const failure = e as NodeJS.ErrnoException & { stderr?: string };
    if (failure.code === 'ENOENT') return 'needs unshare (util-linux) for a pid namespace of its own';
    return `vm.memfd_noexec cannot be set to 2 in a pid namespace of its own: ${failure.stderr?.trim() || failure.message}`;
  }
}

describe('the program process', () => {
  let display: Display;
  const started: App[] = [];

  const start = async (opts: Omit<Parameters<typeof App.start>[0], 'display'> = {}) => {
    const app = await App.start({ display, ...opts });
    started.push(app);
    return app;
  };

  const mainWindow = () =>
    waitFor('the window', async () => {
      const ids = await display.windows(TITLE);
      return ids.length === 1 ? ids[0] : undefined;
    });

  beforeAll(async () => {
    display = await Display.start();
  });

  afterAll(async () => {
    for (const app of started) await app.stop();
    display?.stop();
  });

  it('exits 0 when the window is closed, and the page storage survives a restart', async () => {
    const dataHome = mkdtempSync(join(tmpdir(), 'zembrola-data-'));
    try {
      const first = await start({ dataHome });
      const page = await first.page();
      await page.evaluate(`localStorage.setItem('zembrola-e2e', JSON.stringify({ bets: [1, 2, 3] })); true`);
      page.close();
      await display.close(await mainWindow());
      expect((await first.exited).code).toBe(0);

      const second = await start({ dataHome });
      const again = await second.page();
      expect(await again.evaluate(`localStorage.getItem('zembrola-e2e')`)).toBe('{"bets":[1,2,3]}');
      again.close();
      await second.stop();
    } finally {
      rmSync(dataHome, { recursive: true, force: true });
    }
  });

  it('exits 0 when the window is closed while a download is still running', async () => {
    // A local server that sends the start of a large body and then nothing more.
    let requested = false;
    const server = createServer((_req, res) => {
      requested = true;
      res.writeHead(200, { 'content-length': '100000000' });
      res.write('x'.repeat(1000));
    });
    await new Promise<void>((ok) => server.listen(0, '127.0.0.1', () => ok()));
    const dir = mkdtempSync(join(tmpdir(), 'zembrola-download-'));
    try {
      const { port } = server.address() as { port: number };
      const app = await start();
      const page = await app.page();
      await page.evaluate(
        `window.__ZEMBROLA_INTERNALS__.invoke('download_file', { url: 'http://127.0.0.1:${port}/big', path: ${JSON.stringify(join(dir, 'big.bin'))} }); true`,
      );
      await waitFor('the download to start', () => (requested ? true : undefined));
      page.close();
      await display.close(await mainWindow());
      expect((await app.exited).code).toBe(0);
      app.removeData();
    } finally {
      server.closeAllConnections();
      server.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });

  it('starts where memory files may not be executed, running from its own file, and ends on SIGTERM with 0', async (ctx) => {
    const missing = noExecNamespaceMissing();
    if (missing) {
      // Said in the run's own output too, where the reporter lists no skipped test by name.
      console.warn(`skipped, the start where memory files may not be executed: ${missing}`);
      ctx.skip(missing);
    }
    const dataHome = mkdtempSync(join(tmpdir(), 'zembrola-data-'));
    try {
      const app = await start({ dataHome, through: [...IN_OWN_PID_NAMESPACE, `${FORBID_MEMORY_EXEC} && exec "$0"`] });
      const page = await app.page();
      expect((await figuresOf(page, 1)).count).toBe('0');
      // unshare's one child, the namespace's first process: the shell that made way for the program.
      const pid = Number(readFileSync(`/proc/${app.proc.pid}/task/${app.proc.pid}/children`, 'utf8').trim());
      expect(readlinkSync(`/proc/${pid}/exe`)).toBe(realpathSync(BIN));
      page.close();
      process.kill(pid, 'SIGTERM');
      expect(await app.exited).toEqual({ code: 0, signal: null });
    } finally {
      rmSync(dataHome, { recursive: true, force: true });
    }
  });

  it('a second start leaves the first one alone and ends with 0', async () => {
    const dataHome = mkdtempSync(join(tmpdir(), 'zembrola-data-'));
    try {
      const first = await start({ dataHome });
      const page = await first.page();
      const second = await start({ dataHome, debug: false });
      expect((await second.exited).code).toBe(0);
      expect(first.alive()).toBe(true);
      expect(await display.windows(TITLE)).toHaveLength(1);
      expect(await page.invoke('get_app_version')).toEqual({ ok: true, value: '3.1.5' });
      page.close();
      await first.stop();
    } finally {
      rmSync(dataHome, { recursive: true, force: true });
    }
  });

  it('opens no debugging port unless our own variable asks for one', async () => {
    const [a, b] = [await freePort(), await freePort()];
    const app = await start({
      debug: false,
      env: { QTWEBENGINE_REMOTE_DEBUGGING: String(a), QTWEBENGINE_CHROMIUM_FLAGS: `--remote-debugging-port=${b}` },
    });
    await mainWindow();
    await sleep(1500);
    for (const port of [a, b]) {
      await expect(fetch(`http://127.0.0.1:${port}/json/list`)).rejects.toThrow();
    }
    await app.stop();
    app.removeData();
  });

  it.each(JOURNALS)('starts when the temp-file journal %s, and removes only what the shell made', async (_, prepare) => {
    const dataHome = mkdtempSync(join(tmpdir(), 'zembrola-data-'));
    try {
      const folder = join(dataHome, 'zembrola');
      mkdirSync(folder);
      writeFileSync(join(folder, 'keep-me.txt'), 'the user\'s');
      const journal = join(folder, 'temp-files');
      prepare(journal, folder);
      const app = await start({ dataHome });
      const page = await app.page();
      expect(await page.invoke('get_app_version')).toEqual({ ok: true, value: '3.1.5' });
      expect(readFileSync(join(folder, 'keep-me.txt'), 'utf8')).toBe('the user\'s');
      expect(existsSync(join(folder, '.zembrola-tmp-abc123'))).toBe(false);
      // Whatever stood in its place is gone, so the next note makes a regular journal.
      expect(existsSync(journal) && !lstatSync(journal).isFile()).toBe(false);
      page.close();
      await app.stop();
    } finally {
      rmSync(dataHome, { recursive: true, force: true });
    }
  });

  it('a program it starts inherits only standard input, output and error', async () => {
    const openerDir = mkdtempSync(join(tmpdir(), 'zembrola-fd-opener-'));
    try {
      await buildFdLister(join(openerDir, 'xdg-open'));
      const list = join(openerDir, 'fds.txt');
      const app = await start({ pathPrefix: openerDir, env: { FD_LIST: list } });
      const page = await app.page();
      expect(await page.invoke('open_external_link', { url: 'https://example.com/' })).toEqual({ ok: true, value: null });
      const fds = await waitFor('the opener\'s list', () => readFdList(list));
      // Not the debugging port's socket, the engine's shared memory or the profile's files.
      expect(Object.fromEntries(fds)).toEqual(Object.fromEntries([...fds].filter(([fd]) => fd <= 2)));
      expect([...fds.keys()].sort()).toEqual([0, 1, 2]);
      page.close();
      await app.stop();
      app.removeData();
    } finally {
      rmSync(openerDir, { recursive: true, force: true });
    }
  });

  it('a context that cannot be made ends with 101 before any window', async () => {
    const app = await start({ bin: BAD_VERSION_BIN, debug: false });
    const { code } = await app.exited;
    expect(code).toBe(101);
    expect(app.stderr).toContain('three.one.five');
    expect(app.stderr).toContain('the generated application context failed during its creation');
    expect(await display.windows(TITLE)).toHaveLength(0);
    app.removeData();
  });
});
