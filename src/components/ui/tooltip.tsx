import * as React from 'react';
import { createPortal } from 'react-dom';
import { mergeClassNames } from '../../lib/utils';
import {
  computeTooltipAnchor,
  tooltipTransforms,
  type Anchor,
  type TooltipPosition,
  type TriggerRect,
} from './tooltip-placement';

interface TooltipProps {
  children?: React.ReactNode;
  content: React.ReactNode;
  className?: string;
  delay?: number;
  position?: TooltipPosition;
}

const arrowClasses: Record<TooltipPosition, string> = {
  top: 'left-1/2 -bottom-[4px] -translate-x-1/2',
  bottom: 'left-1/2 -top-[4px] -translate-x-1/2',
  left: 'top-1/2 -right-[4px] -translate-y-1/2',
  right: 'top-1/2 -left-[4px] -translate-y-1/2',
};

function Tooltip({ children, content, className, delay = 300, position = 'top' }: TooltipProps) {
  const triggerRef = React.useRef<HTMLSpanElement>(null);
  const timerRef = React.useRef<ReturnType<typeof setTimeout> | null>(null);
  const [anchor, setAnchor] = React.useState<Anchor | null>(null);

  const cancelTimer = () => {
    if (timerRef.current !== null) {
      clearTimeout(timerRef.current);
      timerRef.current = null;
    }
  };

  React.useEffect(() => cancelTimer, []);

  const handleEnter = () => {
    cancelTimer();
    const element = triggerRef.current;
    const measured = element?.getBoundingClientRect();
    // Measured on entry: the box shows where the trigger was when the pointer arrived.
    const rect: TriggerRect | null = measured
      ? {
          left: measured.left,
          top: measured.top,
          right: measured.right,
          bottom: measured.bottom,
          width: measured.width,
          height: measured.height,
        }
      : null;
    const width = window.innerWidth;
    const height = window.innerHeight;
    timerRef.current = setTimeout(() => {
      timerRef.current = null;
      if (!rect) return;
      setAnchor(computeTooltipAnchor(rect, position, width, height));
    }, delay);
  };

  const handleLeave = () => {
    cancelTimer();
    setAnchor(null);
  };

  return (
    <>
      <span
        ref={triggerRef}
        className="inline-block cursor-help"
        onMouseEnter={handleEnter}
        onMouseLeave={handleLeave}
      >
        {children}
      </span>
      {anchor &&
        createPortal(
          <div
            role="tooltip"
            className={mergeClassNames(
              'pointer-events-none fixed z-[9999] rounded-lg bg-gray-900 px-3 py-2 text-sm text-white shadow-lg',
              className,
            )}
            style={{ left: anchor.x, top: anchor.y, transform: tooltipTransforms[position] }}
          >
            {content}
            <div className={mergeClassNames('absolute h-2 w-2 rotate-45 bg-gray-900', arrowClasses[position])} />
          </div>,
          document.body,
        )}
    </>
  );
}

export { Tooltip };
export type { TooltipProps, TooltipPosition };
