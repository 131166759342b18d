// The feedback message and the sender's settings.

export interface ContactFormData {
  wechat: string;
  email: string;
  subject: string;
  message: string;
}

export interface ContactConfig {
  webhookUrl: string;
  webhookSecret: string;
  fromEmail: string;
  toEmail: string;
}

/**
 * The channel that took a feedback message; "mail" means only the prepared e-mail was opened, and
 * "none" that not even the mail program could be opened, so the user has to send the text by hand.
 */
export type ContactChannel = 'webhook' | 'form' | 'mail' | 'none';

/** The prepared e-mail: what the mail link carries, also shown for copying when it cannot open. */
export interface PreparedMail {
  to: string;
  subject: string;
  body: string;
}
