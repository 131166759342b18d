// The fake shell for Playwright: injects the fake transport and the shell's real page scripts
// before the page's own, and reads or steers the fake from the test.
import type { Page } from '@playwright/test';
import { contract, fakeTransportSource, markerRemovalSource, shimSources } from './sources';
import type { FakeDaySnapshot, FakeShellCall, FakeShellOptions, FakeUpdateMetadata, UpdateDownloadEventLike } from './types';

/** Options must be plain JSON here (answers cannot be functions in the page). */
export async function injectFakeShell(page: Page, options: FakeShellOptions = {}): Promise<void> {
  const { markers, ...config } = options;
  const content = [
    `window.__ZEMBROLA_FAKE_SHELL_CONFIG__ = ${JSON.stringify({ ...config, contract })};`,
    fakeTransportSource(),
    ...shimSources(),
    markerRemovalSource(markers ?? {}),
  ].join('\n;\n');
  await page.addInitScript({ content });
}

/** Every call so far, or those of one wire name. */
export async function fakeShellCalls(page: Page, cmd?: string): Promise<FakeShellCall[]> {
  return page.evaluate((c) => {
    const fake = (window as unknown as { __ZEMBROLA_FAKE_SHELL__: { calls: FakeShellCall[] } }).__ZEMBROLA_FAKE_SHELL__;
    return c ? fake.calls.filter((x) => x.cmd === c) : fake.calls.slice();
  }, cmd);
}

/** The bytes the page wrote to a path through the file service, or undefined. */
export async function fakeShellFile(page: Page, path: string): Promise<Buffer | undefined> {
  const b64 = await page.evaluate(
    (p) => (window as unknown as { __ZEMBROLA_FAKE_SHELL__: { files: Record<string, string> } }).__ZEMBROLA_FAKE_SHELL__.files[p],
    path,
  );
  return b64 === undefined ? undefined : Buffer.from(b64, 'base64');
}

/** Everything the fake day store holds now. */
export async function fakeShellDays(page: Page): Promise<FakeDaySnapshot> {
  return page.evaluate(() =>
    (window as unknown as { __ZEMBROLA_FAKE_SHELL__: { daySnapshot(): FakeDaySnapshot } }).__ZEMBROLA_FAKE_SHELL__.daySnapshot(),
  );
}

type Steer =
  | { op: 'setAnswer'; cmd: string; value: unknown }
  | { op: 'setFailure'; cmd: string; text: string }
  | { op: 'clearAnswer'; cmd: string }
  | { op: 'setDelay'; cmd: string; ms: number }
  | { op: 'setSavePath'; path: string | null }
  | { op: 'setConfirm'; value: boolean }
  | { op: 'setUpdate'; meta: FakeUpdateMetadata | null }
  | { op: 'setDownloadEvents'; events: UpdateDownloadEventLike[]; order?: number[] }
  | { op: 'releaseConnection' }
  | { op: 'reset' };

/** Changes the fake's answers in the running page. */
export async function steerFakeShell(page: Page, step: Steer): Promise<void> {
  await page.evaluate((s) => {
    const f = (window as unknown as { __ZEMBROLA_FAKE_SHELL__: Record<string, (...a: unknown[]) => void> }).__ZEMBROLA_FAKE_SHELL__;
    switch (s.op) {
      case 'setAnswer': f.setAnswer(s.cmd, s.value); break;
      case 'setFailure': f.setFailure(s.cmd, s.text); break;
      case 'clearAnswer': f.clearAnswer(s.cmd); break;
      case 'setDelay': f.setDelay(s.cmd, s.ms); break;
      case 'setSavePath': f.setSavePath(s.path); break;
      case 'setConfirm': f.setConfirm(s.value); break;
      case 'setUpdate': f.setUpdate(s.meta); break;
      case 'setDownloadEvents': f.setDownloadEvents(s.events, s.order); break;
      case 'releaseConnection': f.releaseConnection(); break;
      case 'reset': f.reset(); break;
    }
  }, step);
}

export type { FakeDaySnapshot, FakeShellCall, FakeShellOptions, FakeUpdateMetadata, UpdateDownloadEventLike } from './types';
