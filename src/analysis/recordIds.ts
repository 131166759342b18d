const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

export function randomBase36(length: number, random: () => number = Math.random): string {
  let text = '';
  for (let i = 0; i < length; i++) text += BASE36[Math.floor(random() * 36) % 36];
  return text;
}

/** "adjustment-" + number + "-" + creation ms + "-" + nine random base-36 characters. */
export function generateAdjustmentId(number: number, now: number, random?: () => number): string {
  return `adjustment-${number}-${now}-${randomBase36(9, random)}`;
}
