import { expect, test, type Page } from '@playwright/test';
import { freezeClock, openPage, type OpenPageOptions } from './support';
import { fakeShellCalls } from '../fake-shell/playwright';

// Several steps per test on a busy machine; a generous bound, not a speed goal.
test.describe.configure({ timeout: 90_000 });

const form = (page: Page) => page.getByRole('dialog', { name: '问题反馈' });

async function openForm(page: Page, options: OpenPageOptions = {}) {
  const opened = await openPage(page, options);
  await page.getByRole('button', { name: '快捷菜单' }).click();
  await page.getByRole('menuitem', { name: '联系我们' }).click();
  await expect(form(page)).toBeVisible();
  return opened;
}

const send = (page: Page) => form(page).getByRole('button', { name: '发送消息' });

test.describe('feedback form', () => {
  test('the web view checks required fields and the e-mail type first', async ({ page }) => {
    const opened = await openForm(page);
    await send(page).click();
    const email = form(page).getByLabel('邮箱');
    expect(await email.evaluate((el) => (el as HTMLInputElement).validity.valueMissing)).toBe(true);
    await email.fill('no-at-sign');
    await form(page).getByLabel('消息内容').fill('你好');
    await send(page).click();
    expect(await email.evaluate((el) => (el as HTMLInputElement).validity.typeMismatch)).toBe(true);
    expect(opened.dialogs).toEqual([]);
    await expect(form(page)).toBeVisible();
  });

  test("the page's own checks refuse blanks and an address without a dot", async ({ page }) => {
    const opened = await openForm(page);
    await form(page).getByLabel('邮箱').fill('a@b');
    await form(page).getByLabel('消息内容').fill('   ');
    await send(page).click();
    await expect.poll(() => opened.dialogs).toEqual(['请填写必填字段']);
    await form(page).getByLabel('消息内容').fill('你好');
    await send(page).click();
    await expect.poll(() => opened.dialogs).toEqual(['请填写必填字段', '请输入有效的邮箱地址']);
    await expect(form(page).getByLabel('邮箱')).toHaveValue('a@b');
  });

  for (const opened of [true, false]) {
    test(`when the prepared e-mail ${opened ? 'opened' : 'could not open'} it says so, keeps the text and stays open`, async ({ page }) => {
      await openForm(page);
      await page.evaluate((opens) => {
        const open = window.open.bind(window);
        window.open = (url?: string | URL, target?: string) => {
          (window as unknown as { __opened: string[] }).__opened = [String(url), target ?? ''];
          // The web engine answers null for a window it dropped.
          if (String(url).startsWith('mailto:')) return opens ? window : null;
          return open(url, target);
        };
      }, opened);
      await form(page).getByLabel('邮箱').fill('user@example.cn');
      await form(page).getByLabel('微信（可选）').fill('wx123');
      await form(page).getByLabel('消息内容').click();
      await page.keyboard.type('导出时出错');
      await send(page).click();
      if (opened) {
        await expect(form(page).getByRole('status')).toContainText('📧 已为您打开邮件程序，请在邮件中点击发送。');
      } else {
        await expect(form(page).getByRole('alert')).toContainText('⚠️ 未能打开邮件程序，消息尚未发出。');
        await expect(form(page).getByLabel('要发送的内容')).toHaveValue('微信: wx123\n邮箱: user@example.cn\n\n消息内容:\n导出时出错');
        await expect(form(page)).not.toContainText('已为您打开邮件程序');
      }
      await expect(form(page)).not.toContainText('✅ 消息发送成功！我们会尽快回复您。');
      const calls = await page.evaluate(() => (window as unknown as { __opened: string[] }).__opened);
      expect(calls[0]).toMatch(/^mailto:/);
      expect(calls[1]).toBe('_blank');
      await expect(form(page).getByLabel('消息内容')).toHaveValue('导出时出错');
      await freezeClock(page);
      await page.clock.runFor(3500);
      await expect(form(page)).toBeVisible();
      await expect(send(page)).toBeEnabled();
    });
  }

  // In the shell the opener's own outcome decides, which may take seconds (Debian's xdg-open without
  // a mail program gives up after about 4 s): the form shows that it is sending and can be left.
  for (const opens of [true, false]) {
    test(`in the shell the form waits for the opener, which ${opens ? 'opens' : 'refuses'} after 4 s`, async ({ page }) => {
      const failures: Record<string, string> = opens ? {} : { open_external_link: '打开链接错误: Exec format error (os error 8)' };
      const shell = { delays: { open_external_link: 4000 }, failures };
      await openForm(page, { shell });
      await form(page).getByLabel('邮箱').fill('user@example.cn');
      await form(page).getByLabel('消息内容').fill('导出时出错');
      await send(page).click();
      await expect(form(page).getByRole('button', { name: '发送中...' })).toBeDisabled();
      await expect.poll(async () => (await fakeShellCalls(page, 'open_external_link')).length).toBe(1);
      await expect(form(page).getByRole('button', { name: '发送中...' })).toBeVisible();
      if (opens) {
        await expect(form(page).getByRole('status')).toContainText('📧 已为您打开邮件程序，请在邮件中点击发送。', { timeout: 15_000 });
      } else {
        await expect(form(page).getByRole('alert')).toContainText('⚠️ 未能打开邮件程序，消息尚未发出。', { timeout: 15_000 });
        await expect(form(page)).not.toContainText('已为您打开邮件程序');
      }
    });
  }

  test('取消 while the shell waits for the opener closes the form and keeps the text', async ({ page }) => {
    await openForm(page, { shell: { delays: { open_external_link: 10_000 } } });
    await form(page).getByLabel('邮箱').fill('user@example.cn');
    await form(page).getByLabel('消息内容').fill('导出时出错');
    await send(page).click();
    await expect.poll(async () => (await fakeShellCalls(page, 'open_external_link')).length).toBe(1);
    await form(page).getByRole('button', { name: '取消' }).click();
    await expect(form(page)).toHaveCount(0);
    await page.getByRole('button', { name: '快捷菜单' }).click();
    await page.getByRole('menuitem', { name: '联系我们' }).click();
    await expect(form(page).getByLabel('消息内容')).toHaveValue('导出时出错');
    await expect(form(page)).not.toContainText('已为您打开邮件程序');
    await expect(send(page)).toBeEnabled();
  });

  test('labels focus their fields; 取消 and × close, keeping what was typed', async ({ page }) => {
    await openForm(page);
    await form(page).getByText('微信（可选）').click();
    await expect(form(page).getByLabel('微信（可选）')).toBeFocused();
    await page.keyboard.type('wx');
    await form(page).getByRole('button', { name: '取消' }).click();
    await expect(form(page)).toHaveCount(0);
    await page.getByRole('button', { name: '快捷菜单' }).click();
    await page.getByRole('menuitem', { name: '联系我们' }).click();
    await expect(form(page).getByLabel('微信（可选）')).toHaveValue('wx');
    await page.keyboard.press('Escape');
    await expect(form(page)).toBeVisible();
    await form(page).getByRole('button', { name: '×' }).click();
    await expect(form(page)).toHaveCount(0);
  });
});
