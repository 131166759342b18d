// The feedback form in the real program, against a local webhook: a webhook that refuses the
// cross-origin call ends in the prepared e-mail through the system opener, and standard error
// never holds the hook token; a webhook that never answers gives up after its time limit, and
// × abandons a running send. The page is built for this run with the local webhook's address.
import { execFile } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, Display, fakeOpener, listenOnLoopback, waitFor, type Page } from './support/harness';

const run = promisify(execFile);
const ROOT = resolve(__dirname, '../../..');
const LONG = 90_000;
const TOKEN = '6f1d2c3b-4a59-4e8d-9c7b-0a1b2c3d4e5f';
const SECRET = 'e2e-shared-secret-8d41';
const SUPPORT = 'help@zembrola.test';

type Mode = 'refuse' | 'hold';

// The webhook: "refuse" answers the preflight without allowing our origin (the engine then
// blocks the call); "hold" allows it and then never answers the post.
class Webhook {
  mode: Mode = 'refuse';
  readonly seen: { method: string; url: string; aborted: boolean }[] = [];
  private constructor(private readonly server: Server, readonly port: number) {}

  static async start(): Promise<Webhook> {
    let hook: Webhook | undefined;
    const server = createServer((req, res) => hook!.handle(req, res));
    const port = await listenOnLoopback(server);
    hook = new Webhook(server, port);
    return hook;
  }

  private handle(req: IncomingMessage, res: ServerResponse): void {
    const entry = { method: req.method ?? '', url: req.url ?? '', aborted: false };
    this.seen.push(entry);
    if (this.mode === 'refuse') {
      res.writeHead(req.method === 'OPTIONS' ? 204 : 403);
      res.end();
      return;
    }
    if (req.method === 'OPTIONS') {
      res.writeHead(204, {
        'Access-Control-Allow-Origin': req.headers.origin ?? '*',
        'Access-Control-Allow-Methods': 'POST',
        'Access-Control-Allow-Headers': req.headers['access-control-request-headers'] ?? '*',
      });
      res.end();
      return;
    }
    res.on('close', () => {
      if (!res.writableEnded) entry.aborted = true;
    });
  }

  posts() {
    return this.seen.filter((r) => r.method === 'POST');
  }

  stop(): void {
    this.server.closeAllConnections();
    this.server.close();
  }
}

// An xdg-open that refuses every address (exit 3: no tool to open it with).
function refusingOpener(): string {
  const dir = mkdtempSync(join(tmpdir(), 'zembrola-refusing-opener-'));
  const script = join(dir, 'xdg-open');
  writeFileSync(script, '#!/bin/sh\nexit 3\n');
  chmodSync(script, 0o755);
  return dir;
}

// The page's own controls, as a user reaches them.
function formDriver(page: Page) {
  const until = <T>(what: string, expression: string, timeout = LONG) =>
    waitFor<T>(what, async () => {
      const v = await page.evaluate<T | null>(expression);
      return v === null ? undefined : v;
    }, timeout);
  const dialog = `document.querySelector('[role="dialog"][aria-labelledby="contact-form-title"]')`;
  // Clicks the enabled button of the form whose text holds `text`.
  const click = (what: string, text: string) =>
    until<boolean>(what, `(() => {
      const root = ${dialog};
      if (!root) return false;
      const b = [...root.querySelectorAll('button')].find((x) => x.textContent.includes(${JSON.stringify(text)}) && !x.disabled);
      if (!b) return false;
      b.click();
      return true;
    })()`);
  return {
    until,
    dialogText: () => page.evaluate<string | null>(`(() => { const d = ${dialog}; return d ? d.textContent : null; })()`),
    async open() {
      await until<boolean>('the quick menu', `(() => { const b = document.querySelector('button[aria-label="快捷菜单"]'); if (!b) return false; b.click(); return true; })()`);
      await until<boolean>('the contact entry', `(() => { const b = [...document.querySelectorAll('[role="menuitem"]')].find((x) => x.textContent.includes('联系我们')); if (!b) return false; b.click(); return true; })()`);
      await until<boolean>('the form', `${dialog} !== null`);
    },
    async type(id: string, text: string) {
      await until<boolean>(`the field ${id}`, `(() => { const f = document.getElementById(${JSON.stringify(id)}); if (!f) return false; f.focus(); return document.activeElement === f; })()`);
      await page.send('Input.insertText', { text });
    },
    send: () => click('the send button', '发送消息'),
    async write(email: string, message: string) {
      await this.open();
      await this.type('email', email);
      await this.type('message', message);
      await this.send();
    },
    close: () => click('the × button', '×'),
  };
}

