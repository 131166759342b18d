// Record identifiers: a prefix, the creation time in ms and nine random base-36 characters.

const FIVE = 36 ** 5;
const FOUR = 36 ** 4;

/**
 * Nine random base-36 characters (0-9, a-z). A parse makes tens of thousands, so they are drawn
 * as two small integers, whose base-36 text the engine writes fastest.
 */
export function randomBase36(): string {
  const high = Math.floor(Math.random() * FIVE).toString(36).padStart(5, '0');
  return high + Math.floor(Math.random() * FOUR).toString(36).padStart(4, '0');
}

/** "bet_" + ms + "_" + nine base-36 characters. */
export function generateBetId(now: number = Date.now()): string {
  return `bet_${now}_${randomBase36()}`;
}

/** "adjustment-" + number + "-" + ms + "-" + nine base-36 characters. */
export function generateAdjustmentId(number: number, now: number = Date.now()): string {
  return `adjustment-${number}-${now}-${randomBase36()}`;
}
