import { forwardRef, useImperativeHandle, useRef, useState } from 'react';
import { AlertCircle, CheckCircle, Download, RefreshCw } from 'lucide-react';
import { updateService, type UpdateInfo } from '../services';
import { resultsText } from '../strings';
import { mergeClassNames } from '../lib/utils';
import { Button } from './ui/button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from './ui/card';
import {
  clampPercent,
  formatSpeed,
  progressBarColour,
  progressText,
  transferLine,
  type UpdateProgress,
} from './NewUpdateNotification.progress';
import { PanelTurns, releaseDateText } from './NewUpdateNotification.turns';

export type UpdateStatus = 'idle' | 'checking' | 'available' | 'not-available' | 'error' | 'downloading';

export interface NewUpdateNotificationHandle {
  checkForUpdates(silent?: boolean): Promise<void>;
}

const TAG = '[NewUpdateNotification] ';
const NOT_AVAILABLE_HIDE_MS = 3000;
const u = resultsText.update;

function failureText(error: unknown, fallback: string): string {
  if (typeof error === 'string') return error || fallback;
  if (error instanceof Error) return error.message || fallback;
  return fallback;
}

function StatusIcon({ status }: { status: UpdateStatus }) {
  switch (status) {
    case 'checking':
      return <RefreshCw className="h-5 w-5 animate-spin text-gray-600" aria-hidden />;
    case 'available':
      return <Download className="h-5 w-5 text-blue-500" aria-hidden />;
    case 'downloading':
      return <Download className="h-5 w-5 animate-pulse text-blue-500" aria-hidden />;
    case 'not-available':
      return <CheckCircle className="h-5 w-5 text-green-500" aria-hidden />;
    case 'error':
      return <AlertCircle className="h-5 w-5 text-red-500" aria-hidden />;
    default:
      return null;
  }
}

const TITLES: Partial<Record<UpdateStatus, string>> = {
  checking: u.checking,
  available: u.available,
  downloading: u.downloading,
  'not-available': u.notAvailable,
  error: u.error,
};

function DownloadBody({ progress }: { progress: UpdateProgress | null }) {
  if (!progress) {
    return (
      <div className="space-y-2" data-testid="update-preparing">
        <div className="flex items-center gap-2 text-sm text-gray-600">
          <RefreshCw className="h-4 w-4 animate-spin" aria-hidden />
          {u.preparing}
        </div>
        <div className="h-2.5 w-full rounded-full" style={{ backgroundColor: 'rgb(229, 231, 235)' }}>
          <div className="h-2.5 w-1/5 animate-pulse rounded-full" style={{ backgroundColor: 'rgb(156, 163, 175)' }} />
        </div>
      </div>
    );
  }
  const { percent } = progress;
  return (
    <div className="space-y-2" data-testid="update-progress" data-percent={percent}>
      <div className="flex items-center justify-between text-sm">
        <span className="text-gray-700" data-testid="update-progress-text">{progressText(percent)}</span>
        <span className="font-medium text-gray-700">{Math.round(percent) + '%'}</span>
      </div>
      <div className="h-2.5 w-full overflow-hidden rounded-full" style={{ backgroundColor: 'rgb(229, 231, 235)' }}>
        <div
          data-testid="update-progress-bar"
          className="h-2.5 rounded-full"
          style={{
            width: percent + '%',
            backgroundColor: progressBarColour(percent),
            transition: 'width 300ms ease-out',
          }}
        />
      </div>
      {/* The update service reports percentages only; sizes show once a report carries them. */}
      {percent > 0 && percent < 100 && progress.total > 0 && (
        <div className="flex justify-between text-xs text-gray-500" data-testid="update-transfer">
          <span>{transferLine(progress)}</span>
          {progress.bytesPerSecond > 0 && <span>{formatSpeed(progress.bytesPerSecond)}</span>}
        </div>
      )}
      {percent >= 100 && (
        <div className="flex items-center gap-2 rounded-md bg-blue-50 p-2 text-sm text-blue-700" data-testid="update-installing">
          <RefreshCw className="h-4 w-4 animate-spin" aria-hidden />
          {u.installing}
        </div>
      )}
    </div>
  );
}

