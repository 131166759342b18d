// Turns one analysis into the five-sheet workbook and names its file.
import * as XLSX from 'xlsx';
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

function append(workbook: XLSX.WorkBook, sheet: Sheet): void {
  XLSX.utils.book_append_sheet(workbook, XLSX.utils.json_to_sheet(sheet.rows, { header: sheet.header }), sheet.name);
}

export class ExcelExporter {
  static createWorkbook(result: AnalysisResult): XLSX.WorkBook {
    const workbook = XLSX.utils.book_new();
    ExcelExporter.addProfitLossSheet(workbook, result);
    ExcelExporter.addSummarySheet(workbook, result);
    ExcelExporter.addCompleteDataSheet(workbook, result);
    ExcelExporter.addStatisticsSheet(workbook, result);
    ExcelExporter.addDistributionSheet(workbook, result);
    return workbook;
  }

  static addProfitLossSheet(workbook: XLSX.WorkBook, result: AnalysisResult): void {
    append(workbook, profitLossSheet(result));
  }

  static addSummarySheet(workbook: XLSX.WorkBook, result: AnalysisResult): void {
    append(workbook, summarySheet(result));
  }

  static addCompleteDataSheet(workbook: XLSX.WorkBook, result: AnalysisResult): void {
    append(workbook, completeDataSheet(result));
  }

  static addStatisticsSheet(workbook: XLSX.WorkBook, result: AnalysisResult): void {
    append(workbook, statisticsSheet(result));
  }

  static addDistributionSheet(workbook: XLSX.WorkBook, result: AnalysisResult): void {
    append(workbook, distributionSheet(result));
  }

  /** base + "_" + the UTC time as YYYYMMDDTHHMMSS + ".xlsx". */
  static generateFilename(base: string = bookText.export.defaultBaseName, now: number = Date.now()): string {
    const stamp = new Date(now).toISOString().slice(0, 19).replace(/[-:]/g, '');
    return `${base}_${stamp}.xlsx`;
  }

  static toBytes(workbook: XLSX.WorkBook): Uint8Array {
    return new Uint8Array(XLSX.write(workbook, { type: 'array', bookType: 'xlsx' }) as ArrayBuffer);
  }
}
