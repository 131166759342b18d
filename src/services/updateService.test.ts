// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShellHandle, type FakeShellOptions, type UpdateDownloadEventLike } from '../../tests/fake-shell';
import { CHECK_REASONS, estimateProgress, INSTALL_REASONS, reasonFor, roundProgress } from './updateReasons';
import { UpdateService } from './updateService';

const MiB = 1_048_576;
let shell: FakeShellHandle | undefined;

beforeEach(() => {
  for (const m of ['log', 'warn', 'error'] as const) vi.spyOn(console, m).mockImplementation(() => {});
});
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
  vi.restoreAllMocks();
  vi.useRealTimers();
});

function inShell(options: FakeShellOptions = {}): UpdateService {
  shell = installFakeShell(window, options);
  return new UpdateService();
}

const offered = { version: '3.2.0', currentVersion: '3.1.5', date: '2025-02-01T00:00:00Z', body: '修复', rawJson: {} };

describe('reason tables', () => {
  it.each([
    ['Could not fetch a valid release JSON from the remote', '网络连接失败，请检查网络连接'],
    ['Request TIMEOUT', '请求超时，请检查网络连接'],
    ['HTTP 404', '更新服务器未找到，请联系技术支持'],
    ['Forbidden', '访问被拒绝，请稍后重试'],
    ['internal server error', '服务器错误，请稍后重试'],
    ['cannot parse manifest', '服务器响应格式错误'],
    ['the update manifest cannot be parsed: JSON nested deeper than 64 levels', '服务器响应格式错误'],
    ['the update manifest offers version 3.2.0 but no package for linux-x86_64', '新版本没有适用于本系统的安装包，请联系技术支持'],
    ['no update public key is configured', '本程序未配置更新服务，请联系技术支持'],
    ['the update public key is malformed: bad length', '本程序未配置更新服务，请联系技术支持'],
    ['the updater settings give no endpoint', '本程序未配置更新服务，请联系技术支持'],
    // No English text of the shell reaches the panel as it is.
    ['Something Else', '未知错误，请联系技术支持'],
    ['', '未知错误，请联系技术支持'],
  ])('check: %j → %s', (text, reason) => {
    expect(reasonFor(text, CHECK_REASONS)).toBe(reason);
  });

  it.each([
    ['connection reset', '网络连接失败，请检查网络连接'],
    ['Access is denied', '权限不足，请以管理员身份运行'],
    ['The signature verification failed', '文件签名验证失败'],
    ['download interrupted', '文件下载失败，请稍后重试'],
    ['install aborted', '安装失败，请检查磁盘空间'],
    ['timeout', '下载超时，请检查网络连接'],
    // order matters: "download" comes before "timeout"
    ['download timeout', '文件下载失败，请稍后重试'],
    ['download failed: request or response body error for url (https://x/p): timeout: fewer than 262144 bytes arrived in 60 seconds',
      '文件下载失败，请稍后重试'],
    ['the update manifest offers version 3.2.0 but no package for linux-x86_64', '新版本没有适用于本系统的安装包，请联系技术支持'],
    ['没有可用的更新', '没有可用的更新'],
    ['an update is already in progress', '已有更新正在进行，请稍后再试'],
    ['重启应用失败: Command plugin:process|restart not allowed by ACL', '更新已安装，请手动重启应用'],
    ['Odd Failure', '未知错误，请联系技术支持'],
  ])('install: %j → %s', (text, reason) => {
    expect(reasonFor(text, INSTALL_REASONS)).toBe(reason);
  });

  it.each([[new Error('network down')], [null], [undefined], [{ code: 1 }]])('takes an error\'s message or nothing: %j', (failure) => {
    const expected = failure instanceof Error ? '网络连接失败，请检查网络连接' : '未知错误，请联系技术支持';
    expect(reasonFor(failure, CHECK_REASONS)).toBe(expected);
  });
});

describe('progress estimate', () => {
  it.each([
    [0, 0],
    [512 * 1024, 5],
    [MiB, 10],
    [3 * MiB, 25],
    [5 * MiB, 40],
    [12.5 * MiB, 60],
    [20 * MiB, 80],
    [25 * MiB, 88],
    [30 * MiB, 95],
    [40 * MiB, 95],
  ])('%d bytes report %d', (bytes, percent) => {
    expect(roundProgress(estimateProgress(bytes))).toBe(percent);
  });

  it('rounds halves upward', () => {
    expect(estimateProgress(25 * MiB)).toBe(87.5);
    expect(roundProgress(87.5)).toBe(88);
    expect(roundProgress(87.49)).toBe(87);
  });
});

