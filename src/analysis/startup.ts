// What the page does once its root is mounted: activate the window inside the shell, and run a
// silent update check a few seconds later in every environment.
import { bookText } from '../strings/book';

export const SILENT_UPDATE_CHECK_DELAY_MS = 3000;

export interface StartupDeps {
  isAvailable: () => Promise<boolean>;
  activateWindow: () => Promise<unknown>;
  /** Runs the silent check on the update panel when one is mounted. */
  checkForUpdatesSilently: () => void;
  log?: Pick<Console, 'log' | 'warn'>;
}

/** Starts both steps; the returned function cancels the pending update check. */
export function runStartup({ isAvailable, activateWindow, checkForUpdatesSilently, log = console }: StartupDeps): () => void {
  void (async () => {
    try {
      if (!(await isAvailable())) return;
      await activateWindow();
      log.log(bookText.log.windowActivated);
    } catch (error) {
      log.warn(bookText.log.windowActivationFailed, error);
    }
  })();
  const timer = setTimeout(() => {
    log.log(bookText.log.silentUpdateCheck);
    checkForUpdatesSilently();
  }, SILENT_UPDATE_CHECK_DELAY_MS);
  return () => clearTimeout(timer);
}
