// The analysis workbook and the two ways it is saved.
export { ExcelExporter } from './excelExporter';
export { AMOUNT_BUCKETS, percent, profitLossStatus } from './workbookRows';
export { ExportThrottle, downloadBytes, exportInBrowser, exportToDesktop, isInsideShell, readShellFlag, saveDialogSettings } from './exportPaths';
export { decideDesktopExport, useDesktopExcelExport, useExcelExport, useWebExcelExport } from './useExcelExport';
export type { CellValue, Sheet } from './workbookRows';
export type { ChosenExcelExport, ExcelExportHook, ExportToExcel } from './useExcelExport';
