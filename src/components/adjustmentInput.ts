import { MAX_AMOUNT } from '../parser/validators';
import { readNumberText, type StepRule } from '../lib/numberText';
import { workspaceText } from '../strings';

const text = workspaceText.adjust;

/** The arrow keys' steps in the adjustment field. */
export const ADJUSTMENT_STEPS: StepRule = { step: 0.01, min: 0, max: MAX_AMOUNT };

/**
 * What the adjustment field's text means: nothing to confirm (empty, 0 or less), an amount, or a
 * text that is refused with a message (no number, or more than the page takes).
 */
export type AdjustmentReading =
  | { kind: 'none' }
  | { kind: 'accepted'; value: number }
  | { kind: 'refused'; message: string };

export function readAdjustment(typed: string): AdjustmentReading {
  const reading = readNumberText(typed);
  if (reading.kind === 'unreadable') return { kind: 'refused', message: text.notNumber };
  if (reading.kind !== 'number' || !(reading.value > 0)) return { kind: 'none' };
  if (reading.value > MAX_AMOUNT) return { kind: 'refused', message: text.tooHigh };
  return { kind: 'accepted', value: reading.value };
}
