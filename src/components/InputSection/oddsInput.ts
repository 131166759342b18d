import { DEFAULT_ODDS } from '../../analysis';
import { validateOdds } from '../../parser';
import { numberOrNaN, readNumberText, type StepRule } from '../../lib/numberText';
import type { ValidationError } from '../../types';

export { DEFAULT_ODDS };

/** The arrow keys' steps in the odds field. */
export const ODDS_STEPS: StepRule = { step: 0.1, min: 1, max: 1000 };

/** What one text of the odds field means: nothing yet, new odds, or a refusal to show. */
export type OddsReading =
  | { kind: 'pending' }
  | { kind: 'accepted'; value: number }
  | { kind: 'refused'; errors: ValidationError[] };

const PENDING: OddsReading = { kind: 'pending' };

function judge(text: string): OddsReading {
  const value = numberOrNaN(text);
  const errors = validateOdds(value);
  return errors.length > 0 ? { kind: 'refused', errors } : { kind: 'accepted', value };
}

/** Nothing typed yet, or only the first keys of a number ("-", "."). */
function isUnstarted(text: string): boolean {
  const { kind } = readNumberText(text);
  return kind === 'blank' || kind === 'started';
}

/**
 * Reads the field's text while the person types. A text that is empty, only begun or still 0
 * ("", "-", "0", "0.") may yet become valid odds, so it changes nothing; any other text is
 * judged now, so typing "45" gives 4 and then 45, and "48.5.5" is refused as no number.
 */
export function readOddsEdit(text: string): OddsReading {
  if (isUnstarted(text) || numberOrNaN(text) === 0) return PENDING;
  return judge(text);
}

/**
 * Reads the text the person leaves in the field (focus lost or Enter): a 0 is now complete and
 * refused; an empty or only begun text is still nothing.
 */
export function readOddsCommit(text: string): OddsReading {
  return isUnstarted(text) ? PENDING : judge(text);
}
