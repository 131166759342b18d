// The page's side of updating: the shell's updater checks, downloads and installs; this service
// drives it, estimates progress and turns failures into one text for the update panel.
import { version as manifestVersion } from '../../package.json';
import { servicesText } from '../strings/services';
import { bridgeInvoke, hasShellMarker } from './bridge';
import { Channel } from './channel';
import { wire } from './contract';
import { invokeCommand } from './platform';
import { CHECK_REASONS, INSTALL_REASONS, estimateProgress, failureText, reasonFor, roundProgress } from './updateReasons';

const T = servicesText.update;

export interface UpdateMetadata {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string;
  body?: string;
  rawJson: unknown;
  available?: boolean;
}

export interface UpdateInfo {
  currentVersion: string;
  latestVersion: string;
  releaseNotes: string;
  downloadUrl: string;
  fileSize: number;
  releaseDate?: string;
}

export type UpdateDownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished'; data?: unknown };

/**
 * The check's answer: null (or nothing) when the feed offers nothing newer, an offer when it is a
 * record with a version text. Anything else is no offer at all and fails the check.
 */
function offerFrom(answer: unknown): UpdateMetadata | null {
  if (answer === null || answer === undefined) return null;
  if (typeof answer === 'object' && !Array.isArray(answer)) {
    const { version } = answer as { version?: unknown };
    if (typeof version === 'string' && version !== '') return answer as UpdateMetadata;
  }
  throw new Error(T.malformedCheckAnswer);
}

/** A progress event of the shape the updater sends, or nothing (the message is then skipped). */
function downloadEventFrom(message: unknown): UpdateDownloadEvent | undefined {
  if (!message || typeof message !== 'object') return undefined;
  const { event, data } = message as { event?: unknown; data?: unknown };
  if (event === 'Started' || event === 'Finished') return message as UpdateDownloadEvent;
  if (event === 'Progress' && data && typeof data === 'object') {
    const { chunkLength } = data as { chunkLength?: unknown };
    if (typeof chunkLength === 'number' && Number.isFinite(chunkLength) && chunkLength >= 0) {
      return message as UpdateDownloadEvent;
    }
  }
  return undefined;
}

function readManifestVersion(): string {
  const v: unknown = manifestVersion;
  return typeof v === 'string' && v !== '' ? v : '0.0.0';
}

export class UpdateService {
  readonly isDesktopShell: boolean;

  constructor(isDesktopShell: boolean = hasShellMarker(), private readonly manifest: () => string = readManifestVersion) {
    this.isDesktopShell = isDesktopShell;
    console.log(isDesktopShell ? T.desktopEnvironment : T.webEnvironment);
  }

  async checkForUpdates(): Promise<UpdateInfo | null> {
    if (!this.isDesktopShell) {
      console.warn(T.checkSkipped);
      return null;
    }
    try {
      console.log(T.checkStart);
      console.log(T.builtInUpdater);
      const answer = await bridgeInvoke<unknown>(wire('updaterCheck'), {});
      const update = offerFrom(answer);
      console.log(T.checkResult, {
        available: update ? true : undefined,
        version: update?.version,
        body: update?.body,
        date: update?.date,
      });
      if (!update) {
        console.log(T.upToDate);
        return null;
      }
      console.log(T.newVersion, update.version);
      const currentVersion = await this.getCurrentVersion();
      return {
        currentVersion,
        latestVersion: update.version,
        releaseNotes: typeof update.body === 'string' && update.body !== '' ? update.body : T.noReleaseNotes,
        downloadUrl: '',
        fileSize: 0,
        releaseDate: typeof update.date === 'string' ? update.date : undefined,
      };
    } catch (failure) {
      console.error(T.checkFailedLog, failure);
      throw new Error(T.checkFailed + reasonFor(failure, CHECK_REASONS));
    }
  }

  async getCurrentVersion(): Promise<string> {
    if (this.isDesktopShell) {
      try {
        return await invokeCommand<string>('get_app_version');
      } catch (failure) {
        console.warn(T.versionFromShellFailed, failure);
      }
    }
    try {
      return this.manifest();
    } catch (failure) {
      console.warn(T.versionFromManifestFailed, failure);
      return '0.0.0';
    }
  }

  async downloadAndInstallUpdate(onProgress?: (percent: number) => void): Promise<void> {
    if (!this.isDesktopShell) throw new Error(T.installFailed + T.updateNotSupported);
    const report = (p: number) => onProgress?.(p);
    try {
      console.log(T.downloadStart);
      console.log(T.builtInUpdater);
      // Checked again: the update the panel showed may be gone from the feed by now.
      const update = offerFrom(await bridgeInvoke<unknown>(wire('updaterCheck'), {}));
      if (!update) throw new Error(T.noUpdate);
      console.log(T.downloadBegin);
      console.log(T.updateInfo, update);
      let received = 0;
      const onEvent = new Channel<unknown>((message) => {
        const e = downloadEventFrom(message);
        if (!e) {
          console.warn(T.malformedEvent, message);
          return;
        }
        switch (e.event) {
          case 'Started':
            console.log(T.started);
            received = 0;
            report(0);
            break;
          case 'Progress': {
            received += e.data.chunkLength;
            const p = estimateProgress(received);
            console.log(T.progress(received, p));
            report(roundProgress(p));
            break;
          }
          case 'Finished':
            console.log(T.finished);
            report(95);
            setTimeout(() => report(100), 500);
            break;
        }
      });
      await bridgeInvoke(wire('updaterDownloadAndInstall'), { onEvent, rid: update.rid });
      console.log(T.installed);
      await this.restartApp();
    } catch (failure) {
      console.error(T.installFailedLog, failure);
      console.error(T.errorDetails, {
        name: failure instanceof Error ? failure.name : 'Unknown',
        message: failure instanceof Error ? failure.message : failure,
        stack: failure instanceof Error ? failure.stack : undefined,
      });
      throw new Error(T.installFailed + reasonFor(failure, INSTALL_REASONS));
    }
  }

  async restartApp(): Promise<void> {
    if (!this.isDesktopShell) throw new Error(T.restartFailed + T.restartNotSupported);
    console.log(T.restart);
    try {
      await bridgeInvoke(wire('processRestart'), {});
    } catch (failure) {
      console.error(T.restartFailedLog, failure);
      throw new Error(T.restartFailed + (failureText(failure) || T.restartUnknown));
    }
  }
}

export const updateService = new UpdateService();
