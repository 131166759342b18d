import * as React from 'react';
import { createPortal } from 'react-dom';
import { mergeClassNames } from '../../lib/utils';
import { useFocusTrap } from './focus-trap';

// Every dialog of the page is drawn through Overlay: at the end of document.body, one level
// above the floating controls (quick menu, back-to-top, update panel at level 50), so nothing
// of the page stays clickable over its backdrop. Toasts (100) and tooltips stay above it.

let openOverlays = 0;
const listeners = new Set<() => void>();

function changeOpenOverlays(delta: number): void {
  openOverlays += delta;
  listeners.forEach((listener) => listener());
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** True while any dialog is open: the page's own shortcuts do nothing meanwhile. */
function isOverlayOpen(): boolean {
  return openOverlays > 0;
}

/** True while any dialog is open; the floating controls step out of reach meanwhile. */
function useOverlayOpen(): boolean {
  return React.useSyncExternalStore(
    subscribe,
    () => openOverlays > 0,
    () => false,
  );
}

type OverlayProps = React.HTMLAttributes<HTMLDivElement>;

/**
 * A window-covering layer in document.body that centres its content; open for as long as it is
 * mounted, and keyboard focus stays inside it meanwhile.
 */
function Overlay({ className, children, ...props }: OverlayProps) {
  const layer = React.useRef<HTMLDivElement>(null);
  useFocusTrap(layer);
  React.useEffect(() => {
    changeOpenOverlays(1);
    return () => changeOpenOverlays(-1);
  }, []);

  return createPortal(
    <div
      ref={layer}
      tabIndex={-1}
      className={mergeClassNames('fixed inset-0 z-[60] flex items-center justify-center outline-none', className)}
      {...props}
    >
      {children}
    </div>,
    document.body,
  );
}

export { Overlay, isOverlayOpen, useOverlayOpen };
export type { OverlayProps };
