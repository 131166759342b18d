// Delivers a feedback message: to the webhook when one is set, else to the form service; when that
// fails, opens a prepared e-mail. Never fails; answers which channel took the message.
import { servicesText } from '../strings/services';
import type { ContactChannel, ContactConfig, ContactFormData } from './contactTypes';
import { readSettings } from './settings';

const T = servicesText.contact;

export interface ContactSettings extends ContactConfig {
  chatDomains: string[];
  formUrl: string;
}

export interface ContactEnvironment {
  fetch: typeof fetch;
  open: (url: string, target: string) => unknown;
  now: () => Date;
  userAgent: () => string;
  pageUrl: () => string;
}

function browserEnvironment(): ContactEnvironment {
  return {
    fetch: (input, init) => fetch(input, init),
    open: (url, target) => window.open(url, target),
    now: () => new Date(),
    userAgent: () => (typeof navigator !== 'undefined' ? navigator.userAgent : ''),
    pageUrl: () => (typeof window !== 'undefined' ? window.location.href : ''),
  };
}

function defaultSettings(): ContactSettings {
  const s = readSettings();
  return {
    webhookUrl: s.webhookUrl,
    webhookSecret: s.webhookSecret,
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

  async sendContactEmail(form: ContactFormData): Promise<ContactChannel> {
    try {
      if (this.settings.webhookUrl !== '') {
        await this.sendViaWebhook(form);
        return 'webhook';
      }
      await this.sendViaAPI(form);
      return 'form';
    } catch (failure) {
      console.error(T.sendFailed, failure);
      this.openMailClient(form);
      return 'mail';
    }
  }

  /** A failure text may quote the address (a malformed one, say): keep it and the secret out of logs. */
  private scrub(value: unknown): unknown {
    const hidden = [this.settings.webhookUrl, this.settings.webhookSecret].filter((v) => v !== '');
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

  async sendViaWebhook(form: ContactFormData): Promise<void> {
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
      const response = await this.env.fetch(url, { method: 'POST', headers, body: JSON.stringify(body) });
      console.log(T.responseStatus, response.status, response.statusText);
      if (!response.ok) {
        const text = this.scrub(await response.text()) as string;
        console.error(T.responseError, text);
        throw new Error(`${T.webhookFailed}${response.status} ${response.statusText} - ${text}`);
      }
      const isJson = (response.headers.get('content-type') ?? '').includes('application/json');
      const answer: unknown = isJson ? await response.json() : await response.text();
      // The chat platform reports a bad token or body inside a success status; that is no delivery,
      // so it must not be logged as one.
      if (chat && answer && typeof answer === 'object' && 'code' in answer) {
        const { code, msg } = answer as { code: unknown; msg?: unknown };
        if (code !== undefined && code !== null && code !== 0) {
          throw new Error(`${T.webhookCode}${String(code)}${msg !== undefined ? ` ${String(msg)}` : ''}`);
        }
      }
      console.log(T.webhookOk, this.scrub(answer));
    } catch (failure) {
      const safe = this.scrub(failure);
      console.error(T.webhookFailedLog, safe);
      throw safe;
    }
  }

  async sendViaAPI(form: ContactFormData): Promise<void> {
    if (this.settings.formUrl === '') throw new Error(T.notConfigured);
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
    });
    if (!response.ok) throw new Error(`${T.apiFailed}${response.status}`);
  }

  /** The prepared e-mail; without a support address the mail handler opens with no recipient. */
  mailLink(form: ContactFormData): string {
    const subject = subjectOf(form.subject);
    const body = `${T.mail.wechat}${orNone(form.wechat)}\n${T.mail.email}${form.email}\n\n${T.mail.message}\n${form.message}`;
    return `mailto:${this.settings.toEmail}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
  }

  openMailClient(form: ContactFormData): void {
    try {
      this.env.open(this.mailLink(form), '_blank');
    } catch (failure) {
      console.error(T.sendFailed, failure);
    }
  }
}

export const contactService = new ContactService();

export function sendContactEmail(form: ContactFormData): Promise<ContactChannel> {
  return contactService.sendContactEmail(form);
}
