// @vitest-environment jsdom
// The prepared e-mail as the page really opens it: through the shell's opener inside the shell,
// by a new window outside it. Only an opening that happened counts as "mail".
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShellHandle } from '../../tests/fake-shell';
import { ContactService, type ContactSettings } from './contactService';

const settings: ContactSettings = {
  webhookUrl: '', webhookSecret: '', fromEmail: '', toEmail: 'help@zembrola.test', chatDomains: [], formUrl: '',
};
const form = { wechat: '', email: 'user@example.org', subject: '', message: '导出时出错' };
let shell: FakeShellHandle | undefined;

beforeEach(() => {
  for (const m of ['log', 'warn', 'error'] as const) vi.spyOn(console, m).mockImplementation(() => {});
});
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
  vi.restoreAllMocks();
});

describe('inside the shell', () => {
  it('hands the link to the opener and answers "mail" when it ran; never opens a window', async () => {
    shell = installFakeShell(window);
    const open = vi.spyOn(window, 'open');
    const service = new ContactService(settings);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    const [call] = shell.callsTo('open_external_link');
    expect(call.args).toEqual({ url: service.mailLink(form) });
    expect(String(call.args.url)).toMatch(/^mailto:help@zembrola\.test\?subject=/);
    expect(open).not.toHaveBeenCalled();
  });

  it('answers "none" when the opener could not run', async () => {
    shell = installFakeShell(window, { failures: { open_external_link: '打开链接错误: No such file or directory (os error 2)' } });
    await expect(new ContactService(settings).sendContactEmail(form)).resolves.toBe('none');
    expect(console.error).toHaveBeenCalledWith('打开邮件程序失败:', '打开链接错误: No such file or directory (os error 2)');
  });
});

describe('outside the shell', () => {
  it.each([
    ['a window', {} as Window, 'mail'],
    ['null (the browser dropped it)', null, 'none'],
  ])('window.open answering %s gives %j', async (_, answer, outcome) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(answer);
    await expect(new ContactService(settings).sendContactEmail(form)).resolves.toBe(outcome);
    expect(open).toHaveBeenCalledWith(expect.stringMatching(/^mailto:/), '_blank');
  });
});
