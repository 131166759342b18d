import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AIService, cleanBetText } from './aiService';

const KEY = 'test-key-not-real';
const config = { apiUrl: 'https://model.example/v1beta/models', apiKey: KEY, modelId: 'gemini-1.5-flash' };

function withAnswer(answer: unknown, status = 200) {
  const post = vi.fn(async () => new Response(JSON.stringify(answer), { status, statusText: status === 200 ? 'OK' : 'Bad' }));
  return { service: new AIService(config, post as unknown as typeof fetch), post };
}
const part = (text: string) => ({ candidates: [{ content: { parts: [{ text }] } }] });

beforeEach(() => {
  for (const m of ['info', 'warn', 'error'] as const) vi.spyOn(console, m).mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('clean-up', () => {
  it.each([
    ['01，02-03 米100', '01,02.03\n100'],
    ['鼠。牛；虎', '鼠.牛;虎'],
    ['  01\t02\u3000\u00a003\n\n04  ', '01\n02\n03\n04'],
    ['', ''],
  ])('%j → %j', (input, output) => {
    expect(cleanBetText(input)).toBe(output);
  });

  it('mockAIResponse answers the text with the two suggestions and 0.85', () => {
    expect(new AIService(config).mockAIResponse('')).toEqual({
      success: true,
      data: { parsedText: '', suggestions: ['建议检查投注格式是否正确', '建议确认数字准确性'], confidence: 0.85 },
    });
  });

  it('intelligentParse runs the local clean-up and never the model', async () => {
    const { service, post } = withAnswer(part('x'));
    await expect(service.intelligentParse('01-02')).resolves.toMatchObject({ success: true, data: { parsedText: '01.02' } });
    expect(post).not.toHaveBeenCalled();
  });
});

describe('callGeminiAPI', () => {
  it('puts the key in a header, never in the address', async () => {
    const { service, post } = withAnswer(part('{"parsedText":"01,02","suggestions":["a"],"confidence":0.9}'));
    await expect(service.callGeminiAPI('p')).resolves.toEqual({ success: true, data: { parsedText: '01,02', suggestions: ['a'], confidence: 0.9 } });
    const [url, init] = post.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('https://model.example/v1beta/models/gemini-1.5-flash:generateContent');
    expect(url).not.toContain(KEY);
    expect(init.headers).toEqual({ 'Content-Type': 'application/json', 'x-goog-api-key': KEY });
    expect(JSON.parse(String(init.body))).toEqual({
      contents: [{ parts: [{ text: 'p' }] }],
      generationConfig: { temperature: 0.1, topK: 1, topP: 1, maxOutputTokens: 2048 },
    });
  });

  it.each([
    ['a text that is not JSON', part('01 02'), { success: true, data: { parsedText: '01 02', suggestions: [], confidence: 0.7 } }],
    ['JSON without fields', part('{"confidence":0}'), { success: true, data: { parsedText: '{"confidence":0}', suggestions: [], confidence: 0.8 } }],
    ['no candidate part', { candidates: [] }, { success: false, error: 'API响应格式异常' }],
  ])('answers %s', async (_, answer, expected) => {
    await expect(withAnswer(answer).service.callGeminiAPI('p')).resolves.toEqual(expected);
  });

  it('a failed status answers the status text', async () => {
    await expect(withAnswer({}, 500).service.callGeminiAPI('p')).resolves.toEqual({ success: false, error: 'API请求失败: 500 Bad' });
  });

  it.each([['apiKey'], ['apiUrl']] as const)('makes no request while %s is empty', async (key) => {
    const { service, post } = withAnswer(part('x'));
    service.updateConfig({ [key]: '' });
    await expect(service.callGeminiAPI('p')).resolves.toMatchObject({ success: false });
    expect(post).not.toHaveBeenCalled();
  });

  it('getConfig hands out a copy', () => {
    const service = new AIService(config);
    service.getConfig().modelId = 'other';
    expect(service.getConfig().modelId).toBe('gemini-1.5-flash');
  });
});
