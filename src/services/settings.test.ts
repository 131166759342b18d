import { describe, expect, it } from 'vitest';
import { readSettings } from './settings';

describe('readSettings', () => {
  it('leaves every channel off by default', () => {
    expect(readSettings({})).toEqual({
      webhookUrl: '', webhookToken: '', webhookSecret: '', chatDomains: [], formUrl: '', fromEmail: '', toEmail: '', aiApiHost: '', aiApiKey: '',
    });
  });

  it('the repository build carries no value', () => {
    expect(readSettings()).toMatchObject({ webhookUrl: '', webhookSecret: '', aiApiKey: '' });
  });

  it.each([
    [{ VITE_FEEDBACK_WEBHOOK_URL: 'https://h/open-apis/bot/v2/hook/', VITE_FEEDBACK_WEBHOOK_TOKEN: 'tok' }, 'https://h/open-apis/bot/v2/hook/tok'],
    [{ VITE_FEEDBACK_WEBHOOK_URL: 'https://h/full' }, 'https://h/full'],
    [{ VITE_FEEDBACK_WEBHOOK_TOKEN: 'tok' }, ''],
  ])('webhook address from %j is %j', (env, url) => {
    expect(readSettings(env).webhookUrl).toBe(url);
  });

  it('keeps only the chat domains that are set', () => {
    expect(readSettings({ VITE_FEEDBACK_CHAT_DOMAIN_INTL: ' larksuite.example ' }).chatDomains).toEqual(['larksuite.example']);
  });
});
