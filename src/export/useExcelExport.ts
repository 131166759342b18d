import { useCallback, useEffect, useRef, useState } from 'react';
import type { AnalysisResult } from '../analysis/types';
import { platformService } from '../services';
import { ExcelExporter } from './excelExporter';
import { ExportThrottle, exportInBrowser, exportToDesktop, readShellFlag } from './exportPaths';

export type ExportToExcel = (result: AnalysisResult, baseName?: string) => Promise<void>;

export interface ExcelExportHook {
  exportToExcel: ExportToExcel;
  isExporting: boolean;
}

export function useWebExcelExport(): ExcelExportHook {
  const exportToExcel = useCallback<ExportToExcel>(async (result, baseName) => {
    await ExcelExporter.load();
    exportInBrowser(result, baseName);
  }, []);
  return { exportToExcel, isExporting: false };
}

export function useDesktopExcelExport(): ExcelExportHook {
  const [isExporting, setExporting] = useState(false);
  const exportToExcel = useCallback<ExportToExcel>(async (result, baseName) => {
    setExporting(true);
    try {
      await ExcelExporter.load();
      await exportToDesktop(result, baseName);
    } finally {
      setExporting(false);
    }
  }, []);
  return { exportToExcel, isExporting };
}

/** Desktop when the shell's flag is set; when the flag cannot be read, the platform service. */
export async function decideDesktopExport(): Promise<boolean> {
  try {
    return readShellFlag();
  } catch {
    return platformService.isAvailable();
  }
}

export interface ChosenExcelExport extends ExcelExportHook {
  isDesktopEnvironment: boolean;
}

/** Picks the path once after mount and lets through one request per second. */
export function useExcelExport(): ChosenExcelExport {
  const web = useWebExcelExport();
  const desktop = useDesktopExcelExport();
  const [isDesktopEnvironment, setDesktopEnvironment] = useState(false);
  const [throttle] = useState(() => new ExportThrottle());
  const paths = useRef({ web, desktop, isDesktopEnvironment });
  paths.current = { web, desktop, isDesktopEnvironment };

  useEffect(() => {
    let mounted = true;
    void decideDesktopExport().then((desktopChosen) => {
      if (mounted) setDesktopEnvironment(desktopChosen);
    });
    return () => {
      mounted = false;
    };
  }, []);

  const exportToExcel = useCallback<ExportToExcel>(
    async (result, baseName) => {
      if (!throttle.tryAccept()) return;
      const current = paths.current;
      const path = current.isDesktopEnvironment ? current.desktop : current.web;
      await path.exportToExcel(result, baseName);
    },
    [throttle],
  );

  return {
    exportToExcel,
    isExporting: isDesktopEnvironment ? desktop.isExporting : web.isExporting,
    isDesktopEnvironment,
  };
}
