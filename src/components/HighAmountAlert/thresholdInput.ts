import { MAX_AMOUNT } from '../../parser/validators';
import { integerPartOrNaN, type StepRule } from '../../lib/numberText';
import { workspaceText } from '../../strings';

const text = workspaceText.threshold;

/** The arrow keys' steps in the threshold field. */
export const THRESHOLD_STEPS: StepRule = { step: 1, min: 1, max: MAX_AMOUNT };

export type ThresholdReading = { kind: 'accepted'; value: number } | { kind: 'refused'; message: string };

/**
 * The threshold a saved text sets: the integer part of the number typed (2000.9 sets 2000), from 1
 * to the largest amount the page takes. A text that is no number as a whole ("2e3") is refused.
 */
export function readThreshold(typed: string): ThresholdReading {
  const value = integerPartOrNaN(typed);
  if (!(value > 0)) return { kind: 'refused', message: text.invalid };
  if (value > MAX_AMOUNT) return { kind: 'refused', message: text.tooHigh };
  return { kind: 'accepted', value };
}
