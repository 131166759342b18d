import * as React from 'react';
import { Input, type InputProps } from './input';
import { isInputMethodKey } from '../../lib/inputMethod';
import { stepNumberText, type StepRule } from '../../lib/numberText';

type NumberFieldProps = Omit<InputProps, 'type' | 'inputMode' | 'value' | 'onChange'> & {
  value: string;
  /** Every new text of the field: typed, pasted or stepped by an arrow key. */
  onTextChange: (text: string) => void;
  steps: StepRule;
  /** Whole numbers only: the numeric keypad instead of the decimal one. */
  whole?: boolean;
};

/**
 * A text field for a number. The engine's number field reshapes what is typed before the page
 * sees it ("48.5.5" arrives as 48.55, "4 5" as 45), so the text is left as typed and read by the
 * page's own rule, and the wheel scrolls the page as over any text. The arrow keys step the value
 * as a number field's do. Keys of an input method's composition never reach onKeyDown.
 */
function NumberField({ value, onTextChange, steps, whole = false, onKeyDown, ...props }: NumberFieldProps) {
  const handleKeyDown = (event: React.KeyboardEvent<HTMLInputElement>) => {
    if (isInputMethodKey(event.nativeEvent)) return;
    const plain = !(event.ctrlKey || event.altKey || event.metaKey);
    if (plain && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      event.preventDefault();
      const stepped = stepNumberText(value, steps, event.key === 'ArrowUp' ? 1 : -1);
      if (stepped !== null) onTextChange(stepped);
      return;
    }
    onKeyDown?.(event);
  };
  return (
    <Input
      type="text"
      inputMode={whole ? 'numeric' : 'decimal'}
      autoComplete="off"
      spellCheck={false}
      value={value}
      onChange={(event) => onTextChange(event.target.value)}
      onKeyDown={handleKeyDown}
      {...props}
    />
  );
}

export { NumberField };
export type { NumberFieldProps };
