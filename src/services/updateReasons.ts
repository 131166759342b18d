// Turns an updater failure into the one reason the update panel shows. First matching row wins;
// a text that matches no row is never shown as it is (the shell's texts are English), the
// unknown-error reason stands for it and the text itself goes to the console.
import { servicesText } from '../strings/services';

const R = servicesText.update.reasons;

type Row = readonly [readonly string[], string];

// A feed that offers a newer version without a package for this system (the shell's text).
const NO_PACKAGE: Row = [['but no package for'], R.noPackage];
// A build without an update key or feed (the shell cannot obtain its updater).
const NOT_CONFIGURED: Row = [['update public key', 'give no endpoint'], R.notConfigured];

export const CHECK_REASONS: readonly Row[] = [
  NOT_CONFIGURED,
  NO_PACKAGE,
  [['network', 'fetch', 'connection'], R.network],
  [['timeout'], R.checkTimeout],
  [['404', 'not found'], R.notFound],
  [['403', 'forbidden'], R.forbidden],
  [['500', 'server'], R.server],
  [['parse', 'json'], R.format],
];

export const INSTALL_REASONS: readonly Row[] = [
  NOT_CONFIGURED,
  NO_PACKAGE,
  [[servicesText.update.noUpdate], servicesText.update.noUpdate],
  [['already in progress'], R.busy],
  [[servicesText.update.restartFailed], R.restart],
  [['network', 'fetch', 'connection'], R.network],
  [['permission', 'access'], R.permission],
  [['signature', 'verify'], R.signature],
  [['download'], R.download],
  [['install'], R.install],
  [['timeout'], R.downloadTimeout],
];

/** The failure's text: an error object's message, or the failure itself when it is a text. */
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === 'string') return failure;
  return '';
}

export function reasonFor(failure: unknown, table: readonly Row[]): string {
  const text = failureText(failure);
  if (text === '') return servicesText.update.unknownError;
  const lower = text.toLowerCase();
  for (const [words, reason] of table) {
    if (words.some((w) => lower.includes(w))) return reason;
  }
  return servicesText.update.unknownError;
}

const MiB = 1_048_576;

/** Estimated percentage from the bytes received so far (the announced length is not trusted). */
export function estimateProgress(received: number): number {
  if (received < MiB) return (10 * received) / MiB;
  if (received < 5 * MiB) return 10 + (30 * (received - MiB)) / (4 * MiB);
  if (received < 20 * MiB) return 40 + (40 * (received - 5 * MiB)) / (15 * MiB);
  return 80 + Math.min(15, (15 * (received - 20 * MiB)) / (10 * MiB));
}

/** Nearest whole number, halves upward. */
export function roundProgress(p: number): number {
  return Math.floor(p + 0.5);
}
