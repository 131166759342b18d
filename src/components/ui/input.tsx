import * as React from 'react';
import { mergeClassNames } from '../../lib/utils';
import { passWheelToPage } from './number-wheel';

type InputProps = React.InputHTMLAttributes<HTMLInputElement> & { ref?: React.Ref<HTMLInputElement> };

function Input({ className, type, onWheel, ...props }: InputProps) {
  return (
    <input
      type={type}
      // A number field is never moved by the wheel: it scrolls the page as over any text.
      onWheel={
        type === 'number'
          ? (event) => {
              passWheelToPage(event);
              onWheel?.(event);
            }
          : onWheel
      }
      className={mergeClassNames(
        'flex h-10 w-full rounded-md border border-input bg-background px-3 py-2 text-sm ring-offset-background placeholder:text-muted-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 disabled:cursor-not-allowed disabled:opacity-50',
        className,
      )}
      {...props}
    />
  );
}

export { Input };
export type { InputProps };
