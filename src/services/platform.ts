// Desktop-shell detection, the command call and the page's facade over the shell's services.
import { servicesText } from '../strings/services';
import { bridgeInvoke, NOT_AVAILABLE } from './bridge';
import { bridgeContract, markers, wire, type CommandName } from './contract';

const T = servicesText.platform;

export type PlatformKind = 'desktop' | 'web';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogSettings {
  defaultPath?: string;
  filters?: FileFilter[];
}

export type FileData = string | ArrayBuffer | Uint8Array | number[];

export interface SaveFileRequest {
  filename: string;
  filters?: FileFilter[];
  data: FileData;
}

export interface WriteFileRequest {
  filePath: string;
  data: FileData;
}

/** Calls one of the program's own commands by name; rejects with the native failure text. */
export function invokeCommand<T = unknown>(name: CommandName | string, args: Record<string, unknown> = {}): Promise<T> {
  return bridgeInvoke<T>(name, args);
}

type Global = Record<string, unknown>;

async function probe(): Promise<boolean> {
  try {
    await invokeCommand('get_app_version');
    return true;
  } catch {
    return false;
  }
}

/** Decides whether the page runs inside the desktop shell; the first hit wins. Never fails. */
export async function detectPlatform(): Promise<PlatformKind> {
  const w = typeof window === 'undefined' ? undefined : (window as unknown as Global);
  if (w) {
    if (markers.apiObject in w || markers.invokeFunction in w) return 'desktop';
    if (await probe()) return 'desktop';
  }
  try {
    if ((globalThis as unknown as Global)[markers.globalFlag]) return 'desktop';
  } catch {
    // a global that cannot be read says nothing
  }
  if (await probe()) return 'desktop';
  if (!w) return 'web';
  let scheme = '';
  let agent = '';
  try {
    scheme = w.location ? (w.location as Location).protocol : '';
    agent = typeof navigator !== 'undefined' ? navigator.userAgent : '';
  } catch {
    // leave them empty
  }
  const api = w[markers.apiObject] as { listen?: unknown } | undefined;
  const found =
    markers.apiObject in w ||
    markers.internalsObject in w ||
    markers.metadataObject in w ||
    markers.invokeFunction in w ||
    scheme === `${bridgeContract.origin.scheme}:` ||
    agent.includes(markers.userAgentMarker) ||
    w[markers.ipcObject] !== undefined ||
    typeof w[markers.invokeFunction] === 'function' ||
    typeof api?.listen === 'function';
  return found ? 'desktop' : 'web';
}

function toBytes(data: FileData): Uint8Array {
  if (typeof data === 'string') return new TextEncoder().encode(data);
  if (data instanceof Uint8Array) return data;
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  return Uint8Array.from(data);
}

function writeBytes(path: string, data: FileData): Promise<unknown> {
  return bridgeInvoke(wire('fsWriteFile'), toBytes(data), {
    headers: { path: encodeURIComponent(path), options: '{}' },
  });
}

export class PlatformService {
  platform: PlatformKind = 'web';
  private readonly detection: Promise<PlatformKind>;

  constructor(detect: () => Promise<PlatformKind> = detectPlatform) {
    this.detection = detect().then((kind) => {
      this.platform = kind;
      return kind;
    });
  }

  async waitForPlatformDetection(): Promise<void> {
    this.platform = await this.detection;
  }

  async isAvailable(): Promise<boolean> {
    await this.waitForPlatformDetection();
    return this.platform === 'desktop';
  }

  isAvailableSync(): boolean {
    return this.platform === 'desktop';
  }

  async getPlatform(): Promise<PlatformKind> {
    await this.waitForPlatformDetection();
    return this.platform;
  }

  private async requireDesktop(): Promise<void> {
    if (!(await this.isAvailable())) throw new Error(NOT_AVAILABLE);
  }

  async saveFile(request: SaveFileRequest): Promise<boolean> {
    await this.requireDesktop();
    try {
      const options: SaveDialogSettings = { defaultPath: request.filename, filters: request.filters ?? [] };
      const path = await bridgeInvoke<string | null>(wire('dialogSave'), { options });
      if (path === null || path === undefined) return false;
      await writeBytes(path, request.data);
      return true;
    } catch (failure) {
      console.error(T.saveFileFailed, failure);
      return false;
    }
  }

  async writeFile(request: WriteFileRequest): Promise<boolean> {
    await this.requireDesktop();
    try {
      await writeBytes(request.filePath, request.data);
      return true;
    } catch (failure) {
      console.error(T.writeFileFailed, failure);
      return false;
    }
  }

  async showInFolder(path: string): Promise<void> {
    await this.requireDesktop();
    try {
      await bridgeInvoke(wire('shellExecute'), { program: T.explorer, args: [T.explorerSelect, path], options: {} });
    } catch (failure) {
      console.error(T.showInFolderFailed, failure);
    }
  }

  saveFileWithDialog(request: SaveFileRequest): Promise<boolean> {
    return this.saveFile(request);
  }

  async getAppVersion(): Promise<string> {
    await this.requireDesktop();
    try {
      return await bridgeInvoke<string>(wire('appVersion'));
    } catch (failure) {
      console.error(T.appVersionFailed, failure);
      return T.fallbackVersion;
    }
  }

  async getAppName(): Promise<string> {
    await this.requireDesktop();
    try {
      return await bridgeInvoke<string>(wire('appName'));
    } catch (failure) {
      console.error(T.appNameFailed, failure);
      return T.fallbackName;
    }
  }

  async openExternal(url: string): Promise<void> {
    await this.requireDesktop();
    try {
      await bridgeInvoke(wire('shellOpen'), { path: url });
    } catch (failure) {
      console.error(T.openExternalFailed, failure);
    }
  }

  async downloadFile(url: string, destinationPath: string): Promise<void> {
    await this.requireDesktop();
    try {
      // the native command reads the destination from "path"
      await invokeCommand('download_file', { url, path: destinationPath });
    } catch (failure) {
      console.error(T.downloadFileFailed, failure);
    }
  }

  async onDownloadProgress(callback: (progress: number) => void): Promise<void> {
    void callback;
    await this.listenerNotImplemented();
  }

  async onDownloadComplete(callback: () => void): Promise<void> {
    void callback;
    await this.listenerNotImplemented();
  }

  private async listenerNotImplemented(): Promise<void> {
    if (!(await this.isAvailable())) console.warn(NOT_AVAILABLE);
    console.warn(T.listenerNotImplemented);
  }

  async installUpdate(filePath: string): Promise<void> {
    await this.requireDesktop();
    try {
      await invokeCommand('install_update', { filePath });
    } catch (failure) {
      console.error(T.installUpdateFailed, failure);
    }
  }

  /** The native command requires "title"; the document's own title is sent when none is given. */
  async updateWindowTitle(title?: string): Promise<void> {
    await this.requireDesktop();
    try {
      const text = title ?? (typeof document !== 'undefined' ? document.title : '');
      await invokeCommand('update_window_title', { title: text });
    } catch (failure) {
      console.warn(T.titleInterfaceUnavailable, failure);
      throw new Error(T.titleInterfaceError);
    }
  }
}

export const platformService = new PlatformService();
