import { expect, test, type Page } from '@playwright/test';
import { fakeShellCalls, fakeShellDays, steerFakeShell } from '../fake-shell/playwright';
import { confirmBets, openPage, toasts } from './support';
import { DAY_KEY, storedBet, storedDay } from './support/day';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const total = (page: Page) => page.getByTestId('bet-total');
const notice = (page: Page) => page.getByTestId('damaged-day-notice');
const mark = (page: Page) => page.getByTestId('unsaved-mark');
const savedUnder = (page: Page) => page.getByRole('region', { name: '数据录入' }).getByTestId('saved-under-notice');
const item = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);

test.describe('a damaged day', () => {
  test('is told in the entry card until the notice is closed; its text is kept', async ({ page }) => {
    // One amount stored as a text: that bet cannot be read.
    const raw = storedDay([storedBet(5, 100), storedBet(6, 50), { ...storedBet(7, 0), amount: '200' as unknown as number }]);
    await openPage(page, { storage: { [DAY_KEY]: raw } });
    await expect(total(page)).toHaveText('￥150');
    await expect(notice(page)).toHaveText('⚠️ 今日记录中有无法读取的内容，已保留副本（1 条未读入）');
    await expect(page.getByRole('region', { name: '数据录入' }).getByTestId('damaged-day-notice')).toBeVisible();
    // It lasts: no timer takes it away.
    await page.clock.runFor(10_000);
    await expect(notice(page)).toBeVisible();
    await page.reload();
    await expect(notice(page)).toBeVisible();

    await notice(page).getByRole('button', { name: '关闭提示' }).click();
    await expect(notice(page)).toHaveCount(0);
    await confirmBets(page, '08/10');
    await expect(notice(page)).toHaveCount(0);
    const copies = await page.evaluate(() =>
      Object.keys(localStorage)
        .filter((k) => k.startsWith('zembrola_corrupt_'))
        .map((k) => localStorage.getItem(k)),
    );
    expect(copies).toEqual([raw]);
    // Written whole now: opening it again has nothing to tell.
    await page.reload();
    await expect(total(page)).toHaveText('￥160');
    await expect(notice(page)).toHaveCount(0);
  });
});

test.describe('an unsaved day', () => {
  test('is marked beside its total from the first failed save until a save succeeds', async ({ page }) => {
    // A storage really full: filled once before the first load, down to the last character.
    await page.addInitScript(() => {
      if (sessionStorage.getItem('__filled__')) return;
      sessionStorage.setItem('__filled__', '1');
      let n = 0;
      for (let size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
        const chunk = 'x'.repeat(size);
        for (;;) {
          try {
            localStorage.setItem(`filler_${n++}`, chunk);
          } catch {
            break;
          }
        }
      }
    });
    // Page time stands still, so the toast is still there to be counted.
    await openPage(page, { pausedClock: true });
    // An empty day is not written, so nothing is unsaved before the first bet.
    await expect(total(page)).toHaveText('￥0');
    await expect(mark(page)).toHaveCount(0);
    await confirmBets(page, '11/600\n12/500');
    await expect(total(page)).toHaveText('￥1,100');
    await expect(mark(page)).toHaveText('⚠️ 未保存：本地保存失败，请尽快导出Excel');
    await expect(toasts(page).filter({ hasText: '本地保存失败，今日数据可能未保存，请尽快导出' })).toHaveCount(1);
    // Once the toasts are gone, the mark is the page's only text that says 未保存.
    await page.clock.runFor(3000);
    await expect(toasts(page)).toHaveCount(0);
    expect(await page.evaluate(() => document.body.innerText.split('未保存').length - 1)).toBe(1);

    await page.evaluate(() => localStorage.removeItem('filler_0'));
    await confirmBets(page, '13/10');
    await expect(mark(page)).toHaveCount(0);
    await page.clock.runFor(3000);
    expect(await page.evaluate(() => document.body.innerText.includes('未保存'))).toBe(false);
    await page.reload();
    await expect(total(page)).toHaveText('￥1,110');
    await expect(mark(page)).toHaveCount(0);
  });
});

