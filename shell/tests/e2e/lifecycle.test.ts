// Starting and ending the program: storage across restarts, one instance, exit codes.
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, BAD_VERSION_BIN, Display, freePort, sleep, TITLE, waitFor } from './support/harness';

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