describe('outside the shell', () => {
  it('check answers null; download and restart fail at once', async () => {
    const service = new UpdateService();
    expect(service.isDesktopShell).toBe(false);
    await expect(service.checkForUpdates()).resolves.toBeNull();
    await expect(service.downloadAndInstallUpdate()).rejects.toThrow(/^下载安装更新失败: /);
    await expect(service.restartApp()).rejects.toThrow(/^重启应用失败: /);
    await expect(service.getCurrentVersion()).resolves.toBe('3.1.5');
  });
});

describe('checkForUpdates', () => {
  it('answers null when nothing newer is offered', async () => {
    const service = inShell();
    await expect(service.checkForUpdates()).resolves.toBeNull();
    expect(shell!.lastCall('plugin:updater|check')!.args).toEqual({});
  });

  it('answers the update, its notes and the current version', async () => {
    const service = inShell({ update: offered, appVersion: '3.1.5' });
    await expect(service.checkForUpdates()).resolves.toEqual({
      currentVersion: '3.1.5', latestVersion: '3.2.0', releaseNotes: '修复', downloadUrl: '', fileSize: 0, releaseDate: '2025-02-01T00:00:00Z',
    });
  });

  it.each([[undefined], ['']])('gives the stand-in notes for body %j', async (body) => {
    const service = inShell({ update: { ...offered, body } });
    expect((await service.checkForUpdates())!.releaseNotes).toBe('暂无更新说明');
  });

  it('turns a refused check into one text with the table reason', async () => {
    const service = inShell({ failures: { 'plugin:updater|check': 'Could not fetch a valid release JSON from the remote' } });
    await expect(service.checkForUpdates()).rejects.toThrow(new Error('检查更新失败: 网络连接失败，请检查网络连接'));
  });

  it.each([['a text', 'update'], ['an empty list', []], ['an empty record', {}], ['a record without a version', { rid: 3, body: 'x' }],
    ['a version that is no text', { rid: 3, version: 320 }], ['false', false]])(
    'an answer that is %s is a failed check, never an offer', async (_, answer) => {
      const service = inShell({ answers: { 'plugin:updater|check': answer } });
      await expect(service.checkForUpdates()).rejects.toThrow(new Error('检查更新失败: 服务器响应格式错误'));
    });

  it('falls back to the manifest version when get_app_version fails', async () => {
    const service = inShell({ update: offered, failures: { get_app_version: 'gone' } });
    expect((await service.checkForUpdates())!.currentVersion).toBe('3.1.5');
  });

  it('answers "0.0.0" when the manifest cannot be read', async () => {
    shell = installFakeShell(window, { failures: { get_app_version: 'gone' } });
    const service = new UpdateService(true, () => { throw new Error('no manifest'); });
    await expect(service.getCurrentVersion()).resolves.toBe('0.0.0');
  });
});

