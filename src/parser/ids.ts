// Record identifiers: a prefix, the creation time in ms and nine random base-36 characters.

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';
const BASE36_CODES = Array.from(BASE36, (c) => c.charCodeAt(0));
const RANDOM_LENGTH = 9;
// 36^9 < 2^53: one draw of Math.random gives all nine characters.
const RANDOM_SPACE = 36 ** RANDOM_LENGTH;

/** Writes nine random base-36 character codes at the end of `codes`. */
function fillRandom(codes: number[]): void {
  let n = Math.floor(Math.random() * RANDOM_SPACE);
  for (let i = codes.length - 1; i >= codes.length - RANDOM_LENGTH; i--) {
    codes[i] = BASE36_CODES[n % 36];
    n = Math.floor(n / 36);
  }
}

const tail: number[] = new Array<number>(RANDOM_LENGTH).fill(0);

/** Nine random base-36 characters (0-9, a-z). */
export function randomBase36(): string {
  fillRandom(tail);
  return String.fromCharCode(...tail);
}

let prefixTime = -1;
let betCodes: number[] = [];

/**
 * "bet_" + ms + "_" + nine base-36 characters. A parse makes hundreds of thousands of ids, so
 * each is made in one piece from character codes: a string joined with + would be flattened,
 * at a cost, the first time the duplicate-id check or storage reads it.
 */
export function generateBetId(now: number = Date.now()): string {
  if (now !== prefixTime) {
    prefixTime = now;
    betCodes = Array.from(`bet_${now}_${'0'.repeat(RANDOM_LENGTH)}`, (c) => c.charCodeAt(0));
  }
  fillRandom(betCodes);
  return String.fromCharCode.apply(null, betCodes);
}

/** "adjustment-" + number + "-" + ms + "-" + nine base-36 characters. */
export function generateAdjustmentId(number: number, now: number = Date.now()): string {
  return `adjustment-${number}-${now}-${randomBase36()}`;
}
