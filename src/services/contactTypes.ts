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

/** The channel that took a feedback message; "mail" means only the prepared e-mail was opened. */
export type ContactChannel = 'webhook' | 'form' | 'mail';
