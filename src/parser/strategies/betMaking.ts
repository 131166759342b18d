// Helpers the strategies share: making bets, dividing amounts, cutting consumed matches out.
import type { ParsedBet, ValidationError } from '../../types';
import { parserText as t } from '../../strings/parser';
import { generateBetId } from '../ids';
import type { ParseContext } from '../ParseContext';
import { isLineBreak, isWhiteSpace } from '../textClasses';
import { MAX_AMOUNT } from '../validators';
import { getZodiacByNumber } from '../zodiac';

export function isValidNumber(n: number): boolean {
  return Number.isInteger(n) && n >= 1 && n <= 49;
}

/**
 * Why no bet may be made of an amount as written, or null when one may. An amount too long for
 * a double reads as Infinity: no stake anyone can pay or store (local storage would keep it as
 * null), so it is refused like any other unusable amount. The bound on one bet applies to the
 * amount as written, before any division over a sign's numbers: that is the figure the
 * customer wrote, and past 2^53 a double no longer holds it exactly.
 */
export function amountProblem(amountText: string, amount: number): ValidationError | null {
  if (!(amount > 0) || !Number.isFinite(amount)) return { field: 'amount', message: t.invalidAmount(amountText) };
  if (amount > MAX_AMOUNT) return { field: 'amount', message: t.amountAboveLimit(amountText) };
  return null;
}

export function makeBet(
  type: string, number: number, amount: number, context: ParseContext,
  zodiac: string | null = getZodiacByNumber(number), timestamp: number = context.timestamp,
): ParsedBet {
  const id = generateBetId();
  const odds = context.config.odds;
  // One object shape per case rather than adding the sign afterwards: parses make many bets.
  return zodiac !== null
    ? { id, number, amount, odds, type, zodiac, timestamp }
    : { id, number, amount, odds, type, timestamp };
}

// Shares already worked out, by count and amount: a paste repeats a few amounts many times,
// and the decimal rounding is the costly part of a share.
const exactShares = new Map<number, Map<number, number>>();
const MAX_KEPT_SHARES = 4096;

/** Share of a sign's number: two decimals from the stored double's exact value, ties up (zodiac, package-zodiac). */
export function shareExact(amount: number, count: number): number {
  let byAmount = exactShares.get(count);
  if (!byAmount) exactShares.set(count, (byAmount = new Map()));
  let share = byAmount.get(amount);
  if (share === undefined) {
    if (byAmount.size >= MAX_KEPT_SHARES) byAmount.clear();
    share = Number((amount / count).toFixed(2));
    byAmount.set(amount, share);
  }
  return share;
}

/** Share of a sign's number: hundredths rounded half up (yixiao). */
export function shareHalfUp(amount: number, count: number): number {
  return Math.round((amount / count) * 100) / 100;
}

export interface Span {
  index: number;
  end: number;
}

/**
 * The text without the consumed spans, trimmed; unchanged when nothing was consumed. A span
 * cut out from inside the text leaves a line break, which no format reads across, so the
 * texts on either side never join into a bet nobody wrote: 「43/200 01.02各100 5/10」 never
 * becomes 「43/2005/10」 (43 × 2005), nor 「47/100,生肖猴2000,42各25」 the one list 「47/100,,42」.
 * What is finally left of a line shows each such break as a space (`shownRest`).
 */
export function cutSpans(text: string, spans: readonly Span[]): string {
  if (spans.length === 0) return text;
  let out = '';
  let at = 0;
  for (const span of spans) {
    out += text.slice(at, span.index) + separatorFor(text, span);
    at = span.end;
  }
  return (out + text.slice(at)).trim();
}

function separatorFor(text: string, span: Span): string {
  if (span.index === 0 || span.end >= text.length) return '';
  return isLineBreak(text.charCodeAt(span.index - 1)) || isLineBreak(text.charCodeAt(span.end)) ? '' : '\n';
}

/**
 * What is left of a line as the user wrote it: a space where bets were cut out, that is for
 * each run of white space that holds a line break. One walk over the rest, however long its
 * runs of white space (a pattern that retries at each of their characters would take the square).
 */
export function shownRest(rest: string): string {
  let out = '';
  let copied = 0;
  for (let i = 0; i < rest.length; i++) {
    if (!isWhiteSpace(rest.charCodeAt(i))) continue;
    let end = i;
    let holdsBreak = false;
    for (; end < rest.length && isWhiteSpace(rest.charCodeAt(end)); end++) if (isLineBreak(rest.charCodeAt(end))) holdsBreak = true;
    if (holdsBreak) {
      out += `${rest.slice(copied, i)} `;
      copied = end;
    }
    i = end - 1;
  }
  return copied === 0 ? rest : out + rest.slice(copied);
}
