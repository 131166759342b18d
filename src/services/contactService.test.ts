import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ContactService, type ContactEnvironment, type ContactSettings } from './contactService';
import type { ContactFormData } from './contactTypes';

const CHAT_URL = 'https://open.chat.example/open-apis/bot/v2/hook/0b9f4c1e-7d2a-4e8b-9c3f-5a6d7e8f9a0b';
const OTHER_URL = 'https://hooks.example.org/feedback/s3cr3t-path';
const SECRET = 'shared-secret-value';
const FORM_URL = 'https://forms.example.org/f/abcd1234';

const form: ContactFormData = { wechat: '', email: 'user@example.org', subject: '', message: '第一行\n第二行' };
const now = new Date(2025, 0, 31, 9, 30, 0);

type Reply = { status: number; statusText?: string; body?: string; type?: string } | Error;

function setUp(settings: Partial<ContactSettings>, replies: Reply[] = []) {
  const fetch = vi.fn(async () => {
    const r = replies.shift() ?? { status: 200, body: 'ok', type: 'text/plain' };
    if (r instanceof Error) throw r;
    const body = r.status === 204 ? null : r.body ?? ''; // a 204 answer has no body at all
    return new Response(body, { status: r.status, statusText: r.statusText ?? '', headers: { 'content-type': r.type ?? 'text/plain' } });
  });
  const open = vi.fn(async (_url: string) => true);
  const env: ContactEnvironment = {
    fetch: fetch as unknown as typeof globalThis.fetch,
    openMail: open,
    now: () => now,
    userAgent: () => 'TestAgent/1.0',
    pageUrl: () => 'zembrola://app/index.html',
  };
  const service = new ContactService(
    { webhookUrl: '', webhookSecret: '', fromEmail: '', toEmail: 'support@example.org', chatDomains: ['chat.example', 'chat-intl.example'], formUrl: FORM_URL, ...settings },
    env,
  );
  const sent = () => fetch.mock.calls.map((c) => {
    const [url, init] = c as unknown as [string, RequestInit];
    return { url, headers: init.headers as Record<string, string>, body: JSON.parse(String(init.body)) };
  });
  return { service, fetch, open, sent };
}

let logged: unknown[][];
const loggedText = () => JSON.stringify(logged.map((args) => args.map((a) => (a instanceof Error ? a.message : a))));
beforeEach(() => {
  logged = [];
  for (const m of ['log', 'info', 'warn', 'error'] as const) {
    vi.spyOn(console, m).mockImplementation((...args: unknown[]) => { logged.push(args); });
  }
});
afterEach(() => {
  // No webhook address and no secret ever reaches the console, whatever the path.
  const text = loggedText();
  for (const s of [CHAT_URL, OTHER_URL, SECRET, 'hooks.example.org', '0b9f4c1e']) expect(text).not.toContain(s);
  vi.restoreAllMocks();
});

describe('chat platform webhook', () => {
  it('sends the ten-line text message and answers "webhook"', async () => {
    const { service, sent, open } = setUp({ webhookUrl: CHAT_URL, webhookSecret: SECRET }, [{ status: 200, body: '{"code":0,"msg":"success"}', type: 'application/json' }]);
    await expect(service.sendContactEmail(form)).resolves.toBe('webhook');
    const [request] = sent();
    expect(request.url).toBe(CHAT_URL);
    expect(request.body).toEqual({
      msg_type: 'text',
      content: {
        text: [
          '📧 Zembrola用户反馈',
          '',
          '📮 邮箱: user@example.org',
          '📱 微信: 无',
          '📝 主题: 来自Zembrola的用户反馈',
          '💬 消息内容:',
          '第一行\n第二行',
          '',
          `⏰ 时间 ${now.toLocaleString('zh-CN')}`,
          '🌐 来源: Zembrola应用',
        ].join('\n'),
      },
    });
    // the secret is for other webhooks only
    expect(request.headers).toEqual({ 'Content-Type': 'application/json', 'User-Agent': 'Zembrola/2.0' });
    expect(open).not.toHaveBeenCalled();
  });

  it('recognises the international domain too and keeps given wechat and subject', async () => {
    const { service, sent } = setUp({ webhookUrl: 'https://open.chat-intl.example/open-apis/bot/v2/hook/x' }, [{ status: 200, body: '{}', type: 'application/json' }]);
    await service.sendContactEmail({ ...form, wechat: 'wx_1', subject: '建议' });
    const text = sent()[0].body.content.text as string;
    expect(text).toContain('📱 微信: wx_1\n📝 主题: 建议');
  });

  it.each([
    ['a bad token', '{"code":19021,"msg":"sign match fail"}'],
    ['a bad body', '{"code":9499,"msg":"Bad Request"}'],
  ])('treats %s reported inside a success status as a failure, so the e-mail follows', async (_, body) => {
    const { service, open } = setUp({ webhookUrl: CHAT_URL }, [{ status: 200, body, type: 'application/json; charset=utf-8' }]);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    expect(open).toHaveBeenCalledTimes(1);
    // logged as the failure it is, never as a delivery
    const tags = logged.map((args) => args[0]);
    expect(tags).toContain('Webhook 发送失败:');
    expect(tags).not.toContain('Webhook 发送成功，响应:');
  });
});

