import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { runStartup } from './startup';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function deps(inShell: boolean, activate: () => Promise<unknown> = async () => null) {
  return {
    isAvailable: vi.fn(async () => inShell),
    activateWindow: vi.fn(activate),
    checkForUpdatesSilently: vi.fn(),
    log: { log: vi.fn(), warn: vi.fn() },
  };
}

describe('runStartup', () => {
  it('activates the window inside the shell and checks for updates 3000 ms later', async () => {
    const d = deps(true);
    runStartup(d);
    await vi.advanceTimersByTimeAsync(0);
    expect(d.activateWindow).toHaveBeenCalledTimes(1);
    expect(d.log.log).toHaveBeenCalledWith('[App] 窗口已激活');
    await vi.advanceTimersByTimeAsync(2999);
    expect(d.checkForUpdatesSilently).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(d.log.log).toHaveBeenCalledWith('[App] 应用启动，静默检查更新...');
    expect(d.checkForUpdatesSilently).toHaveBeenCalledTimes(1);
  });

  it('invokes nothing outside the shell and only warns when activation fails', async () => {
    const web = deps(false);
    runStartup(web);
    await vi.advanceTimersByTimeAsync(3000);
    expect(web.activateWindow).not.toHaveBeenCalled();
    expect(web.checkForUpdatesSilently).toHaveBeenCalledTimes(1);

    const failing = deps(true, () => Promise.reject('denied'));
    runStartup(failing);
    await vi.advanceTimersByTimeAsync(0);
    expect(failing.log.warn).toHaveBeenCalledWith('[App] 激活窗口失败:', 'denied');
  });

  it('cancels the update check when the page root goes away first', async () => {
    const d = deps(false);
    const cancel = runStartup(d);
    cancel();
    await vi.advanceTimersByTimeAsync(5000);
    expect(d.checkForUpdatesSilently).not.toHaveBeenCalled();
  });
});
