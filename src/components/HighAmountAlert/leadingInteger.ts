/**
 * The leading base-10 integer of a text: optional blanks and a sign, then the digits up to the first
 * other character (1500.7 gives 1500, 2e3 gives 2); null when there are no digits.
 */
export function parseLeadingInteger(text: string): number | null {
  const value = Number.parseInt(text, 10);
  return Number.isNaN(value) ? null : value;
}
