// The page's one way to the shell: the shim's invoke and listen entries, and the marker test.
// Outside the shell nothing here waits: a call fails at once with NOT_AVAILABLE.
import { markers } from './contract';

export const NOT_AVAILABLE = 'API not available';

export interface BridgeOptions {
  /** Extra headers of the call (the file write carries its path and options here). */
  headers?: Record<string, string>;
}

/** A raw channel delivery as the shim hands it on. */
export type ChannelDelivery<T> = { index: number; message: T } | { index: number; end: true };

export interface ShimInternals {
  invoke(cmd: string, args?: unknown, options?: BridgeOptions): Promise<unknown>;
  transformCallback(handler: (payload: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
}

type Global = Record<string, unknown>;

function globalWindow(): Global | undefined {
  return typeof window === 'undefined' ? undefined : (window as unknown as Global);
}

export function shimInternals(): ShimInternals | undefined {
  const w = globalWindow();
  const internals = w?.[markers.internalsObject] as ShimInternals | undefined;
  return internals && typeof internals.invoke === 'function' ? internals : undefined;
}

/**
 * The synchronous marker test: the page-interface object stands on the window, or the internal
 * bridge object is defined, or the invoke function is a function. The shim sets all of them
 * before the page's scripts run, so the answer is right from the first line of the page.
 */
export function hasShellMarker(): boolean {
  const w = globalWindow();
  if (!w) return false;
  return (
    markers.apiObject in w ||
    w[markers.internalsObject] !== undefined ||
    typeof w[markers.invokeFunction] === 'function'
  );
}

function failureText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value instanceof Error) return value.message;
  if (value === undefined || value === null) return '';
  return String(value);
}

/**
 * Calls a command or shell service by its wire name. Resolves with the reply; rejects with the
 * failure text itself (a plain string, never an Error).
 */
export function bridgeInvoke<T = unknown>(
  wireName: string,
  args: Record<string, unknown> | Uint8Array = {},
  options?: BridgeOptions,
): Promise<T> {
  const internals = shimInternals();
  if (!internals) return Promise.reject(NOT_AVAILABLE);
  try {
    return internals.invoke(wireName, args, options).then(
      (value) => value as T,
      (failure: unknown) => Promise.reject(failureText(failure)),
    );
  } catch (failure) {
    return Promise.reject(failureText(failure));
  }
}

interface ShimApi {
  listen(event: string, handler: (message: { event: string; payload: unknown }) => void): Promise<() => void>;
}

/**
 * Hears an event the shell sends (one named in the contract's events); answers how to stop
 * hearing it. Outside the shell there is nothing to hear.
 */
export function bridgeListen(event: string, handler: (payload: unknown) => void): () => void {
  const api = globalWindow()?.[markers.apiObject] as ShimApi | undefined;
  if (!api || typeof api.listen !== 'function') return () => {};
  let stopped = false;
  let unlisten: (() => void) | undefined;
  // The shim takes the handler at once; only the way to stop comes later.
  void api.listen(event, (message) => handler(message.payload)).then((stop) => {
    if (stopped) stop();
    else unlisten = stop;
  });
  return () => {
    stopped = true;
    unlisten?.();
  };
}
