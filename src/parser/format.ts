// Money text and profit/loss status, as the page shows them.

/** Integer and fraction digits of the shortest decimal form of a finite non-negative double. */
function shortestDigits(value: number): [string, string] {
  const [mantissa, exponentText] = String(value).split('e');
  const [head, tail = ''] = mantissa.split('.');
  const digits = head + tail;
  const point = head.length + (exponentText ? Number(exponentText) : 0);
  if (point <= 0) return ['0', '0'.repeat(-point) + digits];
  if (point >= digits.length) return [digits + '0'.repeat(point - digits.length), ''];
  return [digits.slice(0, point), digits.slice(point)];
}

/** Adds one to a string of decimal digits. */
function incrementDigits(digits: string): string {
  const chars = digits.split('');
  let i = chars.length - 1;
  while (i >= 0 && chars[i] === '9') chars[i--] = '0';
  if (i < 0) return '1' + chars.join('');
  chars[i] = String(Number(chars[i]) + 1);
  return chars.join('');
}

/**
 * zh-CN decimal text with group separators and 0 to 2 fraction digits, rounded half away
 * from zero on the shortest decimal form, as the web view's own locale formatting does
 * (so 1.005 gives "1.01" where toFixed would give "1.00"). No currency sign.
 */
export function formatCurrency(value: number): string {
  if (Number.isNaN(value)) return 'NaN';
  const sign = value < 0 || Object.is(value, -0) ? '-' : '';
  const abs = Math.abs(value);
  if (abs === Infinity) return `${sign}∞`;
  let [int, frac] = shortestDigits(abs);
  if (frac.length > 2) {
    const roundUp = frac[2] >= '5';
    const kept = int + frac.slice(0, 2);
    const rounded = roundUp ? incrementDigits(kept) : kept;
    int = rounded.slice(0, rounded.length - 2);
    frac = rounded.slice(rounded.length - 2);
  }
  int = int.replace(/^0+(?=\d)/, '');
  frac = frac.replace(/0+$/, '');
  const grouped = int.replace(/\B(?=(\d{3})+$)/g, ',');
  return sign + grouped + (frac ? `.${frac}` : '');
}

export type ProfitLossStatus = 'profit' | 'loss' | 'neutral';

/** "profit" above 0, "loss" below 0, "neutral" for 0 and NaN. */
export function getProfitLossStatus(value: number): ProfitLossStatus {
  if (value > 0) return 'profit';
  if (value < 0) return 'loss';
  return 'neutral';
}
