// The page's one key-down listener on the document, fed by the page root.
import { useEffect } from 'react';
import { applyShortcuts, isTextField, type KeyboardShortcut } from './shortcuts';

export function useKeyboardShortcuts(shortcuts: KeyboardShortcut[], enabled = true): void {
  useEffect(() => {
    if (!enabled) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      applyShortcuts(shortcuts, event, isTextField(document.activeElement));
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [shortcuts, enabled]);
}
