import { DEFAULT_ODDS } from '../../analysis';
import { validateOdds } from '../../parser';
import type { ValidationError } from '../../types';

export { DEFAULT_ODDS };

/** What one text of the odds field means: nothing yet, new odds, or a refusal to show. */
export type OddsReading =
  | { kind: 'pending' }
  | { kind: 'accepted'; value: number }
  | { kind: 'refused'; errors: ValidationError[] };

const PENDING: OddsReading = { kind: 'pending' };

function judge(value: number): OddsReading {
  const errors = validateOdds(value);
  return errors.length > 0 ? { kind: 'refused', errors } : { kind: 'accepted', value };
}

/**
 * Reads the field's text while the person types. A text that is empty, unreadable or still 0
 * ("", "-", "0", "0.") may yet become valid odds, so it changes nothing; any other number is
 * judged now, so typing "45" gives 4 and then 45.
 */
export function readOddsEdit(text: string): OddsReading {
  return Number(text.trim()) === 0 ? PENDING : readOddsCommit(text);
}

/**
 * Reads the text the person leaves in the field (focus lost or Enter): a 0 is now complete and
 * refused; an empty or unreadable text is still nothing.
 */
export function readOddsCommit(text: string): OddsReading {
  const trimmed = text.trim();
  const value = Number(trimmed);
  if (trimmed === '' || Number.isNaN(value)) return PENDING;
  return judge(value);
}
