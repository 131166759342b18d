import { validateOdds } from '../../parser';
import type { ValidationError } from '../../types';

export const DEFAULT_ODDS = 48;

/**
 * Reads one edit of the odds field: an empty or unreadable text and 0 stand for the default odds;
 * anything else is checked by the odds validator.
 */
export function readOddsEdit(text: string): { value: number; errors: ValidationError[] } {
  const parsed = Number.parseFloat(text);
  const value = Number.isNaN(parsed) || parsed === 0 ? DEFAULT_ODDS : parsed;
  return { value, errors: validateOdds(value) };
}
