// The update panel's download picture: progress text, bar colour and transfer sizes.
import { resultsText } from '../strings';

export interface UpdateProgress {
  percent: number;
  transferred: number;
  total: number;
  bytesPerSecond: number;
}

export function clampPercent(p: number): number {
  if (!(p > 0)) return 0;
  return p > 100 ? 100 : p;
}

export function progressText(percent: number): string {
  const t = resultsText.update;
  if (percent <= 0) return t.progressZero;
  if (percent >= 100) return t.progressDone;
  return t.progressRunning + Math.round(percent) + '%';
}

export function progressBarColour(percent: number): string {
  if (percent < 30) return 'rgb(59, 130, 246)';
  if (percent < 70) return 'rgb(34, 197, 94)';
  return 'rgb(16, 185, 129)';
}

const UNITS = ['B', 'KB', 'MB', 'GB'];

/** 1536 → "1.5 KB", 1048576 → "1 MB", 1048575 → "1024 KB". */
export function formatSize(bytes: number): string {
  if (bytes === 0) return '0 B';
  let k = 0;
  while (k < UNITS.length - 1 && Math.pow(1024, k + 1) <= bytes) k += 1;
  const text = (bytes / Math.pow(1024, k)).toFixed(1).replace(/\.0$/, '');
  return text + ' ' + UNITS[k];
}

export function formatSpeed(bytesPerSecond: number): string {
  return formatSize(bytesPerSecond) + '/s';
}

/** The sizes line between 0 and 100 %, while the sizes are still unknown a waiting text. */
export function transferLine(p: UpdateProgress): string {
  if (p.transferred === 0 || p.total === 0) return resultsText.update.fetchingInfo;
  return formatSize(p.transferred) + ' / ' + formatSize(p.total);
}
