import * as React from 'react';
import { mergeClassNames } from '../../lib/utils';
import { largestFittingSize } from './fitText';

/** The sizes a large figure steps down through, largest first: the first is its own size. */
const SIZES = [
  { className: 'text-2xl', fontSize: '1.5rem' },
  { className: 'text-xl', fontSize: '1.25rem' },
  { className: 'text-lg', fontSize: '1.125rem' },
  { className: 'text-base', fontSize: '1rem' },
  { className: 'text-sm', fontSize: '0.875rem' },
] as const;
const FONT_SIZES = SIZES.map((size) => size.fontSize);

/**
 * The index into SIZES at which the element's text stands on one line, measured again whenever
 * the text or the element's width changes (the window, the root font size, the layout).
 */
function useFittingSize(ref: React.RefObject<HTMLElement | null>, text: string, enabled: boolean): number {
  const [index, setIndex] = React.useState(0);
  React.useLayoutEffect(() => {
    const element = ref.current;
    if (!enabled || !element) return;
    const fit = () => setIndex(largestFittingSize(element, FONT_SIZES));
    fit();
    if (typeof ResizeObserver === 'undefined') return;
    // Only a new width asks for a new size: the height that a new size brings is no cause.
    let width: number | null = null;
    const observer = new ResizeObserver(([entry]) => {
      if (entry.contentRect.width === width) return;
      width = entry.contentRect.width;
      fit();
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref, text, enabled]);
  return index;
}

interface FigureProps extends React.HTMLAttributes<HTMLElement> {
  text: string;
  /** A large figure: shown at the largest size at which it fits its box on one line. */
  shrink?: boolean;
  as?: 'p' | 'span' | 'div';
}

/**
 * A money figure that is never cut: a large one takes a smaller size before it would take a
 * second line, and a figure wider than its box even so wraps after a group separator rather
 * than running under its neighbours.
 */
function Figure({ text, shrink = false, as: Tag = 'p', className, ...props }: FigureProps) {
  const ref = React.useRef<HTMLElement>(null);
  const size = useFittingSize(ref, text, shrink);
  const pieces = text.split(',');
  return (
    <Tag
      ref={ref as React.RefObject<never>}
      className={mergeClassNames('[overflow-wrap:anywhere]', className, shrink && SIZES[size].className)}
      {...props}
    >
      {pieces.map((piece, i) => (
        <React.Fragment key={i}>
          {piece}
          {i < pieces.length - 1 && (
            <>
              ,<wbr />
            </>
          )}
        </React.Fragment>
      ))}
    </Tag>
  );
}

export { Figure };
export type { FigureProps };
