// Keyboard focus of an open dialog: it moves in when the dialog opens, goes round inside with Tab
// and Shift+Tab, and goes back to the control that opened the dialog when it closes. Behind a
// dialog lie controls that change money at once (重置 asks nothing), so no key may reach them.
import * as React from 'react';
import { afterThisTask } from './next-task';
import { isInputMethodKey } from '../../lib/inputMethod';

const FOCUSABLE = 'a[href], button, input, select, textarea, [tabindex]';

interface Trap {
  container: React.RefObject<HTMLElement | null>;
  /** Where focus was when the dialog opened. */
  opener: Element | null;
  /** The dialog the opener stood in, whose own opener takes over when this one is gone. */
  outer: Trap | null;
}

/** Open dialogs, the one opened last on top: only it handles Tab. */
const open: Trap[] = [];

function candidates(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) => element.tabIndex >= 0 && !(element as HTMLButtonElement).disabled,
  );
}

/** Focuses the first element that takes focus (a hidden one does not); false when none did. */
function focusFirstOf(elements: readonly HTMLElement[]): boolean {
  for (const element of elements) {
    element.focus();
    if (document.activeElement === element) return true;
  }
  return false;
}

/**
 * The next (or previous) element of the dialog after the focused one, round from the end to the
 * start; from outside the dialog, the first (or last). Moved by hand, so that Tab never leaves.
 */
function moveFocus(container: HTMLElement, backwards: boolean): void {
  const elements = candidates(container);
  if (backwards) elements.reverse();
  const at = elements.indexOf(document.activeElement as HTMLElement);
  const after = at === -1 ? elements : [...elements.slice(at + 1), ...elements.slice(0, at)];
  if (!focusFirstOf(after) && !container.contains(document.activeElement)) container.focus();
}

/**
 * Gives focus back to the opener, or to the opener of the dialog it stood in when it is gone.
 * A control that is still out of reach while the closing is drawn (the quick menu's trigger)
 * gets it once the page has drawn it. Focus that something else has taken meanwhile (a dialog
 * opened in this one's place) stays where it is.
 */
function giveFocusBack(trap: Trap, element: HTMLElement | null): void {
  let target: HTMLElement | null = null;
  for (let t: Trap | null = trap; t && !target; t = t.outer) {
    if (t.opener instanceof HTMLElement && t.opener !== document.body && t.opener.isConnected) target = t.opener;
  }
  if (!target) return;
  const give = (): boolean => {
    const active = document.activeElement;
    if (active && active !== document.body && !element?.contains(active)) return true;
    target.focus();
    return document.activeElement === target;
  };
  if (!give()) afterThisTask(give);
}

/**
 * Traps focus in the element behind `container` (give it tabIndex -1) for as long as the calling
 * component is mounted. An element that focused itself on mounting (autoFocus) keeps the focus.
 */
function useFocusTrap(container: React.RefObject<HTMLElement | null>): void {
  // Read while drawing: by the time effects run, an autoFocus field inside has taken the focus.
  const [trap] = React.useState<Trap>(() => {
    const opener = document.activeElement;
    return { container, opener, outer: open.find((t) => t.container.current?.contains(opener)) ?? null };
  });

  React.useLayoutEffect(() => {
    open.push(trap);
    const element = trap.container.current;
    if (element && !element.contains(document.activeElement)) {
      if (!focusFirstOf(candidates(element))) element.focus();
    }
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey || isInputMethodKey(event)) return;
      if (open[open.length - 1] !== trap || !trap.container.current) return;
      event.preventDefault();
      moveFocus(trap.container.current, event.shiftKey);
    };
    document.addEventListener('keydown', onKeyDown, true);
    return () => {
      document.removeEventListener('keydown', onKeyDown, true);
      open.splice(open.indexOf(trap), 1);
      giveFocusBack(trap, element);
    };
  }, [trap]);
}

export { useFocusTrap };
