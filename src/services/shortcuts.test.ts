// @vitest-environment jsdom
import { cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { applyShortcuts, type KeyboardShortcut } from './shortcuts';
import { useKeyboardShortcuts } from './useKeyboardShortcuts';

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

// The page root's list: simulate, export, reset.
function pageList() {
  const simulate = vi.fn();
  const exportBook = vi.fn();
  const reset = vi.fn();
  const list: KeyboardShortcut[] = [
    { key: 's', ctrlKey: true, callback: simulate, description: '模拟开奖' },
    { key: 'e', ctrlKey: true, callback: exportBook, description: '导出' },
    { key: 'r', ctrlKey: true, shiftKey: true, callback: reset, description: '重置' },
  ];
  return { list, simulate, exportBook, reset };
}

function press(key: string, mods: Partial<Record<'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey', boolean>> = {}, target: EventTarget = document) {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  target.dispatchEvent(event);
  return event;
}

describe('applyShortcuts', () => {
  const event = (key: string, mods: Partial<Record<'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey', boolean>> = {}) => ({
    key, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, ...mods, preventDefault: vi.fn(),
  });

  it.each([
    ['Ctrl+S', 's', { ctrlKey: true }, 'simulate', true],
    ['Ctrl+Shift+R resets and stops the hard reload', 'R', { ctrlKey: true, shiftKey: true }, 'reset', true],
    ['Ctrl+Shift+S matches nothing', 's', { ctrlKey: true, shiftKey: true }, null, false],
    ['S without Ctrl matches nothing', 's', {}, null, false],
    ['Ctrl+Meta+S matches nothing', 's', { ctrlKey: true, metaKey: true }, null, false],
    ['upper-case key value', 'S', { ctrlKey: true }, 'simulate', true],
  ])('%s', (_, key, mods, ran, prevented) => {
    const { list, simulate, reset } = pageList();
    const e = event(key, mods);
    applyShortcuts(list, e, false);
    expect(simulate).toHaveBeenCalledTimes(ran === 'simulate' ? 1 : 0);
    expect(reset).toHaveBeenCalledTimes(ran === 'reset' ? 1 : 0);
    expect(e.preventDefault).toHaveBeenCalledTimes(prevented ? 1 : 0);
  });

  it('a shortcut key "S" matches the key value "s"', () => {
    const callback = vi.fn();
    applyShortcuts([{ key: 'S', ctrlKey: true, callback }], event('s', { ctrlKey: true }), false);
    expect(callback).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['r', {}, false],
    ['r', { shiftKey: true }, true],
    ['f', {}, false],
    ['l', {}, false],
    ['t', {}, false],
    ['w', { shiftKey: true }, false],
    ['s', {}, true],
  ])('Ctrl+%s %j: browser action prevented = %s', (key, mods, prevented) => {
    const callback = vi.fn();
    const e = event(key, { ctrlKey: true, ...mods });
    applyShortcuts([{ key, ctrlKey: true, ...mods, callback }], e, false);
    expect(callback).toHaveBeenCalledTimes(1);
    expect(e.preventDefault).toHaveBeenCalledTimes(prevented ? 1 : 0);
  });

  it('in a text field skips plain shortcuts and goes on to a later one', () => {
    const plain = vi.fn();
    const withAlt = vi.fn();
    const list: KeyboardShortcut[] = [{ key: 'k', callback: plain }, { key: 'k', callback: withAlt }, { key: 'x', altKey: true, callback: withAlt }];
    const e = event('k');
    expect(applyShortcuts(list, e, true)).toBeUndefined();
    expect(plain).not.toHaveBeenCalled();
    expect(e.preventDefault).not.toHaveBeenCalled();
    applyShortcuts(list, event('x', { altKey: true }), true);
    expect(withAlt).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['composing', { isComposing: true }],
    ['with the key code 229', { keyCode: 229 }],
  ])('a key of an input method %s runs nothing but still keeps the hard reload away', (_, state) => {
    const { list, reset } = pageList();
    const e = { ...event('R', { ctrlKey: true, shiftKey: true }), ...state };
    expect(applyShortcuts(list, e, true)).toBeUndefined();
    expect(reset).not.toHaveBeenCalled();
    expect(e.preventDefault).toHaveBeenCalledTimes(1);
  });

  it('runs at most one callback per event', () => {
    const a = vi.fn();
    const b = vi.fn();
    applyShortcuts([{ key: 'e', ctrlKey: true, callback: a }, { key: 'E', ctrlKey: true, callback: b }], event('e', { ctrlKey: true }), false);
    expect([a.mock.calls.length, b.mock.calls.length]).toEqual([1, 0]);
  });
});

describe('useKeyboardShortcuts', () => {
  it('Ctrl+S typed inside the bet text area still runs the simulation', () => {
    const { list, simulate } = pageList();
    renderHook(() => useKeyboardShortcuts(list));
    const area = document.createElement('textarea');
    document.body.appendChild(area);
    area.focus();
    expect(press('s', { ctrlKey: true }, area).defaultPrevented).toBe(true);
    expect(simulate).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['input', () => document.createElement('input')],
    ['contenteditable', () => { const d = document.createElement('div'); d.setAttribute('contenteditable', 'true'); d.tabIndex = 0; return d; }],
  ])('a plain shortcut is skipped while %s has focus', (_, make) => {
    const callback = vi.fn();
    const list = [{ key: '?', shiftKey: true, callback }];
    renderHook(() => useKeyboardShortcuts(list));
    const field = make();
    document.body.appendChild(field);
    field.focus();
    expect(document.activeElement).toBe(field);
    press('?', { shiftKey: true }, field);
    expect(callback).not.toHaveBeenCalled();
    field.blur();
    press('?', { shiftKey: true });
    expect(callback).toHaveBeenCalledTimes(1);
  });

  it('listens once, follows the flag and the list, and stops on unmount', () => {
    const { list, exportBook } = pageList();
    const { rerender, unmount } = renderHook(({ l, on }) => useKeyboardShortcuts(l, on), { initialProps: { l: list, on: true } });
    press('e', { ctrlKey: true });
    expect(exportBook).toHaveBeenCalledTimes(1);
    rerender({ l: [...list], on: true });
    press('e', { ctrlKey: true });
    expect(exportBook).toHaveBeenCalledTimes(2); // not twice per press
    rerender({ l: list, on: false });
    expect(press('e', { ctrlKey: true }).defaultPrevented).toBe(false);
    expect(exportBook).toHaveBeenCalledTimes(2);
    rerender({ l: list, on: true });
    unmount();
    press('e', { ctrlKey: true });
    expect(exportBook).toHaveBeenCalledTimes(2);
  });
});
