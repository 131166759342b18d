import { expect, test, type Locator, type Page } from '@playwright/test';
import { betInput, button, confirmBets, openPage, previewBets } from './support';

// Whole keyboard flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

/** What holds the focus, by id, accessible name or text; null when nothing inside `scope` does. */
const focusedIn = (scope: Locator): Promise<string | null> =>
  scope.evaluate((el) => {
    const active = document.activeElement as HTMLElement | null;
    if (!active || !el.contains(active)) return null;
    return active.id || active.getAttribute('aria-label') || (active.textContent ?? '').trim();
  });

const focused = (page: Page) => focusedIn(page.locator('body'));

/** Presses the key `times` times; answers what held the focus after each press, null where it left `dialog`. */
async function focusTrail(page: Page, dialog: Locator, key: 'Tab' | 'Shift+Tab', times: number): Promise<(string | null)[]> {
  const trail: (string | null)[] = [];
  for (let i = 0; i < times; i++) {
    await page.keyboard.press(key);
    trail.push(await focusedIn(dialog));
  }
  return trail;
}

/** Tab and Shift+Tab go round inside the dialog: every stop is in it, and both ends are passed. */
async function expectFocusKeptIn(page: Page, dialog: Locator, first: string, last: string, stops: number) {
  for (const key of ['Tab', 'Shift+Tab'] as const) {
    const trail = await focusTrail(page, dialog, key, stops + 2);
    expect(trail).not.toContain(null);
    expect(trail).toContain(first);
    expect(trail).toContain(last);
  }
}

/** Tabs from where the focus is until `target` has it. */
async function tabTo(page: Page, target: Locator) {
  for (let i = 0; i < 30; i++) {
    if (await target.evaluate((el) => el === document.activeElement)) return;
    await page.keyboard.press('Tab');
  }
  throw new Error('never reached by Tab');
}

const simulation = (page: Page) => page.getByRole('dialog', { name: '模拟开奖' });
const alertDialog = (page: Page) => page.getByRole('alertdialog');

test.describe('focus in dialogs', () => {
  test('the simulation dialog opened from the keyboard holds the focus, ignores the page keys and gives the focus back', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100\n12/50');
    await betInput(page).focus();
    await tabTo(page, button(page, '模拟开奖'));
    await page.keyboard.press('Enter');
    await expect(simulation(page)).toBeVisible();
    expect(await focused(page)).toBe('drawn-number-input');
    // The close button heads the dialog and 取消 ends it (开始模拟 waits for a number).
    await expectFocusKeptIn(page, simulation(page), '关闭', '取消', 13);

    // 重置 asks nothing: behind a dialog its shortcut must not reach the day.
    await page.keyboard.press('Control+Shift+R');
    await page.keyboard.press('Escape');
    await expect(simulation(page)).toHaveCount(0);
    await expect(button(page, '模拟开奖')).toBeFocused();
    await expect(page.getByTestId('bet-count')).toHaveText('2');
    // Without a dialog the shortcut does reach it.
    await page.keyboard.press('Control+Shift+R');
    await expect(page.getByTestId('bet-count')).toHaveText('0');
  });

  test('the adjustment dialog holds the focus and a page shortcut opens nothing over it', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '5/100');
    const amount = page.getByTestId('saved-amount-5');
    await amount.focus();
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: '调整号码 05 的投注金额' });
    await expect(dialog).toBeVisible();
    expect(await focused(page)).toBe('adjust-amount-input');
    await expectFocusKeptIn(page, dialog, '关闭', '取消', 5);
    await page.keyboard.press('Control+s');
    await expect(page.getByRole('dialog')).toHaveCount(1);
    await page.keyboard.press('Escape');
    await expect(dialog).toHaveCount(0);
    await expect(amount).toBeFocused();
  });

  test('the high-amount alert takes the focus at once and an adjustment that raised it gets it back', async ({ page }) => {
    await openPage(page);
    await previewBets(page, '01/1000');
    await button(page, '确认投注').focus();
    await page.keyboard.press('Enter');
    await expect(alertDialog(page)).toBeVisible();
    // The first stop, not the 21st: its one button.
    expect(await focused(page)).toBe('我知道了');
    expect(await focusTrail(page, alertDialog(page), 'Tab', 3)).toEqual(['我知道了', '我知道了', '我知道了']);
    expect(await focusTrail(page, alertDialog(page), 'Shift+Tab', 3)).toEqual(['我知道了', '我知道了', '我知道了']);
    await page.keyboard.press('Control+Shift+R');
    await page.keyboard.press('Enter');
    await expect(alertDialog(page)).toHaveCount(0);
    await expect(page.getByTestId('bet-count')).toHaveText('1');

    // From the board: the adjustment closes, the alert takes its place, and closing it returns
    // the focus to the amount the adjustment was opened from.
    await confirmBets(page, '02/600');
    const amount = page.getByTestId('saved-amount-2');
    await amount.focus();
    await page.keyboard.press('Enter');
    await page.keyboard.type('400');
    await page.keyboard.press('Enter');
    await expect(alertDialog(page)).toBeVisible();
    expect(await focused(page)).toBe('我知道了');
    await page.keyboard.press('Enter');
    await expect(alertDialog(page)).toHaveCount(0);
    await expect(amount).toBeFocused();
  });

  test('the feedback form holds the focus, keeps the page keys away and gives the focus back to the menu', async ({ page }) => {
    const opened = await openPage(page);
    await page.getByRole('button', { name: '快捷菜单' }).click();
    await page.getByRole('menuitem', { name: '联系我们' }).click();
    const form = page.getByRole('dialog', { name: '问题反馈' });
    await expect(form).toBeVisible();
    expect(await focused(page)).toBe('email');
    await expectFocusKeptIn(page, form, '×', '发送消息', 6);
    // Ctrl+E with an empty day says "没有数据可导出"; behind the form it says nothing.
    await page.keyboard.press('Control+e');
    await tabTo(page, form.getByRole('button', { name: '取消' }));
    await page.keyboard.press('Enter');
    await expect(form).toHaveCount(0);
    await expect(page.getByRole('button', { name: '快捷菜单' })).toBeFocused();
    expect(opened.dialogs).toEqual([]);
    await page.keyboard.press('Control+e');
    await expect.poll(() => opened.dialogs).toEqual(['没有数据可导出']);
  });
});
