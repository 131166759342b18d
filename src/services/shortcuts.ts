// Keyboard shortcut matching, free of React: the page's one key-down handler applies the list.
import { isInputMethodKey, type KeyState } from '../lib/inputMethod';

export interface KeyboardShortcut {
  key: string;
  ctrlKey?: boolean;
  altKey?: boolean;
  shiftKey?: boolean;
  metaKey?: boolean;
  callback: () => void;
  description?: string;
}

export interface KeyEventLike extends KeyState {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
  preventDefault(): void;
}

/** A text field: an INPUT or TEXTAREA element, or contenteditable="true". */
export function isTextField(element: Element | null | undefined): boolean {
  if (!element) return false;
  const tag = element.tagName;
  return tag === 'INPUT' || tag === 'TEXTAREA' || element.getAttribute('contenteditable') === 'true';
}

function matches(s: KeyboardShortcut, e: KeyEventLike): boolean {
  return (
    typeof e.key === 'string' &&
    s.key.toLowerCase() === e.key.toLowerCase() &&
    Boolean(s.ctrlKey) === e.ctrlKey &&
    Boolean(s.altKey) === e.altKey &&
    Boolean(s.shiftKey) === e.shiftKey &&
    Boolean(s.metaKey) === e.metaKey
  );
}

/** Ctrl+R (without Shift), Ctrl+F/L/T/W keep the browser's own action. */
function keepsBrowserAction(s: KeyboardShortcut): boolean {
  if (!s.ctrlKey) return false;
  const key = s.key.toLowerCase();
  return (key === 'r' && !s.shiftKey) || key === 'f' || key === 'l' || key === 't' || key === 'w';
}

/** Runs at most one shortcut for the event; answers the one that ran. */
export function applyShortcuts(
  shortcuts: readonly KeyboardShortcut[],
  event: KeyEventLike,
  inTextField: boolean,
): KeyboardShortcut | undefined {
  for (const s of shortcuts) {
    if (!matches(s, event)) continue;
    // Plain keys belong to the text being typed.
    if (inTextField && !(s.ctrlKey || s.metaKey || s.altKey)) continue;
    if (!keepsBrowserAction(s)) event.preventDefault();
    // A key of an input method's composition still keeps the engine's action away, but it is
    // typing, not a command.
    if (isInputMethodKey(event)) return undefined;
    s.callback();
    return s;
  }
  return undefined;
}
