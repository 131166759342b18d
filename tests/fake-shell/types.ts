// The fake shell's steering handle, the same in jsdom and in a Playwright page.

export interface FakeShellCall {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
  headers?: Record<string, string>;
  /** base64 of a byte body (the file write) */
  bytes?: string;
  at: number;
}

export interface UpdateDownloadEventLike {
  event: 'Started' | 'Progress' | 'Finished';
  data?: { contentLength?: number | null; chunkLength?: number };
}

export interface FakeUpdateMetadata {
  version: string;
  currentVersion?: string;
  date?: string;
  body?: string;
  rawJson?: unknown;
  rid?: number;
}

/** An answer: a JSON value, or (jsdom only) a function of the call giving a value or a promise. */
export type FakeAnswer = unknown | ((call: FakeShellCall) => unknown);

/** A day as the fake day store holds it. */
export interface FakeStoredDay {
  createdAt: number;
  updatedAt: number;
  odds: number;
  bets: unknown[];
  adjustmentRecords: unknown[];
}

export interface FakeDaySeed {
  /** Days stored before the page starts, by date. */
  days?: Record<string, FakeStoredDay>;
  /** Copies kept before the page starts, by key. */
  copies?: Record<string, string>;
  /** What day_store_open reports as moved aside (default null). */
  movedAside?: string | null;
  /** What day_store_open reports as a log moved aside (default null). */
  logMovedAside?: string | null;
}

export interface FakeDaySnapshot {
  days: Record<string, FakeStoredDay>;
  copies: Record<string, string>;
}

/** The fake day store's own surface, as fake-day-store.js makes it. */
export interface FakeDayStore {
  handles(cmd: string): boolean;
  /** Answers one call: a value, or throws { fail: text }. */
  handle(cmd: string, args: unknown): unknown;
  snapshot(): FakeDaySnapshot;
}

export interface FakeShellConfig {
  /** What the fake day store holds at start. */
  dayStore?: FakeDaySeed;
  /** Answers by wire name, taking the place of the built-in ones. */
  answers?: Record<string, FakeAnswer>;
  /** Failure texts by wire name: the call rejects with that text. */
  failures?: Record<string, string>;
  /** Reply delays in ms by wire name (default: next microtask). */
  delays?: Record<string, number>;
  /** What the save dialog hands out; null means cancelled. Default "/home/user/export.xlsx". */
  savePath?: string | null;
  /** The confirmation dialog's answer (default true). */
  confirm?: boolean;
  /** What the update check offers (default null: nothing newer). */
  update?: FakeUpdateMetadata | null;
  /** Channel messages of download_and_install. */
  downloadEvents?: UpdateDownloadEventLike[];
  /** Delivery order of those messages by index, e.g. [0, 2, 1]. */
  downloadOrder?: number[];
  appVersion?: string;
  appName?: string;
  /** "dialog": the file write only to the path the save dialog just handed out (as the shell). */
  fsScope?: 'dialog' | 'any';
  /** Delay before the web channel is up, in ms. */
  connectDelay?: number;
  /** Keep the web channel down until releaseConnection(). */
  holdConnection?: boolean;
}

export interface FakeShellMarkers {
  /** Put the page-interface object on the window (default true). */
  api?: boolean;
  /** Put the invoke function on the window (default true). */
  invokeFunction?: boolean;
  /** Put the metadata object on the window (default true). */
  metadata?: boolean;
  /** Set the global flag (default true). */
  flag?: boolean;
}

export interface FakeShellOptions extends FakeShellConfig {
  markers?: FakeShellMarkers;
}

export interface FakeShellControl {
  calls: FakeShellCall[];
  /** path -> base64 of the bytes written */
  files: Record<string, string>;
  callsTo(cmd: string): FakeShellCall[];
  lastCall(cmd?: string): FakeShellCall | undefined;
  fileBytes(path: string): Uint8Array | undefined;
  bytesOf(call: FakeShellCall | undefined): Uint8Array | undefined;
  setAnswer(cmd: string, value: FakeAnswer): void;
  setFailure(cmd: string, text: string): void;
  /** Makes the web channel's post() throw for this command (null: stop). */
  setPostFailure(cmd: string, text: string | null): void;
  clearAnswer(cmd: string): void;
  setDelay(cmd: string, ms: number): void;
  setSavePath(path: string | null): void;
  setConfirm(value: boolean): void;
  setUpdate(meta: FakeUpdateMetadata | null): void;
  setDownloadEvents(events: UpdateDownloadEventLike[], order?: number[]): void;
  setAppVersion(version: string): void;
  /** Everything the fake day store holds. */
  daySnapshot(): FakeDaySnapshot;
  /** Push a raw message into the shim's deliver signal. */
  deliver(message: unknown): void;
  releaseConnection(): void;
  reset(): void;
}
