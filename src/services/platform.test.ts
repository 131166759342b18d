// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShellHandle, type FakeShellOptions } from '../../tests/fake-shell';
import { NOT_AVAILABLE } from './bridge';
import { detectPlatform, invokeCommand, PlatformService } from './platform';

let shell: FakeShellHandle | undefined;
const w = window as unknown as Record<string, unknown>;
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
  delete w.isZembrola;
  delete w.ipc;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const probeOnly: FakeShellOptions = { markers: { api: false, invokeFunction: false, metadata: false, flag: false } };

describe('detectPlatform', () => {
  it('answers web at once in a plain browser, setting no timer', async () => {
    vi.useFakeTimers();
    await expect(detectPlatform()).resolves.toBe('web');
    expect(vi.getTimerCount()).toBe(0);
  });

  it('answers desktop from the page-interface marker without a probe', async () => {
    shell = installFakeShell(window);
    await expect(detectPlatform()).resolves.toBe('desktop');
    expect(shell.calls).toHaveLength(0);
  });

  it('answers desktop through the get_app_version probe when no marker stands on the window', async () => {
    shell = installFakeShell(window, probeOnly);
    await expect(detectPlatform()).resolves.toBe('desktop');
    expect(shell.calls.map((c) => c.cmd)).toEqual(['get_app_version']);
  });

  it('probes twice, then falls back to the remaining markers', async () => {
    shell = installFakeShell(window, { ...probeOnly, failures: { get_app_version: 'Command get_app_version not found' } });
    // the internal bridge object is still there
    await expect(detectPlatform()).resolves.toBe('desktop');
    expect(shell.callsTo('get_app_version')).toHaveLength(2);
  });

  it.each([
    ['the global flag', () => { w.isZembrola = true; }],
    ['an ipc object', () => { w.ipc = {}; }],
    ['the user-agent marker', () => { vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue('Mozilla/5.0 Zembrola/3.1.5'); }],
  ])('answers desktop from %s alone', async (_, arrange) => {
    arrange();
    await expect(detectPlatform()).resolves.toBe('desktop');
  });
});

