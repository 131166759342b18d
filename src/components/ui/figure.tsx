import * as React from 'react';
import { mergeClassNames } from '../../lib/utils';

/** Text sizes a figure steps down through as its text grows: up to 11 characters, 15, longer. */
const STEPS = [
  { upTo: 11, className: 'text-2xl' },
  { upTo: 15, className: 'text-xl' },
  { upTo: Infinity, className: 'text-lg' },
] as const;

export function figureSizeClass(text: string): string {
  return STEPS.find((step) => text.length <= step.upTo)!.className;
}

interface FigureProps extends React.HTMLAttributes<HTMLElement> {
  text: string;
  /** Step the text size down as the figure grows (large figures); off keeps the caller's size. */
  shrink?: boolean;
  as?: 'p' | 'span' | 'div';
}

/**
 * A money figure that is never cut: long ones take a smaller size, and a figure wider than its
 * box wraps after a group separator rather than running under its neighbours.
 */
function Figure({ text, shrink = false, as: Tag = 'p', className, ...props }: FigureProps) {
  const pieces = text.split(',');
  return (
    <Tag className={mergeClassNames('[overflow-wrap:anywhere]', className, shrink && figureSizeClass(text))} {...props}>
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