describe('other webhooks', () => {
  it('send the structured record with the secret headers', async () => {
    const { service, sent } = setUp({ webhookUrl: OTHER_URL, webhookSecret: SECRET });
    await expect(service.sendContactEmail(form)).resolves.toBe('webhook');
    const [request] = sent();
    expect(request.body).toEqual({
      timestamp: now.toISOString(),
      source: 'zembrola-contact-form',
      data: { wechat: '无', email: 'user@example.org', subject: '来自Zembrola的用户反馈', message: '第一行\n第二行', userAgent: 'TestAgent/1.0', url: 'zembrola://app/index.html' },
    });
    expect(request.headers).toEqual({
      'Content-Type': 'application/json',
      'User-Agent': 'Zembrola/2.0',
      Authorization: `Bearer ${SECRET}`,
      'X-Webhook-Secret': SECRET,
    });
  });

  it('a JSON answer with a code does not decide for a webhook that is not the chat platform', async () => {
    const { service } = setUp({ webhookUrl: OTHER_URL }, [{ status: 200, body: '{"code":5}', type: 'application/json' }]);
    await expect(service.sendContactEmail(form)).resolves.toBe('webhook');
  });

  it.each([
    [204, 'application/json', undefined],
    [200, 'application/json', ''],
    [202, 'application/json; charset=utf-8', ' \n'],
    [204, 'text/plain', undefined],
  ])('a %d answer under %s without a body counts as delivered', async (status, type, body) => {
    const { service, open } = setUp({ webhookUrl: OTHER_URL }, [{ status, type, body }]);
    await expect(service.sendContactEmail(form)).resolves.toBe('webhook');
    expect(open).not.toHaveBeenCalled();
  });

  it('a JSON answer that does not read as JSON is still a failure', async () => {
    const { service, open } = setUp({ webhookUrl: OTHER_URL }, [{ status: 200, type: 'application/json', body: '{"ok":' }]);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    expect(open).toHaveBeenCalledTimes(1);
  });

  it('with no chat domains set, no address counts as the chat platform', async () => {
    const { service, sent } = setUp({ webhookUrl: CHAT_URL, chatDomains: [] });
    await service.sendContactEmail(form);
    expect(sent()[0].body.source).toBe('zembrola-contact-form');
  });

  it('a status 400 fails with status, text and answer, and the e-mail opens', async () => {
    const reply = { status: 400, statusText: 'Bad Request', body: 'missing field' };
    const direct = setUp({ webhookUrl: OTHER_URL }, [reply]);
    await expect(direct.service.sendViaWebhook(form)).rejects.toThrow(new Error('Webhook 请求失败: 400 Bad Request - missing field'));
    const { service, open } = setUp({ webhookUrl: OTHER_URL }, [reply]);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    expect(open).toHaveBeenCalledTimes(1);
    expect(console.error).toHaveBeenCalledWith('响应错误内容:', 'missing field');
  });

  it('a failure that quotes the address or the secret is logged without them', async () => {
    const { service } = setUp({ webhookUrl: OTHER_URL, webhookSecret: SECRET }, [
      new TypeError(`Failed to parse URL from ${OTHER_URL}`),
    ]);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    const echoed = setUp({ webhookUrl: OTHER_URL, webhookSecret: SECRET }, [{ status: 401, statusText: 'Unauthorized', body: `bad secret ${SECRET}` }]);
    await expect(echoed.service.sendContactEmail(form)).resolves.toBe('mail');
    const delivered = setUp({ webhookUrl: OTHER_URL, webhookSecret: SECRET }, [
      { status: 200, body: JSON.stringify({ ok: true, echo: { hook: OTHER_URL, auth: `Bearer ${SECRET}` } }), type: 'application/json' },
    ]);
    await expect(delivered.service.sendContactEmail(form)).resolves.toBe('webhook');
    // the afterEach check finds neither in the console
  });

  it('a network failure ends in the e-mail', async () => {
    const { service, open } = setUp({ webhookUrl: OTHER_URL }, [new TypeError('Failed to fetch')]);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    expect(open).toHaveBeenCalledTimes(1);
  });
});

