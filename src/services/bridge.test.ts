// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShellHandle } from '../../tests/fake-shell';
import { bridgeInvoke, bridgeListen, hasShellMarker, NOT_AVAILABLE } from './bridge';
import { shellEvents } from './contract';
import { Channel } from './channel';

let shell: FakeShellHandle | undefined;
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
  vi.useRealTimers();
});

describe('bridgeInvoke', () => {
  it('fails at once outside the shell, with the plain text', async () => {
    vi.useFakeTimers();
    const failure = await bridgeInvoke('get_app_version').catch((e: unknown) => e);
    expect(failure).toBe(NOT_AVAILABLE);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('resolves with the reply and rejects with the failure string itself', async () => {
    shell = installFakeShell(window, { failures: { get_app_name: 'boom' } });
    await expect(bridgeInvoke('get_app_version')).resolves.toBe('3.1.5');
    const failure = await bridgeInvoke('get_app_name').catch((e: unknown) => e);
    expect(failure).toBe('boom');
    expect(failure).not.toBeInstanceOf(Error);
  });

  it('sends an empty argument record when none is given', async () => {
    shell = installFakeShell(window);
    await bridgeInvoke('activate_window');
    expect(shell.lastCall('activate_window')!.args).toEqual({});
  });
});

describe('bridgeListen', () => {
  it('hands on each event of its name with its payload, until stopped', async () => {
    shell = installFakeShell(window);
    await bridgeInvoke('get_app_version'); // channel up
    const heard = vi.fn();
    const stop = bridgeListen(shellEvents.lastSave, heard);
    shell.deliver({ event: 'another-event', payload: 1 });
    shell.deliver({ event: shellEvents.lastSave, payload: null });
    expect(heard.mock.calls).toEqual([[null]]);
    await Promise.resolve();
    stop();
    shell.deliver({ event: shellEvents.lastSave, payload: null });
    expect(heard).toHaveBeenCalledTimes(1);
  });

  it('stopped before the shim has said how, hears nothing after', async () => {
    shell = installFakeShell(window);
    await bridgeInvoke('get_app_version'); // channel up
    const heard = vi.fn();
    bridgeListen(shellEvents.lastSave, heard)();
    await Promise.resolve();
    shell.deliver({ event: shellEvents.lastSave, payload: null });
    expect(heard).not.toHaveBeenCalled();
  });

  it('outside the shell hears nothing and fails nothing', () => {
    expect(() => bridgeListen(shellEvents.lastSave, () => {})()).not.toThrow();
  });
});

describe('hasShellMarker', () => {
  it.each([
    ['no shell', undefined, false],
    ['full shell', {}, true],
    ['internals only', { markers: { api: false, invokeFunction: false, metadata: false, flag: false } }, true],
  ])('%s → %s', (_, options, expected) => {
    if (options) shell = installFakeShell(window, options);
    expect(hasShellMarker()).toBe(expected);
  });
});

describe('Channel', () => {
  function collect(): { channel: Channel<string>; seen: string[] } {
    const seen: string[] = [];
    return { channel: new Channel<string>((m) => seen.push(m)), seen };
  }

  it('hands out-of-order messages on by index', () => {
    const { channel, seen } = collect();
    channel.receive({ index: 0, message: 'a' });
    channel.receive({ index: 2, message: 'c' });
    expect(seen).toEqual(['a']);
    channel.receive({ index: 1, message: 'b' });
    expect(seen).toEqual(['a', 'b', 'c']);
  });

  it('waits for the messages before an early end marker, then closes', () => {
    const { channel, seen } = collect();
    channel.receive({ index: 2, end: true });
    channel.receive({ index: 1, message: 'b' });
    expect(seen).toEqual([]);
    channel.receive({ index: 0, message: 'a' });
    expect(seen).toEqual(['a', 'b']);
    channel.receive({ index: 2, message: 'late' });
    expect(seen).toEqual(['a', 'b']);
  });

  it('goes on in order after a handler that throws', async () => {
    const seen: string[] = [];
    const reported: unknown[] = [];
    const onError = (e: unknown) => { reported.push(e); };
    process.on('uncaughtException', onError);
    const channel = new Channel<string>((m) => {
      seen.push(m);
      if (m === 'a') throw new Error('handler');
    });
    channel.receive({ index: 1, message: 'b' });
    channel.receive({ index: 0, message: 'a' });
    expect(seen).toEqual(['a', 'b']);
    await new Promise((r) => setTimeout(r, 0));
    process.off('uncaughtException', onError);
    expect(reported).toHaveLength(1);
  });

  it('skips deliveries of the wrong shape with one line each', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { channel, seen } = collect();
    const odd = [null, 'a', { index: '0', message: 'a' }, { index: -1, message: 'a' }, { index: 0.5, message: 'a' }, { index: 0 }, { index: 0, end: 'yes' }];
    for (const d of odd) expect(() => channel.receive(d as never)).not.toThrow();
    expect(warn.mock.calls).toEqual(odd.map((d) => ['[Channel] 忽略格式不符的通道消息:', d]));
    channel.receive({ index: 0, message: 'a' });
    expect(seen).toEqual(['a']);
  });

  it('ignores a repeated index', () => {
    const { channel, seen } = collect();
    channel.receive({ index: 0, message: 'a' });
    channel.receive({ index: 0, message: 'again' });
    channel.receive({ index: 1, message: 'b' });
    expect(seen).toEqual(['a', 'b']);
  });

  it('travels as the channel prefix and its id, and unregisters with the shim at the end', async () => {
    shell = installFakeShell(window);
    await bridgeInvoke('get_app_version'); // channel up
    const { channel, seen } = collect();
    expect(JSON.stringify({ onEvent: channel })).toBe(`{"onEvent":"__CHANNEL__:${channel.id}"}`);
    shell.deliver({ channel: channel.id, index: 1, message: 'b' });
    shell.deliver({ channel: channel.id, index: 2, end: true });
    shell.deliver({ channel: channel.id, index: 0, message: 'a' });
    expect(seen).toEqual(['a', 'b']);
    const receive = vi.spyOn(channel, 'receive');
    shell.deliver({ channel: channel.id, index: 3, message: 'lost' });
    expect(receive).not.toHaveBeenCalled();
  });
});
