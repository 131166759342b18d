// @vitest-environment jsdom
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell } from '../../tests/fake-shell';
import type { FakeShellHandle } from '../../tests/fake-shell';
import { adjustment, bet } from '../../tests/unit/book/records';
import { readBack } from '../../tests/unit/book/workbook';
import { analyzeProfitLoss } from '../analysis/profitLoss';
import { ExcelExporter } from './excelExporter';
import { ExportThrottle, exportInBrowser, exportToDesktop } from './exportPaths';
import { platformService } from '../services';
import { decideDesktopExport, useExcelExport } from './useExcelExport';

const NOW = Date.parse('2025-01-31T01:30:00.000Z');
const FILE = '庄家盈亏分析_20250131T013000.xlsx';
const result = analyzeProfitLoss([bet(5, 100), bet(12, 50)], 48, [adjustment(12, 10)]);

beforeAll(() => ExcelExporter.load());

let shell: FakeShellHandle | undefined;
let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  vi.spyOn(Date, 'now').mockReturnValue(NOW);
  // jsdom serves from localhost, where the logger writes: its lines are checked below.
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
  delete (window as unknown as Record<string, unknown>).isZembrola;
  vi.restoreAllMocks();
});

/** jsdom's Blob is read through its FileReader. */
function bytesOf(blob: Blob): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

const loggedExportFailure = () =>
  consoleError.mock.calls.filter((call: unknown[]) => call[0] === '[export] Excel文件导出:').map((call: unknown[]) => (call[1] as { message: unknown }).message);

describe('desktop path', () => {
  it('offers the file name with both filters and writes the workbook to the chosen path', async () => {
    shell = installFakeShell(window, { savePath: '/home/user/盈亏 报表.xlsx' });
    await exportToDesktop(result);
    expect(shell.lastCall('plugin:dialog|save')?.args).toEqual({
      options: {
        defaultPath: FILE,
        filters: [
          { name: 'Excel文件', extensions: ['xlsx'] },
          { name: '所有文件', extensions: ['*'] },
        ],
      },
    });
    const write = shell.lastCall('plugin:fs|write_file');
    expect(write?.headers?.path).toBe(encodeURIComponent('/home/user/盈亏 报表.xlsx'));
    const bytes = shell.fileBytes('/home/user/盈亏 报表.xlsx');
    expect(bytes).toBeDefined();
    const book = readBack(bytes!);
    expect(book.names).toHaveLength(5);
    expect(book.sheet('盈亏明细').rows).toEqual([
      [5, '100', '-4,640', '亏损'],
      [12, '50', '-2,720', '亏损'],
    ]);
  });

  it.each([
    ['the dialog is cancelled', (s: FakeShellHandle) => s.setSavePath(null), '保存文件时出错: 用户取消了文件保存', false],
    ['the dialog fails', (s: FakeShellHandle) => s.setFailure('plugin:dialog|save', 'dialog broke'), '保存文件时出错: 未知错误', false],
    ['the write fails', (s: FakeShellHandle) => s.setFailure('plugin:fs|write_file', 'disk full'), '保存文件时出错: 未知错误', true],
  ])('fails with the one export text when %s', async (_, arrange, logged, writeTried) => {
    shell = installFakeShell(window);
    arrange(shell);
    await expect(exportToDesktop(result)).rejects.toThrow('导出Excel文件失败，请重试');
    expect(loggedExportFailure()).toEqual([logged]);
    expect(shell.callsTo('plugin:fs|write_file').length > 0).toBe(writeTried);
    expect(Object.keys(shell.files)).toEqual([]);
  });

  it.each([
    ['outside the shell', () => undefined],
    ['when the shell\'s flag is missing, whatever else stands on the window', () => installFakeShell(window, { markers: { flag: false } })],
  ])('refuses %s without calling anything', async (_, arrange) => {
    shell = arrange();
    await expect(exportToDesktop(result)).rejects.toThrow('导出Excel文件失败，请重试');
    expect(loggedExportFailure()).toEqual(['桌面应用接口不可用，此功能仅适用于桌面应用程序']);
    expect(shell?.callsTo('plugin:dialog|save') ?? []).toEqual([]);
  });

  it('asks the window markers only when the flag cannot be read', async () => {
    shell = installFakeShell(window, { savePath: '/home/user/b.xlsx' });
    unreadableFlag();
    await exportToDesktop(result);
    expect(shell.fileBytes('/home/user/b.xlsx')).toBeDefined();
  });
});

/** The shell's flag behind a getter that throws, as on a host that guards its globals. */
function unreadableFlag() {
  Object.defineProperty(window, 'isZembrola', {
    configurable: true,
    get() {
      throw new Error('blocked');
    },
  });
}

