// @vitest-environment jsdom
// @vitest-environment-options { "url": "http://127.0.0.1:4173/" }
// Any host other than exactly "localhost" (the shell serves its own): the logger stays silent.
import { describe, expect, it, vi } from 'vitest';
import { ErrorHandler, ErrorLevel, ErrorLogger, ErrorType } from './errors';

describe('logger away from localhost', () => {
  it('writes nothing, while the wrappers still answer the failure', () => {
    const error = vi.spyOn(console, 'error');
    expect(ErrorLogger.getInstance().isDevelopment).toBe(false);
    const result = ErrorHandler.safeSync(() => { throw 'x'; }, { type: ErrorType.EXPORT, level: ErrorLevel.FATAL, operation: 'Excel文件导出' }, 0);
    expect(result).toEqual({ success: false, error: 'x', data: 0 });
    expect(error).not.toHaveBeenCalled();
  });
});
