// Record identifiers: a prefix, the creation time in ms and nine random base-36 characters.

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';
const PAIRS: string[] = [];
for (const a of BASE36) for (const b of BASE36) PAIRS.push(a + b);

const pair = (): string => PAIRS[Math.floor(Math.random() * 1296)];

/**
 * Nine random base-36 characters (0-9, a-z). A parse makes tens of thousands of ids, so they
 * are put together from a table of character pairs rather than one character at a time.
 */
export function randomBase36(): string {
  return pair() + pair() + pair() + pair() + BASE36[Math.floor(Math.random() * 36)];
}

let prefixTime = -1;
let prefix = '';

/** "bet_" + ms + "_" + nine base-36 characters. */
export function generateBetId(now: number = Date.now()): string {
  if (now !== prefixTime) {
    prefixTime = now;
    prefix = `bet_${now}_`;
  }
  return prefix + randomBase36();
}

/** "adjustment-" + number + "-" + ms + "-" + nine base-36 characters. */
export function generateAdjustmentId(number: number, now: number = Date.now()): string {
  return `adjustment-${number}-${now}-${randomBase36()}`;
}
