// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import { afterEach, describe, expect, it, vi } from 'vitest';
import contract from '../../../src/services/bridge-contract.json';
import { installFakeShell, type FakeShellHandle } from '../../fake-shell';
import { shimDir } from '../../fake-shell/sources';

const shimFile = (name: string) => readFileSync(`${shimDir}/${name}`, 'utf8');

type Internals = {
  invoke(cmd: string, args?: unknown, options?: { headers?: Record<string, string> }): Promise<unknown>;
  transformCallback(handler: (p: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
};
const w = window as unknown as Record<string, unknown>;
const internals = () => w[contract.markers.internalsObject] as Internals;

let shell: FakeShellHandle | undefined;
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
  vi.useRealTimers();
});

describe('bridge shim source', () => {
  const source = shimFile('bridge-shim.js');
  const literal = (value: string) => source.includes(`'${value}'`);

  it.each([
    ['apiObject', contract.markers.apiObject],
    ['internalsObject', contract.markers.internalsObject],
    ['metadataObject', contract.markers.metadataObject],
    ['invokeFunction', contract.markers.invokeFunction],
    ['globalFlag', contract.markers.globalFlag],
    ['webChannelObject', contract.transport.webChannelObject],
    ['postMethod', contract.transport.postMethod],
    ['deliverSignal', contract.transport.deliverSignal],
    ['channelArgPrefix', contract.channelArgPrefix],
    ['windowLabel', contract.transport.windowLabel],
  ])('names %s as the contract does', (key, value) => {
    expect(source).toContain(`${key}: '${value}'`);
  });

  it.each([
    ['shell-link-script.js', [contract.services.shellOpen.wire]],
    ['dialog-script.js', [contract.services.dialogMessage.wire, contract.services.dialogConfirm.wire]],
    ['opener-link-script.js', [contract.services.openerOpenUrl.wire]],
  ])('%s uses the contract wire names', (file, wires) => {
    const text = shimFile(file);
    for (const name of wires) expect(text).toContain(`'${name}'`);
    expect(text).toContain(contract.markers.internalsObject);
  });

  it('is plain script (no module syntax)', () => {
    expect(source).not.toMatch(/^\s*(import|export)\s/m);
    expect(literal(contract.markers.apiObject)).toBe(true);
  });
});

describe('bridge shim at run time', () => {
  it('defines every marker synchronously, before the channel is up', () => {
    shell = installFakeShell(window, { holdConnection: true });
    expect(typeof w[contract.markers.invokeFunction]).toBe('function');
    const api = w[contract.markers.apiObject] as { invoke: unknown; listen: unknown };
    expect(typeof api.invoke).toBe('function');
    expect(typeof api.listen).toBe('function');
    expect(typeof internals().transformCallback).toBe('function');
    expect(w[contract.markers.globalFlag]).toBe(true);
    expect(w[contract.markers.metadataObject]).toMatchObject({ currentWindow: { label: 'main' } });
  });

  it('queues calls until the channel is up, then sends them in order', async () => {
    shell = installFakeShell(window, { holdConnection: true });
    const first = internals().invoke('get_app_version', {});
    const second = internals().invoke('plugin:app|name', {});
    expect(shell.calls).toHaveLength(0);
    shell.releaseConnection();
    await expect(first).resolves.toBe('3.1.5');
    await expect(second).resolves.toBe('Zembrola');
    expect(shell.calls.map((c) => c.cmd)).toEqual(['get_app_version', 'plugin:app|name']);
  });

  it('rejects with the plain failure text', async () => {
    shell = installFakeShell(window);
    const failure = await internals().invoke('no_such_command', {}).catch((e: unknown) => e);
    expect(failure).toBe('Command no_such_command not found');
  });

  it('settles a request exactly once, ignoring a repeated or unknown reply', async () => {
    shell = installFakeShell(window, { answers: { get_app_name: 'A' } });
    const result = await internals().invoke('get_app_name', {});
    expect(result).toBe('A');
    const id = shell.lastCall('get_app_name')!.id;
    // a late duplicate must not throw or reach anyone
    expect(() => shell!.deliver({ id, ok: false, error: 'late' })).not.toThrow();
    expect(() => shell!.deliver({ id: 999, ok: true, value: 1 })).not.toThrow();
  });

  it.each([
    ['queued before the channel is up', true],
    ['sent on a live channel', false],
  ])('answers a request the channel refuses to take, once, with a plain text (%s)', async (_, held) => {
    shell = installFakeShell(window, { holdConnection: held });
    shell.setPostFailure('get_app_name', 'channel object gone');
    const refused = internals().invoke('get_app_name', {}).catch((e: unknown) => e);
    const next = internals().invoke('get_app_version', {});
    if (held) shell.releaseConnection();
    expect(await refused).toBe('channel object gone');
    await expect(next).resolves.toBe('3.1.5');
  });

  it('answers replies in whatever order they come', async () => {
    vi.useFakeTimers();
    shell = installFakeShell(window, { delays: { get_app_version: 50, get_app_name: 10 } });
    const order: string[] = [];
    const a = internals().invoke('get_app_version', {}).then(() => order.push('version'));
    const b = internals().invoke('get_app_name', {}).then(() => order.push('name'));
    await vi.advanceTimersByTimeAsync(60);
    await Promise.all([a, b]);
    expect(order).toEqual(['name', 'version']);
  });

  it('sends a byte body as base64 with its headers and empty args', async () => {
    shell = installFakeShell(window, { fsScope: 'any' });
    const bytes = new Uint8Array([0, 1, 2, 250, 255]);
    await internals().invoke('plugin:fs|write_file', bytes, { headers: { path: encodeURIComponent('/tmp/a b.xlsx'), options: '{}' } });
    const call = shell.lastCall('plugin:fs|write_file')!;
    expect(call.args).toEqual({});
    expect(call.headers).toEqual({ path: '%2Ftmp%2Fa%20b.xlsx', options: '{}' });
    expect(Array.from(shell.bytesOf(call)!)).toEqual([0, 1, 2, 250, 255]);
    expect(Array.from(shell.fileBytes('/tmp/a b.xlsx')!)).toEqual([0, 1, 2, 250, 255]);
  });

  it('routes channel messages and the end marker to the registered callback', async () => {
    shell = installFakeShell(window);
    await internals().invoke('get_app_version', {}); // the channel is up
    const seen: unknown[] = [];
    const id = internals().transformCallback((p) => seen.push(p));
    shell.deliver({ channel: id, index: 1, message: 'b' });
    shell.deliver({ channel: id, index: 0, message: 'a' });
    shell.deliver({ channel: id, index: 2, end: true });
    internals().unregisterCallback(id);
    shell.deliver({ channel: id, index: 3, message: 'lost' });
    expect(seen).toEqual([{ index: 1, message: 'b' }, { index: 0, message: 'a' }, { index: 2, end: true }]);
  });

  it('ignores malformed deliveries', () => {
    shell = installFakeShell(window);
    expect(() => shell!.deliver('not json')).not.toThrow();
  });
});

