import { formatCurrency } from '../../parser';
import { resultsText } from '../../strings';

/** "¥" and the money text, a negative value keeping its minus sign after "¥". */
export function moneyText(value: number): string {
  return resultsText.currency + formatCurrency(value);
}

/** A signed result: "-" only when negative, then "¥" and the absolute amount. */
export function signedMoneyText(value: number): string {
  return (value < 0 ? '-' : '') + resultsText.currency + formatCurrency(Math.abs(value));
}
