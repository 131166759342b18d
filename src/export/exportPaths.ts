// The two ways a workbook leaves the page: a browser download, or the shell's save dialog
// followed by its file write.
import type { AnalysisResult } from '../analysis/types';
import { bridgeContract as contract, bridgeInvoke, ErrorHandler, ErrorLevel, ErrorType, hasShellMarker } from '../services';
import type { ErrorContext, SaveDialogSettings } from '../services';
import { bookText } from '../strings/book';
import { ExcelExporter } from './excelExporter';

const E = bookText.export;

export function saveDialogSettings(filename: string): SaveDialogSettings {
  return {
    defaultPath: filename,
    filters: [
      { name: E.filterExcel, extensions: ['xlsx'] },
      { name: E.filterAll, extensions: ['*'] },
    ],
  };
}

function exportContext(base: string, result: AnalysisResult): ErrorContext {
  return {
    type: ErrorType.EXPORT,
    level: ErrorLevel.ERROR,
    operation: E.operation,
    data: { filename: base, totalBets: result.totalBets, dataCount: result.profitLossData.length },
  };
}

/** The shell's own flag on the global object; throws when the global cannot be read. */
export function readShellFlag(): boolean {
  return Boolean((globalThis as unknown as Record<string, unknown>)[contract.markers.globalFlag]);
}

/** The shell's flag decides; only when the flag cannot be read do its window markers. */
export function isInsideShell(): boolean {
  try {
    return readShellFlag();
  } catch {
    return hasShellMarker();
  }
}

const XLSX_MIME = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

/**
 * Hands bytes to the browser as a download. Done here rather than by the workbook library's own
 * file writer, which writes to the disk when it finds a file system (as under Node in tests).
 */
export function downloadBytes(bytes: Uint8Array, filename: string): void {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: XLSX_MIME }));
  const link = document.createElement('a');
  link.download = filename;
  link.href = url;
  link.style.display = 'none';
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    // The download has taken its copy once click() returns; a minute leaves room for slow hosts.
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  }
}

/** Builds the workbook and lets the browser save it as a download. */
export function exportInBrowser(result: AnalysisResult, base: string = E.defaultBaseName): void {
  const outcome = ErrorHandler.safeSync(() => {
    const bytes = ExcelExporter.toBytes(ExcelExporter.createWorkbook(result));
    downloadBytes(bytes, ExcelExporter.generateFilename(base));
  }, exportContext(base, result));
  if (!outcome.success) throw new Error(E.failed);
}

/** Builds the workbook, asks the shell for a path and writes the bytes there. */
export async function exportToDesktop(result: AnalysisResult, base: string = E.defaultBaseName): Promise<void> {
  const outcome = await ErrorHandler.safeAsync(async () => {
    if (!isInsideShell()) throw new Error(E.desktopUnavailable);
    const filename = ExcelExporter.generateFilename(base);
    const bytes = ExcelExporter.toBytes(ExcelExporter.createWorkbook(result));
    try {
      const path = await bridgeInvoke<string | null>(contract.services.dialogSave.wire, {
        options: saveDialogSettings(filename),
      });
      if (typeof path !== 'string' || path === '') throw new Error(E.cancelled);
      await bridgeInvoke(contract.services.fsWriteFile.wire, bytes, {
        headers: { path: encodeURIComponent(path), options: '{}' },
      });
    } catch (cause) {
      throw new Error(E.saveErrorPrefix + (cause instanceof Error ? cause.message : E.unknownError));
    }
  }, exportContext(base, result));
  if (!outcome.success) throw new Error(E.failed);
}

/**
 * Accepts one request per interval; the time is taken when a request is accepted. The clock is
 * monotonic: a wall clock set back would otherwise refuse every export until it caught up.
 */
export class ExportThrottle {
  private last: number | undefined;

  constructor(
    private readonly intervalMs = 1000,
    private readonly now: () => number = () => performance.now(),
  ) {}

  tryAccept(): boolean {
    const now = this.now();
    // The first request always passes: the monotonic clock starts near 0 when the page loads.
    if (this.last !== undefined && now - this.last < this.intervalMs) return false;
    this.last = now;
    return true;
  }
}