describe('the feedback form against a local webhook', () => {
  let display: Display;
  let hook: Webhook;
  let pageDir: string;
  const cleanups: (() => void)[] = [];

  beforeAll(async () => {
    display = await Display.start();
    hook = await Webhook.start();
    pageDir = mkdtempSync(join(tmpdir(), 'zembrola-feedback-page-'));
    // The page's settings are fixed when it is built: build it once for this webhook.
    await run('npx', ['vite', 'build', '--outDir', pageDir, '--emptyOutDir', '--logLevel', 'error'], {
      cwd: ROOT,
      env: {
        ...process.env,
        VITE_FEEDBACK_WEBHOOK_URL: `http://127.0.0.1:${hook.port}/open-apis/bot/v2/hook/`,
        VITE_FEEDBACK_WEBHOOK_TOKEN: TOKEN,
        VITE_FEEDBACK_WEBHOOK_SECRET: SECRET,
        VITE_SUPPORT_EMAIL: SUPPORT,
      },
    });
  }, 240_000);

  afterAll(() => {
    hook?.stop();
    display?.stop();
    for (const c of cleanups) c();
    if (pageDir) rmSync(pageDir, { recursive: true, force: true });
  });

  async function launch(env: Record<string, string>, pathPrefix: string): Promise<{ app: App; page: Page }> {
    const app = await App.start({ display, pathPrefix, env: { ZEMBROLA_TEST_PAGE_DIR: pageDir, ...env } });
    cleanups.push(() => {
      void app.stop().then(() => app.removeData());
    });
    return { app, page: await app.page() };
  }

  it('a refused webhook opens the prepared e-mail through the opener; × abandons a send that hangs; no token on standard error',
    { timeout: 300_000 }, async () => {
      hook.mode = 'refuse';
      const opener = fakeOpener();
      cleanups.push(() => rmSync(opener.dir, { recursive: true, force: true }));
      const { app, page } = await launch({}, opener.dir);
      const form = formDriver(page);
      await form.write('user@example.cn', '导出时出错');
      await form.until<boolean>('the opened e-mail', `document.body.textContent.includes('已为您打开邮件程序')`);
      // The page did call the webhook, and the engine refused it.
      expect(hook.seen.some((r) => r.url === `/open-apis/bot/v2/hook/${TOKEN}`)).toBe(true);
      expect(hook.posts()).toEqual([]);
      const calls = opener.calls();
      expect(calls).toHaveLength(1);
      expect(calls[0][0]).toMatch(new RegExp(`^mailto:${SUPPORT}\\?subject=`));
      expect(decodeURIComponent(calls[0][0])).toContain('消息内容:\n导出时出错');

      // A webhook that takes the post and never answers: × stays usable, ends the request and
      // keeps the text for the next opening.
      hook.mode = 'hold';
      await form.send();
      await waitFor('the held post', () => (hook.posts().length === 1 ? true : undefined), LONG);
      expect(await form.dialogText()).toContain('发送中...');
      await form.close();
      await form.until<boolean>('the closed form', `document.querySelector('[aria-labelledby="contact-form-title"]') === null`);
      await waitFor('the abandoned post', () => (hook.posts()[0].aborted ? true : undefined), LONG);
      await form.open();
      expect(await page.evaluate<string>(`document.getElementById('message').value`)).toBe('导出时出错');
      expect(opener.calls()).toHaveLength(1);

      expect(app.stderr).not.toContain(TOKEN);
      expect(app.stderr).not.toContain(SECRET);
      page.close();
      await app.stop();
    });

  it('with the page console switched on the engine line shows (so the check above can fail); a refused opener is said, never "opened"; a silent webhook gives up after 15 s',
    { timeout: 300_000 }, async () => {
      hook.mode = 'refuse';
      const dir = refusingOpener();
      cleanups.push(() => rmSync(dir, { recursive: true, force: true }));
      const { app, page } = await launch({ ZEMBROLA_DEBUG_CONSOLE: '1' }, dir);
      const form = formDriver(page);
      await form.write('user@example.cn', '导出时出错');
      await form.until<boolean>('the unopened e-mail', `document.body.textContent.includes('未能打开邮件程序')`);
      expect(await form.dialogText()).not.toContain('已为您打开邮件程序');
      expect(await form.dialogText()).toContain(SUPPORT);
      expect(await page.evaluate<string>(`document.querySelector('textarea[aria-label="要发送的内容"]').value`))
        .toBe('微信: 无\n邮箱: user@example.cn\n\n消息内容:\n导出时出错');
      await waitFor('the engine line on standard error', () => (app.stderr.includes(TOKEN) ? true : undefined), 30_000);

      hook.mode = 'hold';
      const posted = hook.posts().length;
      await form.send();
      await waitFor('the held post', () => (hook.posts().length === posted + 1 ? true : undefined), LONG);
      await form.until<boolean>('the end of the send', `!document.body.textContent.includes('发送中...') && document.body.textContent.includes('未能打开邮件程序')`, LONG);
      await waitFor('the abandoned post', () => (hook.posts()[posted].aborted ? true : undefined), LONG);
      page.close();
      await app.stop();
    });
});