test.describe('a clock jump', () => {
  test('a year ahead for a minute and back deletes no day, and the page shows what is stored', async ({ page }) => {
    const days = ['2026-03-10', '2026-03-11', '2026-03-12', '2026-03-13', '2026-03-14'];
    const record = (date: string, bets: ReturnType<typeof storedBet>[]) =>
      JSON.stringify({ ...JSON.parse(storedDay(bets)), date });
    const storage = Object.fromEntries(
      days.map((date, i) => [`lottery_daily_data_${date}`, record(date, i === 4 ? [storedBet(5, 1000), storedBet(6, 400)] : [storedBet(i + 1, 100)])]),
    );
    await openPage(page, { storage });
    await expect(total(page)).toHaveText('￥1,400');

    await page.clock.setSystemTime(new Date('2027-03-14T10:00:00Z'));
    await page.clock.runFor(60_000);
    // The page shows the day the clock says, and where the bets it showed are.
    await expect(savedUnder(page)).toHaveText('⚠️ 系统日期已变更：此前的投注仍保存在 2026-03-14 的记录中，现显示 2027-03-14 的记录');
    await expect(total(page)).toHaveText('￥0');
    await page.clock.setSystemTime(new Date('2026-03-14T10:03:00Z'));
    await page.clock.runFor(60_000);

    for (const [key, text] of Object.entries(storage)) expect(await item(page, key)).toBe(text);
    // A day merely shown leaves no record.
    expect(await item(page, 'lottery_daily_data_2027-03-14')).toBeNull();
    await expect(total(page)).toHaveText('￥1,400');
    await expect(savedUnder(page)).toHaveCount(0);
    await expect(page.getByTestId('saved-amount-5')).toHaveText(/¥1000$/);
    await page.reload();
    await expect(total(page)).toHaveText('￥1,400');
  });
});

