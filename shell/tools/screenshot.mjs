// Starts the program of a test build under a virtual display, waits for its page (over the
// debugging port, which only a test build opens), saves a PNG of the window and prints the file's
// path. Usage: node shell/tools/screenshot.mjs [build/shell-test] [--bets FILE]
// With --bets the file's lines are pasted into the bet field and confirmed first (a high-amount
// alert is closed), so the picture shows a day of those bets.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import WebSocket from 'ws';

const args = process.argv.slice(2);
const betsAt = args.indexOf('--bets');
const bets = betsAt < 0 ? null : readFileSync(args.splice(betsAt, 2)[1], 'utf8');
const buildDir = resolve(args[0] ?? 'build/shell-test');
const title = 'Zembrola v3.1.5';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, probe, ms = 60000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    try {
      const v = await probe();
      if (v) return v;
    } catch {}
    await sleep(200);
  }
  throw new Error(`screenshot: timed out waiting for ${what}`);
}

const port = await new Promise((ok) => {
  const s = createServer().listen(0, '127.0.0.1', () => {
    const p = s.address().port;
    s.close(() => ok(p));
  });
});

const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
const display = await new Promise((ok) => xvfb.stdout.once('data', (d) => ok(`:${d.toString().trim()}`)));
const dataHome = mkdtempSync(join(tmpdir(), 'zembrola-shot-'));
// The page's start-up update check goes to a closed local port, off the network.
const env = {
  ZEMBROLA_TEST_UPDATE_ENDPOINT: 'https://127.0.0.1:9/update/latest.json',
  ...process.env,
  DISPLAY: display,
  XDG_DATA_HOME: dataHome,
  QT_QPA_PLATFORM: 'xcb',
  ZEMBROLA_REMOTE_DEBUGGING_PORT: String(port),
};
if (process.getuid?.() === 0) env.QTWEBENGINE_DISABLE_SANDBOX = '1';
const app = spawn(join(buildDir, 'zembrola'), [], { env, stdio: 'ignore' });

try {
  const target = await until('the page', async () => {
    const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    return list.find((t) => t.type === 'page' && t.url.startsWith('zembrola://app/'));
  });
  const ws = new WebSocket(target.webSocketDebuggerUrl);
  await new Promise((ok, fail) => (ws.once('open', ok), ws.once('error', fail)));
  let id = 0;
  const evaluate = (expression) =>
    new Promise((ok) => {
      const me = ++id;
      const onMessage = (data) => {
        const msg = JSON.parse(data.toString());
        if (msg.id !== me) return;
        ws.off('message', onMessage);
        ok(msg.result?.result?.value);
      };
      ws.on('message', onMessage);
      ws.send(JSON.stringify({ id: me, method: 'Runtime.evaluate', params: { expression, returnByValue: true } }));
    });
  await until('the document', async () => (await evaluate('document.readyState')) === 'complete');
  await until('the page root', async () => evaluate('(document.getElementById("root")?.childElementCount ?? 1) > 0'), 20000);
  await sleep(1500); // fonts and the first paint
  if (bets !== null) {
    const button = (label) => `[...document.querySelectorAll('button')].find((b) => b.textContent.includes(${JSON.stringify(label)}))`;
    // The field is React's: its value goes in through the element's own setter and an input event.
    await evaluate(`(() => {
      const field = document.getElementById('bet-input');
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, ${JSON.stringify(bets)});
      field.dispatchEvent(new Event('input', { bubbles: true }));
    })()`);
    await sleep(300);
    await evaluate(`${button('预览投注')}.click()`);
    await until('the preview', async () => evaluate(`!!${button('确认投注')}`), 20000);
    await evaluate(`${button('确认投注')}.click()`);
    await until('the confirmed bets', async () => evaluate(`!${button('确认投注')}`), 20000);
    await sleep(500);
    await evaluate(`document.querySelector('[role="alertdialog"] button')?.click()`);
    await sleep(1500);
  }
  ws.close();

  const info = execFileSync('xwininfo', ['-name', title], { env, encoding: 'utf8' });
  const num = (label) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(info)[1]);
  const outDir = resolve('build/screenshots');
  mkdirSync(outDir, { recursive: true });
  const file = join(outDir, `zembrola-${new Date().toISOString().replace(/[:.]/g, '-')}.png`);
  execFileSync(join(buildDir, 'zembrola-window-shot'),
    [num('Absolute upper-left X'), num('Absolute upper-left Y'), num('Width'), num('Height'), file].map(String),
    { env, stdio: ['ignore', 'ignore', 'ignore'] });
  console.log(file);
} finally {
  app.kill('SIGKILL');
  xvfb.kill('SIGTERM');
  rmSync(dataHome, { recursive: true, force: true });
}
