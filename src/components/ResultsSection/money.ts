import { formatCurrency } from '../../parser';

/** "¥" and the money text, a negative value keeping its minus sign after "¥". */
export function moneyText(value: number): string {
  return '¥' + formatCurrency(value);
}

/** A signed result: "-" only when negative, then "¥" and the absolute amount. */
export function signedMoneyText(value: number): string {
  return (value < 0 ? '-' : '') + '¥' + formatCurrency(Math.abs(value));
}
