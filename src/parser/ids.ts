// Record identifiers: a prefix, the creation time in ms and nine random base-36 characters.

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

export function randomBase36(length: number): string {
  let text = '';
  for (let i = 0; i < length; i++) text += BASE36[Math.floor(Math.random() * 36)];
  return text;
}

/** "bet_" + ms + "_" + nine base-36 characters. */
export function generateBetId(now: number = Date.now()): string {
  return `bet_${now}_${randomBase36(9)}`;
}

/** "adjustment-" + number + "-" + ms + "-" + nine base-36 characters. */
export function generateAdjustmentId(number: number, now: number = Date.now()): string {
  return `adjustment-${number}-${now}-${randomBase36(9)}`;
}