describe('downloadAndInstallUpdate', () => {
  const chunk = (n: number): UpdateDownloadEventLike => ({ event: 'Progress', data: { chunkLength: n } });

  async function download(events: UpdateDownloadEventLike[], options: FakeShellOptions = {}) {
    vi.useFakeTimers();
    const service = inShell({ update: offered, downloadEvents: events, failures: {}, ...options });
    // the restart the shell refuses is answered in each test
    const reports: number[] = [];
    const outcome = service.downloadAndInstallUpdate((p) => reports.push(p)).then(() => 'done', (e: Error) => e.message);
    await vi.advanceTimersByTimeAsync(0);
    return { service, reports, outcome };
  }

  it('reports the estimate per chunk, 95 at the end and 100 500 ms later', async () => {
    const { reports, outcome } = await download([
      { event: 'Started', data: { contentLength: 40 * MiB } },
      chunk(512 * 1024),
      chunk(2.5 * MiB),
      chunk(9.5 * MiB),
      chunk(12.5 * MiB),
      chunk(15 * MiB),
      { event: 'Finished' },
    ]);
    await outcome;
    expect(reports).toEqual([0, 5, 25, 60, 88, 95, 95]);
    await vi.advanceTimersByTimeAsync(499);
    expect(reports).toHaveLength(7);
    await vi.advanceTimersByTimeAsync(1);
    expect(reports).toEqual([0, 5, 25, 60, 88, 95, 95, 100]);
  });

  it('hands events on in channel order even when delivered out of order', async () => {
    const { reports, outcome } = await download(
      [{ event: 'Started', data: { contentLength: null } }, chunk(MiB), chunk(2 * MiB), { event: 'Finished' }],
      { downloadOrder: [0, 2, 1, 3] },
    );
    await outcome;
    expect(reports).toEqual([0, 10, 25, 95]);
  });

  it('a second Started sets the count back to 0', async () => {
    const { reports, outcome } = await download([
      { event: 'Started', data: { contentLength: null } }, chunk(3 * MiB), { event: 'Started', data: { contentLength: null } }, chunk(512 * 1024),
    ]);
    await outcome;
    expect(reports).toEqual([0, 25, 0, 5]);
  });

  it('skips events of the wrong shape with one line each and never throws', async () => {
    const thrown = vi.fn();
    window.addEventListener('error', thrown);
    const odd = [{ event: 'Progress' }, { event: 'Progress', data: { chunkLength: '1024' } }, { event: 'Progress', data: null },
      { event: 'Progress', data: { chunkLength: -5 } }, null, 'Progress', { event: 'Paused' }];
    const { reports, outcome } = await download([
      { event: 'Started', data: { contentLength: null } }, chunk(MiB), ...(odd as UpdateDownloadEventLike[]), chunk(2 * MiB), { event: 'Finished' },
    ]);
    await outcome;
    await vi.advanceTimersByTimeAsync(0);
    expect(reports).toEqual([0, 10, 25, 95]);
    const skipped = vi.mocked(console.warn).mock.calls.filter(([tag]) => tag === '[UpdateService] 忽略格式不符的下载事件:');
    expect(skipped.map(([, m]) => m)).toEqual(odd);
    expect(thrown).not.toHaveBeenCalled();
    window.removeEventListener('error', thrown);
  });

  it('checks again and downloads that check\'s rid', async () => {
    const { outcome } = await download([{ event: 'Finished' }]);
    await outcome;
    const checks = shell!.callsTo('plugin:updater|check');
    expect(checks).toHaveLength(1);
    const call = shell!.lastCall('plugin:updater|download_and_install')!;
    expect(call.args.rid).toBe(1);
    expect(call.args.onEvent).toMatch(/^__CHANNEL__:\d+$/);
  });

  it('a restart the shell refuses after installing reaches the caller as a row of its own', async () => {
    const { outcome } = await download([{ event: 'Finished' }]);
    expect(await outcome).toBe('下载安装更新失败: 更新已安装，请手动重启应用');
    expect(shell!.callsTo('plugin:process|restart')).toHaveLength(1);
  });

  it('restarts after installing when the shell allows it', async () => {
    const { outcome } = await download([{ event: 'Finished' }], { answers: { 'plugin:process|restart': null } });
    expect(await outcome).toBe('done');
  });

  it('fails with "没有可用的更新" when the feed stopped offering the update', async () => {
    const { outcome } = await download([], { update: null });
    expect(await outcome).toBe('下载安装更新失败: 没有可用的更新');
    expect(shell!.callsTo('plugin:updater|download_and_install')).toHaveLength(0);
  });

  it('maps a download failure through the install table', async () => {
    const { outcome } = await download([], { failures: { 'plugin:updater|download_and_install': 'The signature verification failed' } });
    expect(await outcome).toBe('下载安装更新失败: 文件签名验证失败');
    expect(console.error).toHaveBeenCalledWith('[UpdateService] 错误详情:', { name: 'Unknown', message: 'The signature verification failed', stack: undefined });
  });
});

describe('restartApp', () => {
  it('uses "未知错误" when the failure carries no text', async () => {
    const service = inShell({ failures: { 'plugin:process|restart': '' } });
    await expect(service.restartApp()).rejects.toThrow(new Error('重启应用失败: 未知错误'));
  });
});