test.describe('a clock corrected or jumping under the running page', () => {
  const dayKey = (date: string) => `lottery_daily_data_${date}`;
  /** Stored days with one bet each; today's (2026-03-14) holds ¥700 on 7. */
  const storedWeek = (dates: string[]) =>
    Object.fromEntries(
      dates.map((date, i) => [
        dayKey(date),
        JSON.stringify({ ...JSON.parse(storedDay(date === '2026-03-14' ? [storedBet(7, 700)] : [storedBet(i + 1, 100)])), date }),
      ]),
    );
  const datesFrom = (first: string, count: number) =>
    Array.from({ length: count }, (_, i) => new Date(Date.parse(`${first}T00:00:00Z`) + i * 86_400_000).toISOString().slice(0, 10));
  const dayKeys = (page: Page) =>
    page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('lottery_daily_data_')).sort());
  const storedBets = async (page: Page, date: string) =>
    (JSON.parse((await item(page, dayKey(date))) ?? 'null')?.bets ?? []).map((b: { number: number; amount: number }) => [b.number, b.amount]);

  /** Types the bets key by key over the field's text and confirms them with the pointer. */
  async function confirmTyped(page: Page, text: string, { alerts }: { alerts: boolean }) {
    await page.locator('#bet-input').click();
    await page.keyboard.press('Control+a');
    await page.keyboard.type(text);
    await page.getByRole('button', { name: /预览投注$/ }).click();
    await page.getByRole('button', { name: /确认投注$/ }).click();
    // Above the threshold of ¥1,000: the alert is closed as a user would.
    if (alerts) await page.getByRole('alertdialog').getByRole('button', { name: '我知道了' }).click();
    await expect(page.getByRole('alertdialog')).toHaveCount(0);
  }

  /** The clock set to `time`, and the minute after it in which the page checks the date. */
  async function clockSet(page: Page, time: string) {
    await page.clock.setSystemTime(new Date(time));
    await page.clock.runFor(61_000);
  }

  for (const { name, week, today } of [
    { name: 'with a record for today', week: datesFrom('2026-03-08', 7), today: '￥700' },
    { name: 'without a record for today', week: datesFrom('2026-03-07', 7), today: '￥0' },
  ]) {
    test(`a clock far behind, then corrected, ${name}: the bets stay under 2000-01-01, which the page names, through a reload`, async ({ page }) => {
      const storage = storedWeek(week);
      await openPage(page, { time: '2000-01-01T00:00:00Z', storage });
      await expect(total(page)).toHaveText('￥0');
      await confirmTyped(page, '40/4000', { alerts: true });
      await confirmTyped(page, '41/4100', { alerts: true });
      await expect(total(page)).toHaveText('￥8,100');

      await clockSet(page, '2026-03-14T10:00:00Z');
      await expect(savedUnder(page)).toHaveText('⚠️ 系统日期已变更：此前的投注仍保存在 2000-01-01 的记录中，现显示 2026-03-14 的记录');
      await expect(total(page)).toHaveText(today);
      expect(await storedBets(page, '2000-01-01')).toEqual([[40, 4000], [41, 4100]]);
      for (const [key, text] of Object.entries(storage)) expect(await item(page, key)).toBe(text);
      // It lasts: no timer takes it away.
      await page.clock.runFor(120_000);
      await expect(savedUnder(page)).toBeVisible();

      await page.reload();
      await expect(total(page)).toHaveText(today);
      expect(await storedBets(page, '2000-01-01')).toEqual([[40, 4000], [41, 4100]]);
      expect(await dayKeys(page)).toEqual(['2000-01-01', ...week].map(dayKey));
      for (const [key, text] of Object.entries(storage)) expect(await item(page, key)).toBe(text);
    });
  }

  test('a midnight onto the day stored while the clock was ahead ends with the notice of where the bets shown before are', async ({ page }) => {
    const notice = (before: string, shown: string) => `⚠️ 系统日期已变更：此前的投注仍保存在 ${before} 的记录中，现显示 ${shown} 的记录`;
    await openPage(page, { time: '2026-03-14T23:59:00Z' });
    await confirmTyped(page, '10/100', { alerts: false });
    await clockSet(page, '2026-03-15T00:01:00Z');
    await expect(savedUnder(page)).toHaveText(notice('2026-03-14', '2026-03-15'));
    await confirmTyped(page, '11/110', { alerts: false });
    await expect(total(page)).toHaveText('￥110');
    await clockSet(page, '2026-03-14T23:58:00Z');
    await expect(savedUnder(page)).toHaveText(notice('2026-03-15', '2026-03-14'));
    await expect(total(page)).toHaveText('￥100');
    await confirmTyped(page, '12/120', { alerts: false });
    await expect(total(page)).toHaveText('￥220');

    // Midnight passes again; within two date checks the 15th is shown.
    await page.clock.runFor(121_000);
    await expect(total(page)).toHaveText('￥110');
    await expect(savedUnder(page)).toHaveText(notice('2026-03-14', '2026-03-15'));
    expect(await storedBets(page, '2026-03-14')).toEqual([[10, 100], [12, 120]]);
    expect(await storedBets(page, '2026-03-15')).toEqual([[11, 110]]);
  });

  test('seven jumps ahead and back keep the whole stored week, and today\'s ¥700 through a reload', async ({ page }) => {
    const storage = storedWeek(datesFrom('2026-03-08', 6));
    await openPage(page, { storage });
    await confirmTyped(page, '07/700', { alerts: false });
    await expect(total(page)).toHaveText('￥700');
    for (let k = 1; k <= 7; k++) {
      await clockSet(page, new Date(Date.parse('2026-03-14T10:00:00Z') + k * 30 * 86_400_000).toISOString());
      await expect(total(page)).toHaveText('￥0');
    }
    await clockSet(page, '2026-03-14T10:20:00Z');
    await expect(total(page)).toHaveText('￥700');
    await expect(savedUnder(page)).toHaveCount(0);
    expect(await dayKeys(page)).toEqual([...Object.keys(storage), dayKey('2026-03-14')].sort());
    for (const [key, text] of Object.entries(storage)) expect(await item(page, key)).toBe(text);

    await page.reload();
    await expect(total(page)).toHaveText('￥700');
    expect(await storedBets(page, '2026-03-14')).toEqual([[7, 700]]);
    for (const [key, text] of Object.entries(storage)) expect(await item(page, key)).toBe(text);
  });
});

