// The error context of the daily store's guarded steps.
import { ErrorType } from '../services';
import type { ErrorContext } from '../services';

export function storageContext(operation: string, level: ErrorContext['level'], data: ErrorContext['data']): ErrorContext {
  return { type: ErrorType.STORAGE, level, operation, data };
}
