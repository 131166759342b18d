// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { createRef } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { updateService, type UpdateInfo } from '../services';
import { NewUpdateNotification, type NewUpdateNotificationHandle } from './NewUpdateNotification';
import { releaseDateText } from './NewUpdateNotification.turns';

const offer: UpdateInfo = {
  currentVersion: '3.1.5',
  latestVersion: '3.2.0',
  releaseNotes: '修复',
  downloadUrl: '',
  fileSize: 0,
  releaseDate: '2026-12-01T00:00:00Z',
};

function setup() {
  const ref = createRef<NewUpdateNotificationHandle>();
  render(<NewUpdateNotification ref={ref} />);
  const panel = () => document.querySelector('[data-testid="update-panel"]');
  // A check is started outside act (it may stay pending); `settle` lets React draw what came back.
  const settle = () => act(async () => {});
  return { start: (silent = false) => ref.current!.checkForUpdates(silent), settle, panel };
}

describe('update panel', () => {
  beforeEach(() => {
    for (const m of ['log', 'warn', 'error'] as const) vi.spyOn(console, m).mockImplementation(() => {});
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('an older check that ends late leaves the newer result alone', async () => {
    let failOlder!: (e: unknown) => void;
    const older = new Promise<UpdateInfo | null>((_, reject) => (failOlder = reject));
    const check = vi.spyOn(updateService, 'checkForUpdates').mockReturnValueOnce(older).mockResolvedValueOnce(offer);
    const { start, settle, panel } = setup();
    const first = start();
    await start();
    await settle();
    expect(panel()?.getAttribute('data-status')).toBe('available');
    failOlder(new Error('检查更新失败: 网络连接失败，请检查网络连接'));
    await first;
    await settle();
    expect(panel()?.getAttribute('data-status')).toBe('available');
    expect(panel()?.textContent).toContain('最新版本: 3.2.0');
    expect(check).toHaveBeenCalledTimes(2);
  });

  it('no check replaces a download in progress', async () => {
    const check = vi.spyOn(updateService, 'checkForUpdates').mockResolvedValue(offer);
    let failDownload!: (e: unknown) => void;
    const download = new Promise<void>((_, reject) => (failDownload = reject));
    vi.spyOn(updateService, 'downloadAndInstallUpdate').mockImplementation(async (onProgress) => {
      onProgress?.(2);
      return download;
    });
    const { start, settle, panel } = setup();
    await start(true);
    await settle();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /下载并安装/ })));
    expect(panel()?.textContent).toContain('下载中... 2%');
    for (const silent of [false, true]) {
      await start(silent);
      await settle();
      expect(panel()?.getAttribute('data-status')).toBe('downloading');
      expect(panel()?.textContent).toContain('下载中... 2%');
    }
    expect(check).toHaveBeenCalledTimes(1);
    // Once the download has failed, a check may show its result again.
    await act(async () => failDownload(new Error('下载安装更新失败: 文件下载失败，请稍后重试')));
    expect(panel()?.getAttribute('data-status')).toBe('error');
    await start(false);
    await settle();
    expect(panel()?.getAttribute('data-status')).toBe('available');
  });

  it('shows a readable release date and leaves out one it cannot read', async () => {
    vi.spyOn(updateService, 'checkForUpdates').mockResolvedValueOnce({ ...offer, releaseDate: 'next Tuesday' });
    const { start, settle, panel } = setup();
    await start(true);
    await settle();
    expect(panel()?.textContent).toContain('最新版本: 3.2.0');
    expect(panel()?.textContent).not.toContain('发布日期');
    expect(panel()?.textContent).not.toContain('Invalid Date');
  });

  it.each([
    ['2026-12-01T00:00:00Z', new Date('2026-12-01T00:00:00Z').toLocaleDateString()],
    ['next Tuesday', undefined],
    ['', undefined],
    [undefined, undefined],
  ])('release date %j reads %j', (text, shown) => {
    expect(releaseDateText(text)).toBe(shown);
  });
});
