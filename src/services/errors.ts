// Error vocabulary, the console logger and the safe-call wrappers. The logger writes only when the
// page is served from "localhost" (development); inside the shell it stays silent.
import type { ValidationError } from '../types';

export enum ErrorType {
  VALIDATION = 'validation',
  PARSING = 'parsing',
  STORAGE = 'storage',
  EXPORT = 'export',
  AI_SERVICE = 'ai_service',
  SIMULATION = 'simulation',
  NETWORK = 'network',
  API = 'api',
  UNKNOWN = 'unknown',
}

export enum ErrorLevel {
  INFO = 'info',
  WARN = 'warn',
  ERROR = 'error',
  FATAL = 'fatal',
}

export type ErrorContextData = Record<string, unknown>;

export interface ErrorContext {
  type: ErrorType | `${ErrorType}`;
  level: ErrorLevel | `${ErrorLevel}`;
  operation: string;
  data?: ErrorContextData;
  timestamp?: number;
}

export interface SafeResult<T> {
  success: boolean;
  data?: T;
  error?: string;
}

export interface ValidationOutcome {
  success: boolean;
  error?: string;
  validationErrors?: ValidationError[];
}

export interface LogEntry {
  message: unknown;
  stack?: string;
  context: ErrorContext;
  timestamp: number;
}

/** The failure's message when it is an error object, else the value as text. */
export function failureMessage(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  try {
    return String(failure);
  } catch {
    // an object without a usable toString (Object.create(null)) must not break a wrapper
    return Object.prototype.toString.call(failure);
  }
}

function hostName(): string {
  try {
    return typeof window !== 'undefined' && window.location ? window.location.hostname : '';
  } catch {
    return '';
  }
}

export class ErrorLogger {
  private static instance: ErrorLogger | undefined;
  readonly isDevelopment: boolean;

  private constructor() {
    this.isDevelopment = hostName() === 'localhost';
  }

  static getInstance(): ErrorLogger {
    if (!ErrorLogger.instance) ErrorLogger.instance = new ErrorLogger();
    return ErrorLogger.instance;
  }

  log(failure: unknown, context: ErrorContext): void {
    const entry: LogEntry = {
      message: failure instanceof Error ? failure.message : failure,
      stack: failure instanceof Error ? failure.stack : undefined,
      context,
      timestamp: Date.now(),
    };
    if (!this.isDevelopment) return;
    const line = `[${context.type}] ${context.operation}:`;
    switch (context.level) {
      case ErrorLevel.INFO:
        console.info(line, entry);
        break;
      case ErrorLevel.WARN:
        console.warn(line, entry);
        break;
      case ErrorLevel.ERROR:
      case ErrorLevel.FATAL:
        console.error(line, entry);
        break;
      default:
        break;
    }
  }
}

export class ErrorHandler {
  private static logger = ErrorLogger.getInstance();

  static async safeAsync<T>(operation: () => Promise<T> | T, context: ErrorContext, fallback?: T): Promise<SafeResult<T>> {
    try {
      return { success: true, data: await operation() };
    } catch (failure) {
      return ErrorHandler.failed(failure, context, fallback);
    }
  }

  static safeSync<T>(operation: () => T, context: ErrorContext, fallback?: T): SafeResult<T> {
    try {
      return { success: true, data: operation() };
    } catch (failure) {
      return ErrorHandler.failed(failure, context, fallback);
    }
  }

  static handleValidationErrors(errors: ValidationError[], context: ErrorContext): ValidationOutcome {
    if (errors.length === 0) return { success: true };
    const error = errors.map((e) => e.message).join('; ');
    const data = errors as unknown as ErrorContextData;
    ErrorHandler.logger.log(error, { ...context, type: ErrorType.VALIDATION, level: ErrorLevel.WARN, data });
    return { success: false, error, validationErrors: errors };
  }

  static createContext(
    type: ErrorType | `${ErrorType}`,
    operation: string,
    level: ErrorLevel | `${ErrorLevel}` = ErrorLevel.ERROR,
    data?: ErrorContextData,
  ): ErrorContext {
    return { type, level, operation, data, timestamp: Date.now() };
  }

  static getLogger(): ErrorLogger {
    return ErrorHandler.logger;
  }

  private static failed<T>(failure: unknown, context: ErrorContext, fallback?: T): SafeResult<T> {
    try {
      ErrorHandler.logger.log(failure, context);
    } catch {
      // a console that throws must not turn a guarded failure into an unguarded one
    }
    const result: SafeResult<T> = { success: false, error: failureMessage(failure) };
    if (fallback !== undefined) result.data = fallback;
    return result;
  }
}