describe('form service', () => {
  it('takes the message when no webhook is set', async () => {
    const { service, sent } = setUp({});
    await expect(service.sendContactEmail(form)).resolves.toBe('form');
    expect(sent()).toEqual([{
      url: FORM_URL,
      headers: { 'Content-Type': 'application/json' },
      body: { wechat: '无', email: 'user@example.org', subject: '来自Zembrola的用户反馈', message: '第一行\n第二行', _replyto: 'user@example.org' },
    }]);
  });

  it.each([
    ['fails with a status', { formUrl: FORM_URL }, [{ status: 503 }], 1],
    ['is not set', { formUrl: '' }, [], 0],
  ])('ends in the e-mail when it %s', async (_, settings, replies, requests) => {
    const { service, open, fetch } = setUp(settings, replies as Reply[]);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    expect(fetch).toHaveBeenCalledTimes(requests);
    expect(open).toHaveBeenCalledTimes(1);
  });

  it('names the status of a failure', async () => {
    const { service } = setUp({}, [{ status: 503 }]);
    await expect(service.sendViaAPI(form)).rejects.toThrow(new Error('API 请求失败: 503'));
  });
});

describe('prepared e-mail', () => {
  it('hands the mailto link to the mail program', async () => {
    const { service, open } = setUp({});
    await expect(service.openMailClient({ ...form, wechat: 'wx', subject: '' })).resolves.toBe(true);
    const body = '微信: wx\n邮箱: user@example.org\n\n消息内容:\n第一行\n第二行';
    expect(open).toHaveBeenCalledWith(
      `mailto:support@example.org?subject=${encodeURIComponent('来自Zembrola的用户反馈')}&body=${encodeURIComponent(body)}`,
    );
  });

  it.each([
    ['answers that it could not', () => Promise.resolve(false)],
    ['fails', () => Promise.reject('打开链接错误: No such file or directory (os error 2)')],
  ])('answers "none", never "mail", when the opener %s', async (_, opener) => {
    const { service, open } = setUp({ formUrl: '' });
    open.mockImplementation(opener);
    await expect(service.sendContactEmail(form)).resolves.toBe('none');
  });
});

