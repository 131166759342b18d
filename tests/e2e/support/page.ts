// Opens the built page the way every page test needs it: no traffic leaves 127.0.0.1, the page
// clock is under the test's control, and the fake shell is injected when shell behaviour matters.
import { expect, type Page } from '@playwright/test';
import { injectFakeShell, type FakeShellOptions } from '../../fake-shell/playwright';

/** A fixed moment (UTC) so the day's record and every timestamp are the same on each run. */
export const DEFAULT_TIME = '2026-03-14T10:00:00Z';

export interface OpenPageOptions {
  /** Inject the fake desktop shell with these options; absent means a plain browser. */
  shell?: FakeShellOptions;
  /** The page clock's start. */
  time?: string | number | Date;
  /** Local storage written once before the first load (a reload keeps what the page stored). */
  storage?: Record<string, string>;
  /** Address within the served page. */
  path?: string;
  /**
   * Hold page time still from before the first load: timers (toasts, the simulation's wait, the
   * start-up's update check) fire only through page.clock.runFor/fastForward.
   */
  pausedClock?: boolean;
}

export interface OpenedPage {
  /** Texts of the page's alert/confirm boxes, in order (each is accepted). */
  dialogs: string[];
  /** Uncaught page errors. */
  errors: string[];
}

const isLocal = (url: URL) => url.hostname === '127.0.0.1' || url.protocol === 'data:' || url.protocol === 'blob:';

export async function openPage(page: Page, options: OpenPageOptions = {}): Promise<OpenedPage> {
  const opened: OpenedPage = { dialogs: [], errors: [] };
  await page.route((url) => !isLocal(url), (route) => route.abort('blockedbyclient'));
  page.on('dialog', (dialog) => {
    opened.dialogs.push(dialog.message());
    void dialog.accept();
  });
  page.on('pageerror', (error) => opened.errors.push(error.message));

  const start = new Date(options.time ?? DEFAULT_TIME).getTime();
  await page.clock.install({ time: start });
  // No page is loaded yet, so the small jump fires nothing; it only has to lie ahead of the clock.
  if (options.pausedClock) await page.clock.pauseAt(start + 5000);
  if (options.storage) {
    await page.addInitScript((items: Record<string, string>) => {
      if (sessionStorage.getItem('__e2e_seeded__')) return;
      sessionStorage.setItem('__e2e_seeded__', '1');
      for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
    }, options.storage);
  }
  if (options.shell) await injectFakeShell(page, options.shell);

  await page.goto(options.path ?? '/');
  await page.getByRole('heading', { name: 'Zembrola', level: 1 }).waitFor();
  return opened;
}


/**
 * Stops the page clock where it stands; from here only runFor/fastForward move page time.
 * Page time runs on while the request travels, so the stop lies a little ahead of the reading.
 */
export async function freezeClock(page: Page): Promise<void> {
  let lastError: unknown;
  for (const margin of [5, 50, 250]) {
    const now = await page.evaluate(() => Date.now());
    try {
      await page.clock.pauseAt(now + margin);
      return;
    } catch (error) {
      lastError = error;
      if (!/past/.test(String(error))) throw error;
    }
  }
  throw lastError;
}

/**
 * Moves the pointer and returns once the page has handled the move. The engine hands a pointer
 * move to the page with its next frame, which a busy machine draws late; a page.clock step taken
 * before that would run ahead of a timer the move starts (the table's detail card).
 */
export async function movePointer(page: Page, x: number, y: number): Promise<void> {
  const seenBefore = await page.evaluate(() => {
    const w = window as unknown as { __pointer?: { moves: number; x: number; y: number } };
    if (!w.__pointer) {
      const seen = { moves: 0, x: Number.NaN, y: Number.NaN };
      w.__pointer = seen;
      window.addEventListener(
        'mousemove',
        (event) => {
          seen.moves += 1;
          seen.x = event.clientX;
          seen.y = event.clientY;
        },
        true,
      );
    }
    return { ...w.__pointer };
  });
  // A move onto the spot the pointer already has sends no event.
  if (Math.abs(seenBefore.x - x) < 1 && Math.abs(seenBefore.y - y) < 1) return;
  await page.mouse.move(x, y);
  await expect
    .poll(() =>
      page.evaluate(
        ([moves, tx, ty]) => {
          const seen = (window as unknown as { __pointer: { moves: number; x: number; y: number } }).__pointer;
          return seen.moves > moves && Math.abs(seen.x - tx) < 1 && Math.abs(seen.y - ty) < 1;
        },
        [seenBefore.moves, x, y],
      ),
    )
    .toBe(true);
}
