// Build-time settings of the feedback sender and the text clean-up service. None has a real value
// in the repository; an empty setting switches its channel off. Values here end up in the built
// page, so nothing in them is secret from whoever has the program.
export interface ServiceSettings {
  /** Webhook address; when a token is set it is appended (e.g. ".../open-apis/bot/v2/hook/" + token). */
  webhookUrl: string;
  /** The hook token alone (also inside webhookUrl); kept apart so logs can hide it wherever it shows. */
  webhookToken: string;
  webhookSecret: string;
  /** The chat platform's mainland and international domain names. */
  chatDomains: string[];
  /** Form-submission service address (path "/f/" + form id). */
  formUrl: string;
  fromEmail: string;
  toEmail: string;
  /** Host of the generative-language API. */
  aiApiHost: string;
  aiApiKey: string;
}

type Env = Record<string, string | boolean | undefined>;

function text(env: Env, name: string): string {
  const v = env[name];
  return typeof v === 'string' ? v.trim() : '';
}

export function readSettings(env: Env = import.meta.env as unknown as Env): ServiceSettings {
  const url = text(env, 'VITE_FEEDBACK_WEBHOOK_URL');
  const token = url === '' ? '' : text(env, 'VITE_FEEDBACK_WEBHOOK_TOKEN');
  return {
    webhookUrl: url === '' ? '' : url + token,
    webhookToken: token,
    webhookSecret: text(env, 'VITE_FEEDBACK_WEBHOOK_SECRET'),
    chatDomains: [text(env, 'VITE_FEEDBACK_CHAT_DOMAIN'), text(env, 'VITE_FEEDBACK_CHAT_DOMAIN_INTL')].filter(
      (d) => d !== '',
    ),
    formUrl: text(env, 'VITE_FEEDBACK_FORM_URL'),
    fromEmail: text(env, 'VITE_FEEDBACK_FROM_EMAIL'),
    toEmail: text(env, 'VITE_SUPPORT_EMAIL'),
    aiApiHost: text(env, 'VITE_AI_API_HOST'),
    aiApiKey: text(env, 'VITE_AI_API_KEY'),
  };
}
