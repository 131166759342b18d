// @vitest-environment jsdom
// jsdom serves the page from localhost, where the logger writes.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ErrorHandler, ErrorLevel, ErrorLogger, ErrorType, type ErrorContext } from './errors';

const context: ErrorContext = { type: ErrorType.STORAGE, level: ErrorLevel.ERROR, operation: '保存每日数据', data: { date: '2025-01-31' } };

afterEach(() => vi.restoreAllMocks());

describe('safeSync / safeAsync', () => {
  it.each([
    ['a thrown text', () => { throw 'x'; }, 'x'],
    ['a thrown Error', () => { throw new Error('disk full'); }, 'disk full'],
    ['a thrown number', () => { throw 42; }, '42'],
    ['a thrown object with no text form', () => { throw Object.create(null); }, '[object Object]'],
  ])('safeSync over %s answers the failure with the fallback', (_, op, error) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(ErrorHandler.safeSync(op, context, 'fallback')).toEqual({ success: false, error, data: 'fallback' });
  });

  it('leaves data out of a failure without a fallback', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const result = ErrorHandler.safeSync(() => { throw 'x'; }, context);
    expect(result).toEqual({ success: false, error: 'x' });
    expect('data' in result).toBe(false);
  });

  it('answers the value on success', async () => {
    expect(ErrorHandler.safeSync(() => 3, context, 0)).toEqual({ success: true, data: 3 });
    await expect(ErrorHandler.safeAsync(async () => 'ok', context)).resolves.toEqual({ success: true, data: 'ok' });
  });

  it('safeAsync catches a rejection and a synchronous throw alike', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(ErrorHandler.safeAsync(() => Promise.reject('gone'), context, [])).resolves.toEqual({ success: false, error: 'gone', data: [] });
    await expect(ErrorHandler.safeAsync(() => { throw new Error('sync'); }, context)).resolves.toEqual({ success: false, error: 'sync' });
  });
});

describe('ErrorLogger', () => {
  it('is one instance, switched on for localhost', () => {
    expect(ErrorLogger.getInstance()).toBe(ErrorLogger.getInstance());
    expect(ErrorLogger.getInstance().isDevelopment).toBe(true);
  });

  it.each([
    ['info', 'info'],
    ['warn', 'warn'],
    ['error', 'error'],
    ['fatal', 'error'],
  ] as const)('level %s writes to console.%s with the tag', (level, channel) => {
    const spies = {
      info: vi.spyOn(console, 'info').mockImplementation(() => {}),
      warn: vi.spyOn(console, 'warn').mockImplementation(() => {}),
      error: vi.spyOn(console, 'error').mockImplementation(() => {}),
    };
    const failure = new Error('bad');
    ErrorLogger.getInstance().log(failure, { ...context, level });
    expect(spies[channel]).toHaveBeenCalledTimes(1);
    const [tag, entry] = spies[channel].mock.calls[0];
    expect(tag).toBe('[storage] 保存每日数据:');
    expect(entry).toMatchObject({ message: 'bad', stack: failure.stack, context: { level } });
    for (const other of Object.keys(spies) as (keyof typeof spies)[]) {
      if (other !== channel) expect(spies[other]).not.toHaveBeenCalled();
    }
  });

  it('writes nothing for an unknown level', () => {
    const spies = [vi.spyOn(console, 'info'), vi.spyOn(console, 'warn'), vi.spyOn(console, 'error')];
    ErrorLogger.getInstance().log('x', { ...context, level: 'debug' as ErrorLevel });
    for (const s of spies) expect(s).not.toHaveBeenCalled();
  });
});

describe('handleValidationErrors and createContext', () => {
  it('joins the messages in list order and logs a validation warning', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const errors = [{ field: 'a', message: '第一' }, { field: 'b', message: '第二' }];
    expect(ErrorHandler.handleValidationErrors(errors, context)).toEqual({ success: false, error: '第一; 第二', validationErrors: errors });
    expect(warn.mock.calls[0][0]).toBe('[validation] 保存每日数据:');
    expect(ErrorHandler.handleValidationErrors([], context)).toEqual({ success: true });
  });

  it('stamps the context with the current time and defaults the level to error', () => {
    vi.useFakeTimers({ now: 1_700_000_000_000 });
    expect(ErrorHandler.createContext(ErrorType.EXPORT, 'Excel文件导出')).toEqual({
      type: 'export', level: 'error', operation: 'Excel文件导出', data: undefined, timestamp: 1_700_000_000_000,
    });
    vi.useRealTimers();
  });
});
