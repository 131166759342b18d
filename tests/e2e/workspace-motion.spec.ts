import { expect, test, type Page } from '@playwright/test';
import { MOTION_CYCLE_MS, MOTION_IDLE_MS } from '../../src/lib/motion';
import { confirmBets, freezeClock, openPage } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

// Names of the endless animations running now, one entry per animated element.
const endlessRunning = (page: Page) =>
  page.evaluate(() =>
    document
      .getAnimations()
      .filter((a) => a.playState === 'running' && a.effect?.getComputedTiming().iterations === Infinity)
      .map((a) => (a as CSSAnimation).animationName)
      .sort(),
  );

// Longest possible spell after one input: the idle time rounded up to whole cycles, plus one.
const SPELL_MS = (Math.ceil(MOTION_IDLE_MS / MOTION_CYCLE_MS) + 1) * MOTION_CYCLE_MS;

/** A day with a high amount on the board and the page scrolled so 返回顶部 shows; the clock then stands still. */
async function busyDay(page: Page): Promise<void> {
  await openPage(page);
  await confirmBets(page, '07/5000');
  await page.getByRole('button', { name: '我知道了' }).click();
  await page.mouse.wheel(0, 600);
  await expect(page.getByRole('button', { name: '返回顶部' })).toBeVisible();
  await freezeClock(page);
}

test.describe('endless animations', () => {
  test('run after input, stop once the user is idle, and start again at the next input', async ({ page }) => {
    await busyDay(page);
    await page.mouse.move(300, 300);
    // three card icons, the high amount, 返回顶部
    await expect.poll(() => endlessRunning(page)).toEqual(['bounce-subtle', 'pulse', 'pulse', 'pulse', 'pulse']);

    await page.clock.runFor(SPELL_MS);
    await expect.poll(() => endlessRunning(page)).toEqual([]);
    // The look at rest is the animation's resting frame: full opacity.
    expect(await page.getByTestId('saved-amount-7').evaluate((el) => getComputedStyle(el).opacity)).toBe('1');

    await page.keyboard.press('Shift');
    await expect.poll(() => endlessRunning(page)).toHaveLength(5);
    // Input within the spell keeps it going past the first input's idle time.
    await page.clock.runFor(MOTION_IDLE_MS - 1_000);
    await page.mouse.move(320, 320);
    await page.clock.runFor(MOTION_IDLE_MS - 1_000);
    await expect.poll(() => endlessRunning(page)).toHaveLength(5);
    await page.clock.runFor(SPELL_MS);
    await expect.poll(() => endlessRunning(page)).toEqual([]);
  });

  const leaving: [string, () => void][] = [
    ['the window loses the focus', () => window.dispatchEvent(new Event('blur'))],
    [
      'the page is hidden',
      () => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
      },
    ],
  ];
  for (const [what, leave] of leaving) {
    test(`stop at once when ${what}`, async ({ page }) => {
      await busyDay(page);
      await page.mouse.move(300, 300);
      await expect.poll(() => endlessRunning(page)).toHaveLength(5);
      await page.evaluate(leave);
      await expect.poll(() => endlessRunning(page)).toEqual([]);
    });
  }

  test('a spinner keeps turning while the user waits idle, and stands still under reduced motion', async ({ page }) => {
    await busyDay(page);
    // A spinner as the update panel and the feedback form show one while their work is under way.
    await page.evaluate(() => {
      const spinner = document.createElement('div');
      spinner.className = 'animate-spin';
      document.body.append(spinner);
    });
    await page.mouse.move(300, 300);
    await page.clock.runFor(SPELL_MS);
    await expect.poll(() => endlessRunning(page)).toEqual(['spin']);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await expect.poll(() => endlessRunning(page)).toEqual([]);
  });

  test('never run under reduced motion, and stop when the system starts asking for it', async ({ page }) => {
    await busyDay(page);
    await page.mouse.move(300, 300);
    await expect.poll(() => endlessRunning(page)).toHaveLength(5);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await expect.poll(() => endlessRunning(page)).toEqual([]);
    await page.mouse.move(320, 320);
    await page.keyboard.press('Shift');
    await page.reload();
    await page.getByRole('heading', { name: 'Zembrola', level: 1 }).waitFor();
    await page.mouse.move(300, 300);
    await page.keyboard.press('Shift');
    expect(await endlessRunning(page)).toEqual([]);
  });
});