export const NewUpdateNotification = forwardRef<NewUpdateNotificationHandle>(function NewUpdateNotification(_props, ref) {
  const [updateStatus, setUpdateStatus] = useState<UpdateStatus>('idle');
  const [updateInfo, setUpdateInfo] = useState<UpdateInfo | null>(null);
  const [errorMessage, setErrorMessage] = useState('');
  const [isVisible, setIsVisible] = useState(false);
  const [downloadProgress, setDownloadProgress] = useState<UpdateProgress | null>(null);
  // The download button reads the latest offer, not the one of the drawing that made it.
  const infoRef = useRef<UpdateInfo | null>(null);
  // Only the latest check may change the panel, and none once a download has begun: an older
  // check that ends late would put its result over a newer one, or over the download's progress.
  const turns = useRef(new PanelTurns());

  const checkForUpdates = async (silent = false): Promise<void> => {
    console.log(TAG + '开始检查更新，静默模式: ' + silent);
    const turn = turns.current.beginCheck();
    if (!turn) {
      console.log(TAG + '正在下载安装更新，本次检查不改变面板');
      return;
    }
    setUpdateStatus('idle');
    setUpdateInfo(null);
    infoRef.current = null;
    setErrorMessage('');
    setIsVisible(false);
    setDownloadProgress(null);
    if (!silent) {
      setUpdateStatus('checking');
      setIsVisible(true);
    }
    try {
      const info = await updateService.checkForUpdates();
      if (!turn.isCurrent()) {
        console.log(TAG + '已有更新的检查，忽略这次检查的结果');
        return;
      }
      if (info) {
        infoRef.current = info;
        setUpdateInfo(info);
        setUpdateStatus('available');
        setIsVisible(true);
        console.log(TAG + '发现新版本:', info.latestVersion);
      } else if (silent) {
        console.log(TAG + '静默检查：已是最新版本，不显示通知');
      } else {
        setUpdateStatus('not-available');
        setIsVisible(true);
        console.log(TAG + '手动检查：已是最新版本');
        // A later check's result is that check's to hide.
        setTimeout(() => {
          if (turn.isCurrent()) setIsVisible(false);
        }, NOT_AVAILABLE_HIDE_MS);
      }
    } catch (error) {
      console.error(TAG + '检查更新失败:', error);
      if (!turn.isCurrent()) {
        console.log(TAG + '已有更新的检查，忽略这次检查的结果');
        return;
      }
      if (silent) {
        console.log(TAG + '静默检查：更新检查失败，不显示通知');
      } else {
        setUpdateStatus('error');
        setIsVisible(true);
        setErrorMessage(failureText(error, u.checkFailedFallback));
      }
    }
  };

  useImperativeHandle(ref, () => ({ checkForUpdates }));

  const downloadAndInstall = async () => {
    if (!infoRef.current) return;
    console.log(TAG + '开始下载并安装更新');
    turns.current.beginDownload();
    setUpdateStatus('downloading');
    setDownloadProgress(null);
    try {
      await updateService.downloadAndInstallUpdate((p: number) => {
        console.log(TAG + '下载进度:', p);
        setDownloadProgress({ percent: clampPercent(p), transferred: 0, total: 0, bytesPerSecond: 0 });
      });
      console.log(TAG + '更新安装完成，应用将重启');
    } catch (error) {
      console.error(TAG + '下载安装失败:', error);
      setUpdateStatus('error');
      setErrorMessage(failureText(error, u.installFailedFallback));
    } finally {
      turns.current.endDownload();
    }
  };

  const hide = () => setIsVisible(false);

  if (!isVisible) return null;
  const releaseDate = releaseDateText(updateInfo?.releaseDate);

  return (
    <div className="fixed right-4 top-4 z-50 w-full max-w-[24rem]" data-testid="update-panel" data-status={updateStatus}>
      <Card className="border shadow-lg">
        <CardHeader className="pb-3">
          <div className="flex items-center justify-between gap-2">
            <div className="flex items-center gap-2">
              <StatusIcon status={updateStatus} />
              <CardTitle className="text-lg">{TITLES[updateStatus] ?? ''}</CardTitle>
            </div>
            <Button variant="ghost" size="sm" className="h-6 w-6 p-0 text-lg leading-none" onClick={hide}>
              {u.close}
            </Button>
          </div>
          {updateStatus === 'available' && updateInfo && (
            <CardDescription className="space-y-1 text-sm" data-testid="update-versions">
              <span className="block">{u.currentVersion + updateInfo.currentVersion}</span>
              <span className="block">{u.latestVersion + updateInfo.latestVersion}</span>
              {releaseDate && <span className="block">{u.releaseDate + releaseDate}</span>}
            </CardDescription>
          )}
          {updateStatus === 'error' && (
            <CardDescription className="text-sm" style={{ color: 'rgb(239, 68, 68)' }} data-testid="update-error">
              {errorMessage}
            </CardDescription>
          )}
        </CardHeader>
        {(updateStatus === 'downloading' ||
          updateStatus === 'available' ||
          updateStatus === 'not-available' ||
          updateStatus === 'error') && (
          <CardContent className="space-y-3">
            {updateStatus === 'downloading' && <DownloadBody progress={downloadProgress} />}
            <div className={mergeClassNames('flex gap-2', updateStatus === 'downloading' && 'hidden')}>
              {updateStatus === 'available' && (
                <>
                  <Button className="flex-1" onClick={downloadAndInstall}>
                    <Download className="mr-2 h-4 w-4" aria-hidden />
                    {u.downloadAndInstall}
                  </Button>
                  <Button variant="outline" size="sm" onClick={hide}>
                    {u.later}
                  </Button>
                </>
              )}
              {updateStatus === 'not-available' && (
                <Button className="w-full" onClick={hide}>
                  {u.ok}
                </Button>
              )}
              {updateStatus === 'error' && (
                <Button className="w-full" onClick={hide}>
                  {u.dismiss}
                </Button>
              )}
            </div>
          </CardContent>
        )}
      </Card>
    </div>
  );
});
