// Signed updates end to end: the page's update panel finds an update on a local HTTPS feed, shows
// its progress and installs a signed package (the executable is replaced and the new one starts);
// a tampered package is refused and the program stays as it was; a feed whose answer heads only
// trickle ends every wait.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, BIN, buildFdLister, Display, readFdList, sleep, waitFor, type Page } from './support/harness';

const SERVER = resolve(__dirname, '../support/test_server.mjs');
const PACKAGE_SIZE = 2 * 1024 * 1024; // big enough for the panel's estimate to move

// A CA, a server certificate for 127.0.0.1 and a minisign key pair, all made for this run.
function makeTrust(dir: string): { ca: string; cert: string; key: string; pubkey: string; secret: string } {
  const sh = (cmd: string, args: string[]) => execFileSync(cmd, args, { cwd: dir, stdio: 'ignore' });
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  sh('openssl', ['req', '-x509', ...ec, '-keyout', 'ca.key', '-out', 'ca.crt', '-days', '2', '-subj', '/CN=zembrola-e2e-ca']);
  sh('openssl', ['req', ...ec, '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=127.0.0.1']);
  writeFileSync(join(dir, 'san.ext'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n');
  sh('openssl', ['x509', '-req', '-in', 'server.csr', '-CA', 'ca.crt', '-CAkey', 'ca.key', '-CAcreateserial',
    '-out', 'server.crt', '-days', '2', '-extfile', 'san.ext']);
  sh('minisign', ['-G', '-W', '-f', '-p', 'release.pub', '-s', 'release.key']);
  return {
    ca: join(dir, 'ca.crt'),
    cert: join(dir, 'server.crt'),
    key: join(dir, 'server.key'),
    pubkey: readFileSync(join(dir, 'release.pub')).toString('base64'),
    secret: join(dir, 'release.key'),
  };
}

// The package: a small x86-64 program that notes that it ran and the descriptors it was given
// (in the file FD_LIST names), padded to PACKAGE_SIZE.
async function makePackage(dir: string): Promise<string> {
  const program = join(dir, 'zembrola-3.2.0');
  await buildFdLister(program);
  const bytes = readFileSync(program);
  const padded = Buffer.concat([bytes, Buffer.alloc(PACKAGE_SIZE - bytes.length, 0)]);
  writeFileSync(program, padded);
  return program;
}

function sign(file: string, secret: string): string {
  execFileSync('minisign', ['-S', '-s', secret, '-m', file, '-x', `${file}.minisig`, '-t', 'zembrola 3.2.0'], { stdio: 'ignore' });
  return readFileSync(`${file}.minisig`).toString('base64');
}

class Feed {
  private constructor(private readonly proc: ChildProcess, readonly port: number, private readonly routes: string) {}
  static async start(dir: string, cert: string, key: string): Promise<Feed> {
    const routes = join(dir, 'routes.json');
    writeFileSync(routes, '{}');
    const proc = spawn('node', [SERVER, '--cert', cert, '--key', key, '--routes', routes, '--log', join(dir, 'feed.log')], {
      stdio: ['pipe', 'pipe', 'inherit'],
    });
    const port = await new Promise<number>((ok, fail) => {
      let text = '';
      proc.stdout!.on('data', (d: Buffer) => {
        text += d.toString();
        const m = /LISTENING (\d+)/.exec(text);
        if (m) ok(Number(m[1]));
      });
      proc.once('exit', () => fail(new Error('the feed server ended early')));
    });
    return new Feed(proc, port, routes);
  }
  url(path: string): string {
    return `https://127.0.0.1:${this.port}${path}`;
  }
  serve(routes: Record<string, unknown>): void {
    writeFileSync(this.routes, JSON.stringify(routes));
  }
  manifest(packagePath: string, signature: string): string {
    return JSON.stringify({
      version: '3.2.0',
      notes: '端到端测试更新',
      pub_date: '2026-12-01T00:00:00Z',
      platforms: { 'linux-x86_64': { url: this.url(packagePath), signature } },
    });
  }
  offer(packageFile: string, signature: string): void {
    this.serve({
      '/update/latest.json': { body: this.manifest('/zembrola-3.2.0', signature) },
      '/zembrola-3.2.0': {
        bodyFile: packageFile,
        headers: { 'content-length': String(statSync(packageFile).size) },
        chunks: Array(32).fill(PACKAGE_SIZE / 32),
        chunkDelayMs: 40,
      },
    });
  }
  // The manifest of the probe that ended the program: one field nested 100,000 levels deep.
  serveDeepManifest(): void {
    const deep = '{"a":'.repeat(100_000) + '1' + '}'.repeat(100_000);
    this.serve({ '/update/latest.json': { body: `{"version":"3.2.0","x":${deep}}` } });
  }
  requests(path: string): number {
    const log = join(this.routes, '..', 'feed.log');
    if (!existsSync(log)) return 0;
    return readFileSync(log, 'utf8').split('\n').filter((l) => l.includes(`"url":"${path}"`)).length;
  }
  stop(): void {
    this.proc.kill('SIGTERM');
  }
}

const panelStatus = (page: Page) =>
  page.evaluate<string | null>(`document.querySelector('[data-testid="update-panel"]')?.getAttribute('data-status') ?? null`);
const panelText = (page: Page) => page.evaluate<string>(`document.querySelector('[data-testid="update-panel"]')?.textContent ?? ''`);
const clickInstall = (page: Page) =>
  page.evaluate<boolean>(`(() => { const b = [...document.querySelectorAll('[data-testid="update-panel"] button')]
    .find((e) => e.textContent && e.textContent.includes('下载并安装')); if (!b) return false; b.click(); return true; })()`);

describe('signed updates', () => {
  let display: Display;
  let feed: Feed;
  let work: string;
  let trust: ReturnType<typeof makeTrust>;
  let packageFile: string;
  const started: App[] = [];

  // A copy of the program in a folder of its own, so the update replaces the copy.
  const launch = async (name: string) => {
    const folder = join(work, name);
    mkdirSync(folder);
    const bin = join(folder, 'zembrola');
    copyFileSync(BIN, bin);
    execFileSync('chmod', ['755', bin]);
    process.env.FD_LIST = join(folder, 'started.txt');
    const app = await App.start({ display, bin });
    started.push(app);
    return { app, bin, marker: join(folder, 'started.txt'), page: await app.page() };
  };

  beforeAll(async () => {
    work = mkdtempSync(join(tmpdir(), 'zembrola-update-'));
    trust = makeTrust(work);
    packageFile = await makePackage(work);
    feed = await Feed.start(work, trust.cert, trust.key);
    process.env.ZEMBROLA_TEST_UPDATE_ENDPOINT = feed.url('/update/latest.json');
    process.env.ZEMBROLA_TEST_UPDATE_PUBKEY = trust.pubkey;
    process.env.ZEMBROLA_TEST_CA_FILE = trust.ca;
    display = await Display.start();
  });

  afterAll(async () => {
    for (const app of started) await app.stop();
    feed?.stop();
    display?.stop();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it('a manifest nested too deep at start leaves the program up, and a manual check shows the format reason', async () => {
    feed.serveDeepManifest();
    const before = feed.requests('/update/latest.json');
    const { app, page } = await launch('deep');
    await waitFor('the start-up check', () => (feed.requests('/update/latest.json') > before ? true : undefined), 60_000);
    await sleep(8000); // the probe's program ended about 6 s after start
    expect(app.alive()).toBe(true);
    expect(await panelStatus(page)).toBeNull(); // a silent check shows no failure
    expect(await page.evaluate<boolean>(`(() => { const b = document.querySelector('button[aria-label="快捷菜单"]');
      if (!b) return false; b.click(); return true; })()`)).toBe(true);
    await waitFor('the menu', async () => (await page.evaluate<boolean>(`(() => {
      const item = [...document.querySelectorAll('[role="menuitem"]')].find((e) => e.textContent.includes('检查更新'));
      if (!item) return false; item.click(); return true; })()`)) || undefined);
    await waitFor('the failure', async () => ((await panelStatus(page)) === 'error' ? true : undefined), 60_000);
    expect(await page.evaluate<string>(`document.querySelector('[data-testid="update-error"]')?.textContent ?? ''`))
      .toBe('检查更新失败: 服务器响应格式错误');
    expect(app.alive()).toBe(true);
    page.close();
  });

  it('finds the update, shows its progress, installs the signed package and starts the new program', async () => {
    feed.offer(packageFile, sign(packageFile, trust.secret));
    const { app, bin, marker, page } = await launch('good');
    // The page's own check 3 s after start finds the offer. A second, manual check would race
    // with it: each check clears the offer it replaces, so a click between the two does nothing.
    await waitFor('the offer', async () => ((await panelStatus(page)) === 'available' ? true : undefined));
    expect(await panelText(page)).toContain('最新版本: 3.2.0');
    expect(await panelText(page)).toContain('当前版本: 3.1.5');

    expect(await clickInstall(page)).toBe(true);
    const seen = new Set<string>();
    const trail: string[] = [];
    await waitFor('the end of the old program', async () => {
      if (!app.alive()) return true;
      // The page goes away with the process, so a question may never be answered.
      const percent = await Promise.race([
        page.evaluate<string | null>(
          `document.querySelector('[data-testid="update-progress"]')?.getAttribute('data-percent') ?? null`),
        new Promise<null>((ok) => setTimeout(() => ok(null), 1000)),
      ]).catch(() => null);
      if (percent !== null) seen.add(percent);
      const state = await Promise.race([panelText(page), new Promise<string>((ok) => setTimeout(() => ok('?'), 1000))]).catch(() => '!');
      trail.push(state);
      return undefined;
    }, 60_000).catch((e: Error) => {
      throw new Error(`${e.message}; replaced: ${readFileSync(bin).equals(readFileSync(packageFile))}; panel: ${[...new Set(trail)].join(' / ')}; stderr: ${app.stderr.slice(-1500)}`);
    });
    expect((await app.exited).code).toBe(0);
    expect([...seen].some((p) => Number(p) > 0)).toBe(true);
    expect(readFileSync(bin).equals(readFileSync(packageFile))).toBe(true);
    const fds = await waitFor('the new program to start', () => readFdList(marker));
    expect(readFileSync(marker, 'utf8')).toMatch(/^started \d+/);
    // None of the old program's sockets, shared memory or profile files.
    expect([...fds.keys()].sort()).toEqual([0, 1, 2]);
    expect(app.stdout + app.stderr).not.toContain('[install_update]');
  });

  it('refuses a tampered package with the signature message and keeps the program', async () => {
    const tampered = join(work, 'tampered.bin');
    const bytes = readFileSync(packageFile);
    bytes[bytes.length - 1] ^= 1;
    writeFileSync(tampered, bytes);
    feed.offer(tampered, sign(packageFile, trust.secret));
    const { app, bin, marker, page } = await launch('tampered');
    const original = readFileSync(bin);
    // The page's own check 3 s after start finds the offer. A second, manual check would race
    // with it: each check clears the offer it replaces, so a click between the two does nothing.
    await waitFor('the offer', async () => ((await panelStatus(page)) === 'available' ? true : undefined));
    expect(await clickInstall(page)).toBe(true);
    await waitFor('the refusal', async () => ((await panelStatus(page)) === 'error' ? true : undefined), 60_000)
      .catch(async (e: Error) => {
        throw new Error(`${e.message}; panel: ${await panelStatus(page).catch(() => '?')} / ${await panelText(page).catch(() => '?')}; stderr: ${app.stderr.slice(-1500)}`);
      });
    expect(await page.evaluate<string>(`document.querySelector('[data-testid="update-error"]')?.textContent ?? ''`))
      .toBe('下载安装更新失败: 文件签名验证失败');
    expect(app.alive()).toBe(true);
    expect(readFileSync(bin).equals(original)).toBe(true);
    expect(existsSync(marker)).toBe(false);
    page.close();
  });

  it('install_update through the bridge writes its lines, installs and never answers', async () => {
    feed.offer(packageFile, sign(packageFile, trust.secret));
    const { app, bin, marker, page } = await launch('command');
    let answered = false;
    void page.invoke('install_update', { filePath: '/ignored' }).then(() => (answered = true), () => undefined);
    const ended = await Promise.race([app.exited, new Promise<null>((ok) => setTimeout(() => ok(null), 90_000))]);
    if (ended === null) {
      throw new Error(`the program did not end; replaced: ${readFileSync(bin).equals(readFileSync(packageFile))}; ` +
        `stdout: ${app.stdout.slice(-800)}; stderr: ${app.stderr.slice(-1500)}`);
    }
    expect(ended.code).toBe(0);
    expect(answered).toBe(false);
    const lines = app.stdout.split('\n').filter((l) => l.startsWith('[install_update] '));
    expect(lines[0]).toBe('[install_update] 发现更新: 3.2.0');
    const progress = lines.filter((l) => l.startsWith('[install_update] 下载进度: '));
    expect(progress.length).toBeGreaterThan(1);
    let sum = 0;
    for (const line of progress) {
      const [piece, total] = line.slice('[install_update] 下载进度: '.length).split('/').map(Number);
      expect(total).toBe(PACKAGE_SIZE);
      expect(piece).toBeLessThan(PACKAGE_SIZE); // each line tells its own piece, never a running sum
      sum += piece;
    }
    expect(sum).toBe(PACKAGE_SIZE);
    expect(lines[lines.length - 1]).toBe('[install_update] 下载完成');
    expect(readFileSync(bin).equals(readFileSync(packageFile))).toBe(true);
    await waitFor('the new program to start', () => (existsSync(marker) ? true : undefined));
  });

  it('install_update refuses a tampered package with the same text on standard error and in the answer', async () => {
    const tampered = join(work, 'tampered-command.bin');
    const bytes = readFileSync(packageFile);
    bytes[100] ^= 1;
    writeFileSync(tampered, bytes);
    feed.offer(tampered, sign(packageFile, trust.secret));
    const { app, bin, page } = await launch('command-tampered');
    const original = readFileSync(bin);
    const text = '下载安装失败: signature verification failed: the package does not match its signature';
    expect(await page.invoke('install_update')).toEqual({ ok: false, error: text });
    expect(app.stdout).toContain('[install_update] 下载完成\n');
    await waitFor('the error line', () => (app.stderr.includes(`[install_update] ${text}\n`) ? true : undefined));
    expect(readFileSync(bin).equals(original)).toBe(true);
    page.close();
  });

  it('a feed whose heads only trickle ends every wait with a timeout, and the next install can start', async () => {
    // A header line every 5 s: never a stall. Five minutes of them, if nothing cuts the head.
    const trickle = { headLineEveryMs: 5000, headLines: 60 };
    const cut = 'timeout: the response head was not complete 60 seconds after the request';
    feed.serve({ '/update/latest.json': trickle, '/slow-file': trickle });
    for (const earlier of started) await earlier.stop(); // only this program asks the feed now
    const before = feed.requests('/update/latest.json');
    const { app, page } = await launch('trickle');
    await waitFor('the start-up check', () => (feed.requests('/update/latest.json') > before ? true : undefined), 60_000);

    // Fifteen manual checks join the silent one; none asks the feed again.
    const checks = Array.from({ length: 15 }, () => page.invoke('plugin:updater|check', {}));
    const download = page.invoke('download_file', { url: feed.url('/slow-file'), path: join(work, 'slow.bin') });
    const checkingInstall = page.invoke('install_update');
    await waitFor('the download and the install\'s check', () =>
      (feed.requests('/slow-file') === 1 && feed.requests('/update/latest.json') === before + 2 ? true : undefined));
    // A manifest that works now, whose package address trickles.
    feed.serve({ '/update/latest.json': { body: feed.manifest('/trickling-package', 'unused') }, '/trickling-package': trickle });
    const downloadingInstall = page.invoke('install_update');
    await waitFor('the package request', () => (feed.requests('/trickling-package') === 1 ? true : undefined));

    const within = <T>(call: Promise<T>) =>
      Promise.race([call, new Promise<string>((ok) => setTimeout(() => ok('still pending after 20 s'), 20_000))]);
    expect(await within(page.invoke('get_app_version'))).toEqual({ ok: true, value: '3.1.5' });

    // Bounded: at most twice the head's limit after the last request went out.
    const settled = (call: Promise<unknown>) =>
      Promise.race([call, new Promise<string>((ok) => setTimeout(() => ok('still pending after 120 s'), 120_000))]);
    const [checked, downloaded, installChecked, installDownloaded] = await Promise.all([
      Promise.all(checks.map(settled)), settled(download), settled(checkingInstall), settled(downloadingInstall)]);
    for (const answer of checked) expect(answer).toEqual(checked[0]);
    expect(checked[0]).toEqual({ ok: false, error: expect.stringContaining(cut) });
    expect(downloaded).toEqual({ ok: false, error: `下载错误: error sending request for url (${feed.url('/slow-file')}): ${cut}` });
    expect(installChecked).toEqual({ ok: false, error: expect.stringMatching(/^检查更新失败: /) });
    expect((installChecked as { error: string }).error).toContain(cut);
    expect(installDownloaded).toEqual({
      ok: false, error: `下载安装失败: download failed: error sending request for url (${feed.url('/trickling-package')}): ${cut}` });

    // The lock went with the failure: the next install gets as far as the package.
    feed.serve({ '/update/latest.json': { body: feed.manifest('/missing-package', 'unused') } });
    expect(await page.invoke('install_update')).toEqual({ ok: false, error: '下载安装失败: download failed: the server answered status 404' });
    expect(app.alive()).toBe(true);
    page.close();
  }, 240_000);
});
