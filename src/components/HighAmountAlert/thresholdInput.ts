import { MAX_AMOUNT } from '../../parser/validators';
import { numberOrNaN, type StepRule } from '../../lib/numberText';
import { workspaceText } from '../../strings';

const text = workspaceText.threshold;

/** The arrow keys' steps in the threshold field. */
export const THRESHOLD_STEPS: StepRule = { step: 1, min: 1, max: MAX_AMOUNT };

export type ThresholdReading = { kind: 'accepted'; value: number } | { kind: 'refused'; message: string };

/**
 * The threshold a saved text sets: a whole amount from 1 to the largest amount the page takes.
 * A text that is no number, or a fraction, is refused rather than cut to its integer part.
 */
export function readThreshold(typed: string): ThresholdReading {
  const value = numberOrNaN(typed);
  if (!(value > 0)) return { kind: 'refused', message: text.invalid };
  if (!Number.isInteger(value)) return { kind: 'refused', message: text.notWhole };
  if (value > MAX_AMOUNT) return { kind: 'refused', message: text.tooHigh };
  return { kind: 'accepted', value };
}