describe('time limits and cancelling', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  /** A peer that takes the request and never answers; `honours` whether fetch obeys its signal. */
  function silentPeer(honours: boolean) {
    const signals: AbortSignal[] = [];
    const fetch = vi.fn((_url: string, init: RequestInit) => {
      signals.push(init.signal as AbortSignal);
      return new Promise<Response>((_, reject) => {
        if (honours) init.signal?.addEventListener('abort', () => reject(init.signal?.reason));
      });
    });
    return { fetch, signals };
  }

  it.each([
    ['the webhook', { webhookUrl: OTHER_URL }, true],
    ['the webhook, ignoring its signal', { webhookUrl: OTHER_URL }, false],
    ['the form service', {}, true],
    ['the form service, ignoring its signal', {}, false],
  ])('%s that never answers fails after 15 s and the e-mail follows', async (_, settings, honours) => {
    const { service, fetch: original, open } = setUp(settings);
    const peer = silentPeer(honours);
    original.mockImplementation(peer.fetch as never);
    let outcome: string | undefined;
    void service.sendContactEmail(form).then((c) => (outcome = c));
    await vi.advanceTimersByTimeAsync(14_999);
    expect(outcome).toBeUndefined();
    expect(open).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(outcome).toBe('mail');
    expect(peer.signals[0].aborted).toBe(true);
    expect(loggedText()).toContain('15 秒内没有应答');
  });

  it('an answer whose body never ends counts as no answer', async () => {
    const { service, fetch } = setUp({ webhookUrl: OTHER_URL });
    const stalled = new Response(new ReadableStream({ start() {} }), { status: 200, headers: { 'content-type': 'text/plain' } });
    fetch.mockResolvedValueOnce(stalled);
    const sent = service.sendContactEmail(form);
    await vi.advanceTimersByTimeAsync(15_000);
    await expect(sent).resolves.toBe('mail');
  });

  it('cancelling stops the attempt and prepares no e-mail', async () => {
    const { service, fetch, open } = setUp({ webhookUrl: CHAT_URL });
    const peer = silentPeer(true);
    fetch.mockImplementation(peer.fetch as never);
    const cancel = new AbortController();
    const sent = service.sendContactEmail(form, cancel.signal);
    const failed = expect(sent).rejects.toMatchObject({ name: 'AbortError' });
    await vi.advanceTimersByTimeAsync(1000);
    cancel.abort();
    await failed;
    expect(peer.signals[0].aborted).toBe(true);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(open).not.toHaveBeenCalled();
  });
});

describe('the mail program', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('is waited for, and cancelling ends the wait', async () => {
    const { service, open } = setUp({ webhookUrl: OTHER_URL }, [new Error('Failed to fetch')]);
    open.mockImplementation(() => new Promise<boolean>((ok) => setTimeout(() => ok(true), 15_000)));
    const cancel = new AbortController();
    const sent = service.sendContactEmail(form, cancel.signal);
    const failed = expect(sent).rejects.toMatchObject({ name: 'AbortError' });
    await vi.advanceTimersByTimeAsync(4000);
    expect(open).toHaveBeenCalledTimes(1);
    cancel.abort();
    await failed;
  });

  it.each([
    [true, 'mail'],
    [false, 'none'],
  ])('that answers %j after 4 s gives %j', async (opened, channel) => {
    const { service, open } = setUp({ webhookUrl: OTHER_URL }, [new Error('Failed to fetch')]);
    open.mockImplementation(() => new Promise<boolean>((ok) => setTimeout(() => ok(opened), 4000)));
    const sent = service.sendContactEmail(form, new AbortController().signal);
    await vi.advanceTimersByTimeAsync(4000);
    await expect(sent).resolves.toBe(channel);
  });
});

describe('scrubbed logs', () => {
  it.each([
    ['the hook token alone, quoted in a chat answer', { webhookUrl: CHAT_URL },
      { status: 200, body: '{"code":19001,"msg":"param invalid: incoming webhook 0b9f4c1e-7d2a-4e8b-9c3f-5a6d7e8f9a0b not found"}', type: 'application/json' }],
    ['the token configured apart', { webhookUrl: 'https://hooks.example.org/in/', hidden: ['tok-0b9f4c1e'] },
      { status: 403, statusText: 'Forbidden', body: 'unknown hook tok-0b9f4c1e' }],
    ['the model API key', { webhookUrl: OTHER_URL, hidden: ['', 'AIza-0b9f4c1e-key'] },
      new TypeError('proxy refused, key=AIza-0b9f4c1e-key')],
  ])('hide %s', async (_, settings, reply) => {
    const { service } = setUp(settings, [reply as Reply]);
    await expect(service.sendContactEmail(form)).resolves.toBe('mail');
    // the afterEach check finds no "0b9f4c1e" in the console
    expect(loggedText()).toContain('[hidden]');
  });
});
