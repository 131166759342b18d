// Rule-based clean-up of bet text, and a call of a remote generative model (no caller in the page;
// reachable through a debug entry). The model call is off unless host and key are set at build time.
import { servicesText } from '../strings/services';
import { ErrorHandler, ErrorLevel, ErrorType } from './errors';
import { readSettings } from './settings';

const T = servicesText.ai;

export interface AIConfig {
  apiUrl: string;
  apiKey: string;
  modelId: string;
}

export type AIParseResult =
  | { success: true; data: { parsedText: string; suggestions: string[]; confidence: number } }
  | { success: false; error: string };

function defaultConfig(): AIConfig {
  const s = readSettings();
  return {
    apiUrl: s.aiApiHost === '' ? '' : `https://${s.aiApiHost}/v1beta/models`,
    apiKey: s.aiApiKey,
    modelId: 'gemini-1.5-flash',
  };
}

export function cleanBetText(text: string): string {
  return text
    .replace(/，/g, ',')
    .replace(/。/g, '.')
    .replace(/；/g, ';')
    .replace(/-/g, '.')
    .replace(/米/g, '')
    .replace(/\s+/g, '\n')
    .trim();
}

export class AIService {
  private config: AIConfig;

  constructor(
    config: AIConfig = defaultConfig(),
    private readonly post: typeof fetch = (input, init) => fetch(input, init),
  ) {
    this.config = { ...config };
  }

  async intelligentParse(text: string): Promise<AIParseResult> {
    const input = text ?? '';
    const result = await ErrorHandler.safeAsync<AIParseResult>(
      () => this.mockAIResponse(input),
      { type: ErrorType.AI_SERVICE, level: ErrorLevel.ERROR, operation: T.parseOperation, data: { inputLength: input.length, mockMode: 'true' } },
    );
    if (result.success && result.data) return result.data;
    return { success: false, error: result.error || T.parseFailed };
  }

  async callGeminiAPI(prompt: string): Promise<AIParseResult> {
    const { apiUrl, apiKey, modelId } = this.config;
    const result = await ErrorHandler.safeAsync<AIParseResult>(
      async () => {
        if (apiUrl === '' || apiKey === '') throw new Error(T.notConfigured);
        // The key travels in a header so it never shows in an address or a log of one.
        const response = await this.post(`${apiUrl}/${modelId}:generateContent`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', 'x-goog-api-key': apiKey },
          body: JSON.stringify({
            contents: [{ parts: [{ text: prompt }] }],
            generationConfig: { temperature: 0.1, topK: 1, topP: 1, maxOutputTokens: 2048 },
          }),
        });
        if (!response.ok) throw new Error(`${T.apiStatusFailed}${response.status} ${response.statusText}`);
        const answer = (await response.json()) as {
          candidates?: { content?: { parts?: { text?: string }[] } }[];
        };
        const part = answer?.candidates?.[0]?.content?.parts?.[0];
        if (!part) throw new Error(T.apiFormat);
        const t = typeof part.text === 'string' ? part.text : '';
        let u: { parsedText?: string; suggestions?: string[]; confidence?: number } | null;
        try {
          u = JSON.parse(t);
        } catch {
          return { success: true, data: { parsedText: t, suggestions: [], confidence: 0.7 } };
        }
        return {
          success: true,
          data: {
            parsedText: u?.parsedText || t,
            suggestions: u?.suggestions || [],
            confidence: u?.confidence || 0.8,
          },
        };
      },
      { type: ErrorType.API, level: ErrorLevel.ERROR, operation: T.apiOperation, data: { modelId, promptLength: prompt.length } },
    );
    if (result.success && result.data) return result.data;
    return { success: false, error: result.error || T.apiFailed };
  }

  mockAIResponse(text: string): AIParseResult {
    const input = text ?? '';
    const result = ErrorHandler.safeSync<AIParseResult>(
      () => ({
        success: true,
        data: { parsedText: cleanBetText(input), suggestions: [...T.suggestions], confidence: 0.85 },
      }),
      { type: ErrorType.AI_SERVICE, level: ErrorLevel.INFO, operation: T.mockOperation, data: { inputLength: input.length, mode: 'mock' } },
    );
    if (result.success && result.data) return result.data;
    return { success: false, error: result.error || T.mockFailed };
  }

  updateConfig(partial: Partial<AIConfig>): void {
    this.config = { ...this.config, ...partial };
  }

  getConfig(): AIConfig {
    return { ...this.config };
  }
}

export const aiService = new AIService();
