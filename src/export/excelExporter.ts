// Turns one analysis into the five-sheet workbook and names its file.
import type { WorkBook } from 'xlsx';
import type { AnalysisResult } from '../analysis/types';
import { bookText } from '../strings/book';
import {
  completeDataSheet,
  distributionSheet,
  profitLossSheet,
  statisticsSheet,
  summarySheet,
} from './workbookRows';
import type { Sheet } from './workbookRows';

type WorkbookLibrary = typeof import('xlsx');

// The workbook library is a large part of the page and only an export needs it, so it is fetched
// at the first export rather than at start-up.
let library: WorkbookLibrary | undefined;
let pending: Promise<void> | undefined;
let loadFailure: unknown;

function loaded(): WorkbookLibrary {
  if (!library) throw loadFailure ?? new Error('the workbook library is not loaded');
  return library;
}

function append(workbook: WorkBook, sheet: Sheet): void {
  const XLSX = loaded();
  XLSX.utils.book_append_sheet(workbook, XLSX.utils.json_to_sheet(sheet.rows, { header: sheet.header }), sheet.name);
}

export class ExcelExporter {
  /**
   * Loads the workbook library once. Never rejects: a failed load is kept and thrown by the first
   * workbook call, so the export reports it as its own failure, and the next export tries again.
   */
  static load(): Promise<void> {
    if (library) return Promise.resolve();
    pending ??= import('xlsx').then(
      (module) => {
        library = module;
        loadFailure = undefined;
      },
      (cause: unknown) => {
        loadFailure = cause;
        pending = undefined;
      },
    );
    return pending;
  }

  static createWorkbook(result: AnalysisResult): WorkBook {
    const workbook = loaded().utils.book_new();
    ExcelExporter.addProfitLossSheet(workbook, result);
    ExcelExporter.addSummarySheet(workbook, result);
    ExcelExporter.addCompleteDataSheet(workbook, result);
    ExcelExporter.addStatisticsSheet(workbook, result);
    ExcelExporter.addDistributionSheet(workbook, result);
    return workbook;
  }

  static addProfitLossSheet(workbook: WorkBook, result: AnalysisResult): void {
    append(workbook, profitLossSheet(result));
  }

  static addSummarySheet(workbook: WorkBook, result: AnalysisResult): void {
    append(workbook, summarySheet(result));
  }

  static addCompleteDataSheet(workbook: WorkBook, result: AnalysisResult): void {
    append(workbook, completeDataSheet(result));
  }

  static addStatisticsSheet(workbook: WorkBook, result: AnalysisResult): void {
    append(workbook, statisticsSheet(result));
  }

  static addDistributionSheet(workbook: WorkBook, result: AnalysisResult): void {
    append(workbook, distributionSheet(result));
  }

  /** base + "_" + the UTC time as YYYYMMDDTHHMMSS + ".xlsx". */
  static generateFilename(base: string = bookText.export.defaultBaseName, now: number = Date.now()): string {
    const stamp = new Date(now).toISOString().slice(0, 19).replace(/[-:]/g, '');
    return `${base}_${stamp}.xlsx`;
  }

  static toBytes(workbook: WorkBook): Uint8Array {
    return new Uint8Array(loaded().write(workbook, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer);
  }
}