describe('PlatformService', () => {
  it('reads web until the detection ends, then keeps its answer', async () => {
    shell = installFakeShell(window, probeOnly);
    const service = new PlatformService();
    expect(service.isAvailableSync()).toBe(false);
    await expect(service.isAvailable()).resolves.toBe(true);
    expect(service.isAvailableSync()).toBe(true);
    await expect(service.getPlatform()).resolves.toBe('desktop');
    expect(shell.callsTo('get_app_version')).toHaveLength(1);
  });

  describe('outside the shell', () => {
    const service = new PlatformService();
    const request = { filename: 'a.xlsx', data: 'x' };
    it.each([
      ['saveFile', () => service.saveFile(request)],
      ['writeFile', () => service.writeFile({ filePath: '/a', data: 'x' })],
      ['showInFolder', () => service.showInFolder('/a')],
      ['saveFileWithDialog', () => service.saveFileWithDialog(request)],
      ['getAppVersion', () => service.getAppVersion()],
      ['getAppName', () => service.getAppName()],
      ['openExternal', () => service.openExternal('https://example.org')],
      ['downloadFile', () => service.downloadFile('https://example.org/f', '/tmp/f')],
      ['installUpdate', () => service.installUpdate('/tmp/f')],
      ['updateWindowTitle', () => service.updateWindowTitle()],
    ])('%s fails at once with "API not available"', async (_, call) => {
      vi.useFakeTimers();
      await expect(call()).rejects.toThrow(NOT_AVAILABLE);
      expect(vi.getTimerCount()).toBe(0);
    });

    it('the listener methods only warn', async () => {
      const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
      const callback = vi.fn();
      await service.onDownloadProgress(callback);
      expect(warn.mock.calls.map((c) => c[0])).toContain(NOT_AVAILABLE);
      expect(callback).not.toHaveBeenCalled();
    });
  });

  describe('inside the shell', () => {
    function inShell(options: FakeShellOptions = {}) {
      shell = installFakeShell(window, options);
      return new PlatformService();
    }

    it('saveFile asks the dialog and writes the UTF-8 bytes to the chosen path', async () => {
      const service = inShell({ savePath: '/home/u/报表 1.xlsx' });
      const filters = [{ name: 'Excel', extensions: ['xlsx'] }];
      await expect(service.saveFile({ filename: '报表.xlsx', filters, data: '盈亏' })).resolves.toBe(true);
      expect(shell!.lastCall('plugin:dialog|save')!.args).toEqual({ options: { defaultPath: '报表.xlsx', filters } });
      const write = shell!.lastCall('plugin:fs|write_file')!;
      expect(write.headers).toEqual({ path: encodeURIComponent('/home/u/报表 1.xlsx'), options: '{}' });
      expect(new TextDecoder().decode(shell!.fileBytes('/home/u/报表 1.xlsx'))).toBe('盈亏');
    });

    it.each([
      ['a byte buffer', new Uint8Array([1, 2, 3]).buffer],
      ['a byte array', new Uint8Array([1, 2, 3])],
      ['a list of byte values', [1, 2, 3]],
    ])('saveFile writes %s as bytes', async (_, data) => {
      const service = inShell();
      await service.saveFile({ filename: 'a.bin', data });
      expect(Array.from(shell!.fileBytes('/home/user/export.xlsx')!)).toEqual([1, 2, 3]);
    });

    it('saveFile with the dialog cancelled answers false and writes nothing', async () => {
      const service = inShell({ savePath: null });
      await expect(service.saveFile({ filename: 'a.xlsx', data: 'x' })).resolves.toBe(false);
      expect(shell!.callsTo('plugin:fs|write_file')).toHaveLength(0);
      expect(shell!.lastCall('plugin:dialog|save')!.args).toEqual({ options: { defaultPath: 'a.xlsx', filters: [] } });
    });

    it('a refused write is logged and answered false', async () => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      const service = inShell(); // the shell writes only where the save dialog pointed
      await expect(service.writeFile({ filePath: '/etc/passwd', data: 'x' })).resolves.toBe(false);
      expect(error).toHaveBeenCalledWith('写入文件失败:', 'forbidden path: /etc/passwd');
    });

    it.each([
      ['getAppVersion', 'plugin:app|version', (s: PlatformService) => s.getAppVersion(), '1.0.0', '获取应用版本失败:'],
      ['getAppName', 'plugin:app|name', (s: PlatformService) => s.getAppName(), 'Zembrola', '获取应用名称失败:'],
    ])('%s answers the shell, or %s fails over to its fallback', async (_, wireName, call, fallback, logLine) => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      const service = inShell({ appVersion: '9.9.9', appName: 'Z' });
      await expect(call(service)).resolves.toBe(wireName.endsWith('version') ? '9.9.9' : 'Z');
      shell!.setFailure(wireName, 'nope');
      await expect(call(service)).resolves.toBe(fallback);
      expect(error).toHaveBeenCalledWith(logLine, 'nope');
    });

    it('showInFolder is refused by the shell and only logged', async () => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      const service = inShell();
      await expect(service.showInFolder('C:\\a.xlsx')).resolves.toBeUndefined();
      expect(shell!.lastCall('plugin:shell|execute')!.args).toEqual({ program: 'explorer', args: ['/select,', 'C:\\a.xlsx'], options: {} });
      expect(error).toHaveBeenCalledWith('打开文件夹失败:', 'Command plugin:shell|execute not allowed by ACL');
    });

    it('openExternal hands the address to the shell', async () => {
      const service = inShell();
      await service.openExternal('https://example.org/');
      expect(shell!.lastCall('plugin:shell|open')!.args).toEqual({ path: 'https://example.org/' });
    });

    it('downloadFile sends the destination as "path", which the command reads', async () => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      const service = inShell();
      await service.downloadFile('https://example.org/f', '/tmp/f');
      expect(shell!.lastCall('download_file')!.args).toEqual({ url: 'https://example.org/f', path: '/tmp/f' });
      expect(error).not.toHaveBeenCalled();
    });

    it('updateWindowTitle sends a "title"; a refusal is passed on', async () => {
      const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
      const service = inShell();
      document.title = 'Zembrola v3.1.5';
      await expect(service.updateWindowTitle()).resolves.toBeUndefined();
      expect(shell!.lastCall('update_window_title')!.args).toEqual({ title: 'Zembrola v3.1.5' });
      shell!.setFailure('update_window_title', 'closed');
      await expect(service.updateWindowTitle('x')).rejects.toThrow();
      expect(warn).toHaveBeenCalledWith(expect.any(String), 'closed');
    });

    it('installUpdate calls the command and logs its failure', async () => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => {});
      const service = inShell({ failures: { install_update: '没有可用的更新' } });
      await service.installUpdate('/tmp/setup.exe');
      expect(shell!.lastCall('install_update')!.args).toEqual({ filePath: '/tmp/setup.exe' });
      expect(error).toHaveBeenCalledWith('安装更新失败:', '没有可用的更新');
    });
  });
});

describe('invokeCommand', () => {
  it('passes the named arguments and the shell\'s own failure text', async () => {
    shell = installFakeShell(window);
    await expect(invokeCommand('activate_window')).resolves.toBeNull();
    await expect(invokeCommand('download_file', { url: 'u' })).rejects.toBe(
      'invalid args `path` for command `download_file`: command download_file missing required key path',
    );
  });
});