test.describe('inside the shell', () => {
  const TODAY = '2026-03-14';
  const inStore = (bets: ReturnType<typeof storedBet>[]) => ({ createdAt: 1, updatedAt: 2, odds: 48, bets, adjustmentRecords: [] });
  const saves = async (page: Page) => (await fakeShellCalls(page, 'day_store_save')).map((call) => call.args);

  test('the day comes from the shell\'s store and a confirm is written as an append of its bets', async ({ page }) => {
    await openPage(page, { shell: { dayStore: { days: { [TODAY]: inStore([storedBet(5, 100), storedBet(6, 50)]) } } } });
    await expect(total(page)).toHaveText('￥150');
    await expect(page.getByTestId('saved-amount-5')).toHaveText(/¥100$/);
    // Reading the day wrote nothing.
    expect(await saves(page)).toEqual([]);

    await confirmBets(page, '08/10\n09/20');
    await expect(total(page)).toHaveText('￥180');
    await expect.poll(() => saves(page)).toHaveLength(1);
    const [save] = await saves(page);
    expect(save).toMatchObject({ date: TODAY, bets: { from: 2 }, adjustments: { from: 0, items: [] } });
    expect((save?.bets as { items: { number: number; amount: number }[] }).items.map((b) => [b.number, b.amount])).toEqual([[8, 10], [9, 20]]);
    expect((await fakeShellDays(page)).days[TODAY]?.bets).toHaveLength(4);
  });

  test('while the day is read the workspace is inert and says so', async ({ page }) => {
    await openPage(page, {
      shell: { dayStore: { days: { [TODAY]: inStore([storedBet(5, 100)]) } }, delays: { day_store_load: 2000 } },
      pausedClock: true,
    });
    const workspace = page.locator('[aria-busy]');
    await expect(page.getByTestId('day-loading')).toHaveText('正在读取今日数据…');
    await expect(workspace).toHaveAttribute('inert', '');
    await page.clock.runFor(2000);
    await expect(total(page)).toHaveText('￥100');
    await expect(page.getByTestId('day-loading')).toHaveCount(0);
    await expect(workspace).not.toHaveAttribute('inert');
  });

  test('a day still in local storage is moved into the store and shown', async ({ page }) => {
    const yesterday = JSON.stringify({ ...JSON.parse(storedDay([storedBet(3, 30)])), date: '2026-03-13' });
    await openPage(page, {
      shell: {},
      storage: { [DAY_KEY]: storedDay([storedBet(5, 100), storedBet(6, 50)]), 'lottery_daily_data_2026-03-13': yesterday },
    });
    await expect(total(page)).toHaveText('￥150');
    await expect.poll(async () => Object.keys((await fakeShellDays(page)).days).sort()).toEqual(['2026-03-13', TODAY]);
    const days = (await fakeShellDays(page)).days;
    expect(days[TODAY]?.bets).toEqual(JSON.parse(storedDay([storedBet(5, 100), storedBet(6, 50)])).bets);
    expect(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('lottery_daily_data_')))).toEqual([]);
  });

  for (const moved of [
    {
      what: 'a store file',
      dayStore: { movedAside: '/home/user/.local/share/zembrola/days.damaged-20260314-095900.sqlite3' },
      testId: 'moved-aside-notice',
      text: (path: string) => `⚠️ 本地数据库文件已损坏，已原样移至 ${path}，并已新建数据库；旧文件中的数据未读入`,
    },
    {
      what: 'a log that was not the file\'s own',
      dayStore: { logMovedAside: '/home/user/.local/share/zembrola/days.unmatched-log-20260314-095900.sqlite3' },
      testId: 'log-moved-aside-notice',
      text: (path: string) =>
        `⚠️ 本地数据库旁的日志文件不属于该数据库（例如复制进来的备份旁留下的旧日志），已原样移至 ${path}（-wal、-shm）；其中的数据未读入，数据库按原文件读取`,
    },
  ]) {
    test(`${moved.what} moved aside at start is told with its path until the notice is closed`, async ({ page }) => {
      const path = Object.values(moved.dayStore)[0]!;
      await openPage(page, { shell: { dayStore: moved.dayStore } });
      const movedNotice = page.getByRole('region', { name: '数据录入' }).getByTestId(moved.testId);
      await expect(movedNotice).toHaveText(moved.text(path));
      await page.clock.runFor(10_000);
      await expect(movedNotice).toBeVisible();
      await movedNotice.getByRole('button', { name: '关闭提示' }).click();
      await expect(movedNotice).toHaveCount(0);
    });
  }

  test('a save the store has not acknowledged after a second is marked as being saved, until it is', async ({ page }) => {
    const saving = page.getByTestId('saving-mark');
    await openPage(page, { shell: {}, pausedClock: true });
    await expect(page.locator('[aria-busy]')).not.toHaveAttribute('inert');
    await steerFakeShell(page, { op: 'setDelay', cmd: 'day_store_save', ms: 3000 });
    await confirmBets(page, '11/600');
    await expect(total(page)).toHaveText('￥600');
    await page.clock.runFor(900);
    await expect(saving).toHaveCount(0);
    await page.clock.runFor(200);
    await expect(saving).toHaveText('保存中…');
    await expect(mark(page)).toHaveCount(0);
    await page.clock.runFor(2000);
    await expect(saving).toHaveCount(0);
    expect((await fakeShellDays(page)).days[TODAY]?.bets).toHaveLength(1);

    // A save that then fails is told by the unsaved mark alone.
    await steerFakeShell(page, { op: 'setFailure', cmd: 'day_store_save', text: '本地数据库错误: 磁盘已满' });
    await confirmBets(page, '12/500');
    await page.clock.runFor(3100);
    await expect(mark(page)).toBeVisible();
    await expect(saving).toHaveCount(0);
  });

  test('a failed write is marked with the shell\'s words until a later one is acknowledged; nothing is lost', async ({ page }) => {
    await openPage(page, { shell: {}, pausedClock: true });
    await expect(page.locator('[aria-busy]')).not.toHaveAttribute('inert');
    await steerFakeShell(page, { op: 'setFailure', cmd: 'day_store_save', text: '本地数据库错误: 磁盘已满' });
    await confirmBets(page, '11/600');
    await expect(mark(page)).toHaveText('⚠️ 未保存：本地保存失败，请尽快导出Excel原因：本地数据库错误: 磁盘已满');
    await expect(toasts(page).filter({ hasText: '本地数据库错误: 磁盘已满' })).toHaveCount(1);
    await confirmBets(page, '12/500');
    await expect(mark(page)).toBeVisible();

    await steerFakeShell(page, { op: 'clearAnswer', cmd: 'day_store_save' });
    await confirmBets(page, '13/10');
    await expect(mark(page)).toHaveCount(0);
    expect((await fakeShellDays(page)).days[TODAY]?.bets.map((b) => (b as { number: number }).number)).toEqual([11, 12, 13]);
  });
});