describe('page scripts', () => {
  it('alert becomes a message dialog call that is not awaited', async () => {
    shell = installFakeShell(window);
    expect(window.alert('保存失败')).toBeUndefined();
    await vi.waitFor(() => expect(shell!.callsTo('plugin:dialog|message')).toHaveLength(1));
    expect(shell.lastCall('plugin:dialog|message')!.args).toEqual({ message: '保存失败' });
  });

  it.each([true, false])('confirm answers the native dialog (%s)', async (answer) => {
    shell = installFakeShell(window, { confirm: answer });
    const result = (window.confirm as unknown as (m: string) => Promise<boolean>)('清空?');
    await expect(result).resolves.toBe(answer);
    expect(shell.lastCall('plugin:dialog|confirm')!.args).toEqual({ message: '清空?' });
  });

  function clickLink(attrs: Record<string, string>, init: MouseEventInit = {}): MouseEvent {
    const a = document.createElement('a');
    for (const [k, v] of Object.entries(attrs)) a.setAttribute(k, v);
    const span = document.createElement('span');
    a.appendChild(span);
    document.body.appendChild(a);
    const event = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
    span.dispatchEvent(event);
    a.remove();
    return event;
  }

  it.each([
    [{ href: 'https://example.org/x', target: '_blank' }, {}, 'plugin:shell|open', true],
    [{ href: 'mailto:help@example.org', target: '_blank' }, {}, 'plugin:shell|open', true],
    [{ href: 'https://example.org/x' }, {}, null, false],
    [{ href: 'https://example.org/x' }, { ctrlKey: true }, 'plugin:opener|open_url', true],
    [{ href: 'https://example.org/x' }, { ctrlKey: true, altKey: true }, null, false],
    [{ href: 'zembrola://app/local', target: '_blank' }, {}, null, false],
    [{ target: '_blank' }, {}, null, false],
  ])('link %j with %j goes to %s', async (attrs, init, wireName, prevented) => {
    shell = installFakeShell(window);
    const event = clickLink(attrs, init);
    expect(event.defaultPrevented).toBe(prevented);
    await Promise.resolve();
    const sent = shell.calls.map((c) => c.cmd).filter((c) => c.includes('open'));
    expect(sent).toEqual(wireName ? [wireName] : []);
  });
});
