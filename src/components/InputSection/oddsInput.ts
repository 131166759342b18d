import { DEFAULT_ODDS } from '../../analysis';
import { validateOdds } from '../../parser';
import type { ValidationError } from '../../types';

export { DEFAULT_ODDS };

/**
 * Reads one edit of the odds field: an empty or unreadable text and 0 stand for the default odds;
 * anything else is checked by the odds validator.
 */
export function readOddsEdit(text: string): { value: number; errors: ValidationError[] } {
  const parsed = Number.parseFloat(text);
  const value = Number.isNaN(parsed) || parsed === 0 ? DEFAULT_ODDS : parsed;
  return { value, errors: validateOdds(value) };
}