describe('browser path', () => {
  it('saves the workbook as a download under the file name', async () => {
    const blobs: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => (blobs.push(blob), 'blob:workbook'));
    URL.revokeObjectURL = vi.fn();
    const names: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      names.push(this.download);
    });
    exportInBrowser(result);
    expect(names).toEqual([FILE]);
    expect(blobs[0].type).toBe('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet');
    const bytes = await bytesOf(blobs[0]);
    expect(readBack(bytes).sheet('汇总信息').rows[0]).toEqual(['总下注额', '160']);
  });

  it('fails with the one export text when the download cannot be made', () => {
    URL.createObjectURL = vi.fn(() => {
      throw new Error('blocked');
    });
    expect(() => exportInBrowser(result)).toThrow('导出Excel文件失败，请重试');
    expect(loggedExportFailure()).toEqual(['blocked']);
  });
});

describe('throttle', () => {
  it('lets one request per second through, stamped when accepted', () => {
    let now = 10_000;
    const throttle = new ExportThrottle(1000, () => now);
    expect(throttle.tryAccept()).toBe(true);
    now += 500;
    expect(throttle.tryAccept()).toBe(false);
    now += 499;
    expect(throttle.tryAccept()).toBe(false);
    now += 1;
    expect(throttle.tryAccept()).toBe(true);
  });

  it('lets the first request through even at the very start of the page', () => {
    expect(new ExportThrottle(1000, () => 0).tryAccept()).toBe(true);
  });

  describe('on the page clock', () => {
    beforeEach(() => {
      vi.restoreAllMocks();
      vi.useFakeTimers({ now: NOW });
    });
    afterEach(() => vi.useRealTimers());

    it.each([
      ['set back an hour', -3_600_000],
      ['set forward an hour', 3_600_000],
    ])('keeps the one-second rhythm when the wall clock is %s', (_, step) => {
      const throttle = new ExportThrottle();
      expect(throttle.tryAccept()).toBe(true);
      vi.setSystemTime(Date.now() + step);
      vi.advanceTimersByTime(500);
      expect(throttle.tryAccept()).toBe(false);
      vi.advanceTimersByTime(500);
      expect(throttle.tryAccept()).toBe(true);
    });
  });
});

describe('path choice', () => {
  it.each([
    ['the flag is set', () => installFakeShell(window), false, true],
    ['the flag is missing though the interface objects stand', () => installFakeShell(window, { markers: { flag: false } }), true, false],
    ['the flag cannot be read: the platform service answers', () => (unreadableFlag(), undefined), true, true],
    ['the flag cannot be read and the platform service says web', () => (unreadableFlag(), undefined), false, false],
  ])('when %s', async (_, arrange, serviceAnswer, desktop) => {
    shell = arrange();
    vi.spyOn(platformService, 'isAvailable').mockResolvedValue(serviceAnswer);
    await expect(decideDesktopExport()).resolves.toBe(desktop);
  });
});

describe('useExcelExport', () => {
  it('chooses the desktop path inside the shell and drops a second request within 1000 ms', async () => {
    shell = installFakeShell(window);
    const { result: hook } = renderHook(() => useExcelExport());
    await waitFor(() => expect(hook.current.isDesktopEnvironment).toBe(true));
    let now = 5_000;
    vi.spyOn(performance, 'now').mockImplementation(() => now);
    shell.setSavePath(null);
    await act(() => expect(hook.current.exportToExcel(result)).rejects.toThrow('导出Excel文件失败，请重试'));
    now += 500;
    shell.setSavePath('/home/user/a.xlsx');
    await act(() => hook.current.exportToExcel(result));
    expect(shell.callsTo('plugin:dialog|save')).toHaveLength(1);
    now += 500;
    await act(() => hook.current.exportToExcel(result));
    expect(shell.callsTo('plugin:dialog|save')).toHaveLength(2);
    expect(shell.fileBytes('/home/user/a.xlsx')).toBeDefined();
    expect(hook.current.isExporting).toBe(false);
  });

  it('reports isExporting while the desktop export waits for the dialog', async () => {
    shell = installFakeShell(window, { delays: { 'plugin:dialog|save': 30 } });
    const { result: hook } = renderHook(() => useExcelExport());
    await waitFor(() => expect(hook.current.isDesktopEnvironment).toBe(true));
    let running: Promise<void> = Promise.resolve();
    act(() => {
      running = hook.current.exportToExcel(result);
    });
    await waitFor(() => expect(hook.current.isExporting).toBe(true));
    await act(() => running);
    expect(hook.current.isExporting).toBe(false);
  });

  it('stays on the browser path outside the shell', async () => {
    URL.createObjectURL = vi.fn(() => 'blob:x');
    URL.revokeObjectURL = vi.fn();
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => {});
    const { result: hook } = renderHook(() => useExcelExport());
    await act(() => hook.current.exportToExcel(result));
    expect(hook.current.isDesktopEnvironment).toBe(false);
    expect(click).toHaveBeenCalledTimes(1);
  });
});
