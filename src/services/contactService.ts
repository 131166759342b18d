// Delivers a feedback message: to the webhook when one is set, else to the form service; when that
// fails, opens a prepared e-mail. Each attempt has a time limit, so a peer that never answers
// cannot hold the form. Answers which channel took the message ("none" when nothing did); fails
// only when the caller cancels.
import { servicesText } from '../strings/services';
import { hasShellMarker } from './bridge';
import type { ContactChannel, ContactConfig, ContactFormData, PreparedMail } from './contactTypes';
import { invokeCommand } from './platform';
import { readSettings } from './settings';

const T = servicesText.contact;

/** How long one channel may take, answer included, before it counts as failed. */
export const WEBHOOK_TIME_LIMIT_MS = 15_000;
export const FORM_TIME_LIMIT_MS = 15_000;

export interface ContactSettings extends ContactConfig {
  chatDomains: string[];
  formUrl: string;
  /** Further secrets that no log line may show (the hook token alone, the model API key). */
  hidden?: string[];
}

export interface ContactEnvironment {
  fetch: typeof fetch;
  /** Hands the mail link to the system's mail program; answers whether it was handed over. */
  openMail: (url: string) => Promise<boolean>;
  now: () => Date;
  userAgent: () => string;
  pageUrl: () => string;
}

async function openMailLink(url: string): Promise<boolean> {
  // Inside the shell the opener answers whether it ran. A window opened late (the web engine
  // drops a mailto window once the click's activation has run out) would say nothing reliable.
  if (hasShellMarker()) {
    await invokeCommand('open_external_link', { url });
    return true;
  }
  return window.open(url, '_blank') !== null;
}

function browserEnvironment(): ContactEnvironment {
  return {
    fetch: (input, init) => fetch(input, init),
    openMail: openMailLink,
    now: () => new Date(),
    userAgent: () => (typeof navigator !== 'undefined' ? navigator.userAgent : ''),
    pageUrl: () => (typeof window !== 'undefined' ? window.location.href : ''),
  };
}

/** A promise that fails with the signal's reason once it is aborted. */
function whenAborted(signal: AbortSignal): Promise<never> {
  return new Promise((_, reject) => {
    if (signal.aborted) reject(signal.reason);
    else signal.addEventListener('abort', () => reject(signal.reason), { once: true });
  });
}

/**
 * Runs one attempt under its own abort signal, which fires after `limitMs` or when the caller's
 * signal does. The attempt is also cut off from outside, so a request that ignores its signal
 * still ends on time.
 */
async function withTimeLimit<R>(limitMs: number, outer: AbortSignal | undefined, run: (signal: AbortSignal) => Promise<R>): Promise<R> {
  const controller = new AbortController();
  const cancel = () => controller.abort(outer?.reason);
  if (outer?.aborted) cancel();
  outer?.addEventListener('abort', cancel, { once: true });
  const timer = setTimeout(() => controller.abort(new Error(T.timedOut(limitMs / 1000))), limitMs);
  try {
    return await Promise.race([run(controller.signal), whenAborted(controller.signal)]);
  } finally {
    clearTimeout(timer);
    outer?.removeEventListener('abort', cancel);
  }
}

function defaultSettings(): ContactSettings {
  const s = readSettings();
  return {
    webhookUrl: s.webhookUrl,
    webhookSecret: s.webhookSecret,
    hidden: [s.webhookToken, s.aiApiKey],
    fromEmail: s.fromEmail,
    toEmail: s.toEmail,
    chatDomains: s.chatDomains,
    formUrl: s.formUrl,
  };
}

const orNone = (v: string) => (v ? v : T.none);
const subjectOf = (v: string) => (v ? v : T.defaultSubject);

export function chatPlatformText(form: ContactFormData, now: Date): string {
  return [
    T.chat.title,
    '',
    T.chat.email + form.email,
    T.chat.wechat + orNone(form.wechat),
    T.chat.subject + subjectOf(form.subject),
    T.chat.message,
    form.message,
    '',
    T.chat.time + now.toLocaleString('zh-CN'),
    T.chat.origin,
  ].join('\n');
}

export class ContactService {
  constructor(
    private readonly settings: ContactSettings = defaultSettings(),
    private readonly env: ContactEnvironment = browserEnvironment(),
  ) {}

  /** `signal` cancels the send: the attempt stops, no e-mail is prepared, and the call fails with its reason. */
  async sendContactEmail(form: ContactFormData, signal?: AbortSignal): Promise<ContactChannel> {
    try {
      if (this.settings.webhookUrl !== '') {
        await this.sendViaWebhook(form, signal);
        return 'webhook';
      }
      await this.sendViaAPI(form, signal);
      return 'form';
    } catch (failure) {
      if (signal?.aborted) throw signal.reason;
      console.error(T.sendFailed, this.scrub(failure));
      // The opener is waited for (up to 15 s in the shell); cancelling stops the wait, not the opener.
      const opening = this.openMailClient(form);
      const opened = await (signal ? Promise.race([opening, whenAborted(signal)]) : opening);
      return opened ? 'mail' : 'none';
    }
  }

