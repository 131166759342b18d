// How the page's number fields read their text: the whole text is one plain decimal number, or
// nothing is read. Nothing is guessed at: "48.5.5", "4 5", "2e3" and "1,000" are unreadable,
// never 48.55, 45, 2000 or 1.

export type NumberText =
  | { kind: 'blank' }
  /** "-", "." or "-.": the first keys of a number that is not one yet. */
  | { kind: 'started' }
  | { kind: 'number'; value: number }
  | { kind: 'unreadable' };

// ASCII digits only, an optional leading minus and at most one point; blanks only around it.
const NUMBER = /^-?(?:\d+\.?\d*|\.\d+)$/;
const STARTED = /^-?\.?$/;

export function readNumberText(text: string): NumberText {
  const trimmed = text.trim();
  if (trimmed === '') return { kind: 'blank' };
  if (NUMBER.test(trimmed)) return { kind: 'number', value: Number(trimmed) };
  if (STARTED.test(trimmed)) return { kind: 'started' };
  return { kind: 'unreadable' };
}

/** The number a text reads as, or NaN when it reads as none: the validators' "not a number". */
export function numberOrNaN(text: string): number {
  const reading = readNumberText(text);
  return reading.kind === 'number' ? reading.value : Number.NaN;
}

/**
 * The integer part of the number a text reads as (2000.9 gives 2000, -5.5 gives -5), or NaN when
 * it reads as none: a whole decimal may carry a fraction, but "2e3" is still no number.
 */
export function integerPartOrNaN(text: string): number {
  return Math.trunc(numberOrNaN(text));
}

export interface StepRule {
  step: number;
  min: number;
  max: number;
}

const placesOf = (value: number) => (String(value).split('.')[1] ?? '').length;

/**
 * The text after one arrow key, as a number field steps: to the next point of the grid
 * min + k × step in that direction (from off the grid, to the nearest one), kept within min and
 * max. A text that reads as no number, or a value already at the end it moves to, is left
 * alone (null).
 */
export function stepNumberText(text: string, rule: StepRule, direction: 1 | -1): string | null {
  const reading = readNumberText(text);
  if (reading.kind !== 'number') return null;
  const { value } = reading;
  if (direction > 0 ? value >= rule.max : value <= rule.min) return null;
  // The tolerance keeps 45 on the grid of 0.1 although (45 - 1) / 0.1 is 439.99999999999994.
  const position = (value - rule.min) / rule.step;
  const k = direction > 0 ? Math.floor(position + 1e-9) + 1 : Math.ceil(position - 1e-9) - 1;
  const places = Math.max(placesOf(rule.step), placesOf(rule.min));
  const next = Number((rule.min + k * rule.step).toFixed(places));
  return String(Math.min(rule.max, Math.max(rule.min, next)));
}
