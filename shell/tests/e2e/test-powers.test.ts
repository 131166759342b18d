// Test powers stay in test builds. Started with every test variable set, the release program
// serves its own embedded page, never contacts the named feed and keeps the debugging port closed;
// the test build, started the same way, does all three (so the checks can fail). A page folder
// served by a test build never lets a symbolic link lead out of it.
import { randomBytes } from 'node:crypto';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createServer, connect, type Server } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, BIN, Display, RELEASE_BIN, TITLE, freePort, listenOnLoopback, sleep, waitFor } from './support/harness';

const ICON = resolve(__dirname, '../../icons/32x32.png');
// A well-formed minisign public key (nothing is signed with it): without one the updater never asks the feed.
const publicKey = Buffer.from(
  `untrusted comment: minisign public key\n${Buffer.concat([Buffer.from('Ed'), randomBytes(40)]).toString('base64')}\n`,
).toString('base64');

// Counts every connection to 127.0.0.1:port, whatever it speaks (the page's fetch, the updater's TLS).
class Listener {
  connections = 0;
  private constructor(private readonly server: Server, readonly port: number) {}
  static async start(): Promise<Listener> {
    let listener: Listener | undefined;
    const server = createServer((socket) => {
      listener!.connections += 1;
      socket.destroy();
    });
    const port = await listenOnLoopback(server);
    listener = new Listener(server, port);
    return listener;
  }
  stop(): void {
    this.server.close();
  }
}

const portOpen = (port: number) =>
  new Promise<boolean>((ok) => {
    const socket = connect(port, '127.0.0.1');
    socket.once('connect', () => (socket.destroy(), ok(true)));
    socket.once('error', () => ok(false));
  });

describe('test powers', () => {
  let display: Display;
  let listener: Listener;
  let work: string;
  let pageDir: string;
  const started: App[] = [];

  beforeAll(async () => {
    display = await Display.start();
    listener = await Listener.start();
    work = mkdtempSync(join(tmpdir(), 'zembrola-powers-'));
    pageDir = join(work, 'page');
    mkdirSync(pageDir);
    mkdirSync(join(work, 'outside'));
    copyFileSync(ICON, join(pageDir, 'inside.png'));
    copyFileSync(ICON, join(work, 'outside', 'secret.png'));
    symlinkSync(join(work, 'outside', 'secret.png'), join(pageDir, 'outside.png'));
    // A page that knocks at the listener, asks the shell for an update check and shows two pictures,
    // one of them a link out of its folder.
    writeFileSync(join(pageDir, 'index.html'), `<!doctype html><meta charset="utf-8"><title>test page</title>
<img id="inside" src="inside.png"><img id="outside" src="outside.png">
<script>
fetch('http://127.0.0.1:${listener.port}/page-from-the-folder', { mode: 'no-cors' }).catch(() => {});
window.__ZEMBROLA_INTERNALS__.invoke('plugin:updater|check', {}).catch(() => {});
</script>`);
  });

  afterAll(async () => {
    for (const app of started) await app.stop().then(() => app.removeData());
    listener?.stop();
    display?.stop();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  const environment = () => ({
    ZEMBROLA_TEST_PAGE_DIR: pageDir,
    ZEMBROLA_TEST_UPDATE_ENDPOINT: `https://127.0.0.1:${listener.port}/update/latest.json`,
    ZEMBROLA_TEST_UPDATE_PUBKEY: publicKey,
    ZEMBROLA_TEST_CA_FILE: join(work, 'no-such-ca.pem'),
  });

  it('the test build takes them: the folder\'s page, the feed and the debugging port; a link out of the folder is not served', async () => {
    const app = await App.start({ display, env: environment() });
    started.push(app);
    const page = await app.page();
    await waitFor('the folder page and the feed', () => (listener.connections >= 2 ? true : undefined))
      .catch((e: Error) => { throw new Error(`${e.message}: ${listener.connections} connection(s)`); });
    await waitFor('the inner picture', async () => ((await page.evaluate<number>(`document.getElementById('inside').naturalWidth`)) > 0 ? true : undefined));
    expect(await page.evaluate<boolean>(`document.getElementById('outside').complete`)).toBe(true);
    expect(await page.evaluate<number>(`document.getElementById('outside').naturalWidth`)).toBe(0);
    page.close();
    await app.stop();
  });

  it('the release build ignores them: its own page, no feed, no debugging port', async () => {
    const before = listener.connections;
    const port = await freePort();
    const app = await App.start({ display, bin: RELEASE_BIN, debug: false, env: { ...environment(), ZEMBROLA_REMOTE_DEBUGGING_PORT: String(port) } });
    started.push(app);
    await waitFor('the window', async () => ((await display.windows(TITLE)).length > 0 ? true : undefined), 90_000);
    // The embedded page checks for updates 3 s after it starts; the folder's page would knock at once.
    await sleep(10_000);
    expect(app.alive()).toBe(true);
    expect(listener.connections).toBe(before);
    expect(await portOpen(port)).toBe(false);
    await app.stop();
  });
});