  /** The hook token as the chat platform's address carries it, when the address was set whole. */
  private pathToken(): string {
    const marker = '/hook/';
    const url = this.settings.webhookUrl;
    const at = url.lastIndexOf(marker);
    return at < 0 ? '' : url.slice(at + marker.length).split(/[?#/]/)[0];
  }

  /**
   * A failure text may quote the address (a malformed one, say) or an answer the token alone:
   * keep the address, the token, the secret and the API key out of logs.
   */
  private scrub(value: unknown): unknown {
    const hidden = [this.settings.webhookUrl, this.pathToken(), this.settings.webhookSecret, ...(this.settings.hidden ?? [])]
      .filter((v) => v !== '')
      .sort((a, b) => b.length - a.length);
    const clean = (text: string) => hidden.reduce((t, h) => t.split(h).join('[hidden]'), text);
    if (value instanceof Error) {
      if (clean(value.message) === value.message) return value;
      const copy = new Error(clean(value.message));
      copy.name = value.name;
      return copy;
    }
    // A JSON answer may echo the address or the secret as well: clean every text in it.
    const walk = (v: unknown): unknown => {
      if (typeof v === 'string') return clean(v);
      if (Array.isArray(v)) return v.map(walk);
      if (v && typeof v === 'object') {
        return Object.fromEntries(Object.entries(v as Record<string, unknown>).map(([k, x]) => [clean(k), walk(x)]));
      }
      return v;
    };
    return walk(value);
  }

  private isChatPlatform(url: string): boolean {
    return this.settings.chatDomains.some((d) => d !== '' && url.includes(d));
  }

  async sendViaWebhook(form: ContactFormData, signal?: AbortSignal): Promise<void> {
    console.log(T.formData, form);
    const url = this.settings.webhookUrl;
    const chat = this.isChatPlatform(url);
    const body = chat
      ? { msg_type: 'text', content: { text: chatPlatformText(form, this.env.now()) } }
      : {
          timestamp: this.env.now().toISOString(),
          source: T.source,
          data: {
            wechat: orNone(form.wechat),
            email: form.email,
            subject: subjectOf(form.subject),
            message: form.message,
            userAgent: this.env.userAgent(),
            url: this.env.pageUrl(),
          },
        };
    const headers: Record<string, string> = { 'Content-Type': 'application/json', 'User-Agent': T.userAgent };
    const secret = this.settings.webhookSecret;
    if (secret !== '' && !chat) {
      headers.Authorization = `Bearer ${secret}`;
      headers['X-Webhook-Secret'] = secret;
    }
    console.log(T.payload, JSON.stringify(body, null, 2));
    try {
      // The answer is read inside the limit too: a peer may send its status and then stall.
      await withTimeLimit(WEBHOOK_TIME_LIMIT_MS, signal, async (limited) => {
        const response = await this.env.fetch(url, { method: 'POST', headers, body: JSON.stringify(body), signal: limited });
        console.log(T.responseStatus, response.status, response.statusText);
        if (!response.ok) {
          const text = this.scrub(await response.text()) as string;
          console.error(T.responseError, text);
          throw new Error(`${T.webhookFailed}${response.status} ${response.statusText} - ${text}`);
        }
        // A success without a body (204, or an empty one under a JSON type) is a delivery too.
        const isJson = (response.headers.get('content-type') ?? '').includes('application/json');
        const text = await response.text();
        const answer: unknown = isJson && text.trim() !== '' ? JSON.parse(text) : text;
        // The chat platform reports a bad token or body inside a success status; that is no delivery,
        // so it must not be logged as one.
        if (chat && answer && typeof answer === 'object' && 'code' in answer) {
          const { code, msg } = answer as { code: unknown; msg?: unknown };
          if (code !== undefined && code !== null && code !== 0) {
            throw new Error(`${T.webhookCode}${String(code)}${msg !== undefined ? ` ${String(msg)}` : ''}`);
          }
        }
        console.log(T.webhookOk, this.scrub(answer));
      });
    } catch (failure) {
      const safe = this.scrub(failure);
      console.error(T.webhookFailedLog, safe);
      throw safe;
    }
  }

  async sendViaAPI(form: ContactFormData, signal?: AbortSignal): Promise<void> {
    if (this.settings.formUrl === '') throw new Error(T.notConfigured);
    await withTimeLimit(FORM_TIME_LIMIT_MS, signal, async (limited) => {
      const response = await this.env.fetch(this.settings.formUrl, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({
          wechat: orNone(form.wechat),
          email: form.email,
          subject: subjectOf(form.subject),
          message: form.message,
          _replyto: form.email,
        }),
        signal: limited,
      });
      if (!response.ok) throw new Error(`${T.apiFailed}${response.status}`);
    });
  }

  /** The prepared e-mail; without a support address the mail handler opens with no recipient. */
  mailLink(form: ContactFormData): string {
    const { to, subject, body } = this.preparedMail(form);
    return `mailto:${to}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
  }

  preparedMail(form: ContactFormData): PreparedMail {
    return { to: this.settings.toEmail, ...preparedMailText(form) };
  }

  /** Answers whether the mail program was handed the prepared e-mail. */
  async openMailClient(form: ContactFormData): Promise<boolean> {
    try {
      return await this.env.openMail(this.mailLink(form));
    } catch (failure) {
      console.error(T.mailOpenFailed, this.scrub(failure));
      return false;
    }
  }
}

/** Subject and body of the prepared e-mail (the form shows them for copying when it cannot open). */
export function preparedMailText(form: ContactFormData): Omit<PreparedMail, 'to'> {
  return {
    subject: subjectOf(form.subject),
    body: `${T.mail.wechat}${orNone(form.wechat)}\n${T.mail.email}${form.email}\n\n${T.mail.message}\n${form.message}`,
  };
}

export const contactService = new ContactService();

export function sendContactEmail(form: ContactFormData, signal?: AbortSignal): Promise<ContactChannel> {
  return contactService.sendContactEmail(form, signal);
}
