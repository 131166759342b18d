// Records shared by the whole page: a stake, a problem, a manual correction.

/** One stake on one number. Stored as JSON with exactly these keys in the day's record. */
export interface ParsedBet {
  /** "bet_" + creation ms + "_" + nine random base-36 characters. */
  id: string;
  /** 1 to 49. */
  number: number;
  /** Greater than 0; shares of a divided amount are rounded to two decimals. */
  amount: number;
  /** The parser configuration's odds at parse time (not the page's current odds). */
  odds: number;
  /** Strategy name, or several sorted names joined by "+" after merging. */
  type: string;
  /** Sign character the bet was placed through, or the sign of its number. */
  zodiac?: string;
  /** ms since the epoch. */
  timestamp: number;
}

/** A problem reported as a value instead of an exception. */
export interface ValidationError {
  field: string;
  message: string;
}

/** A manual signed correction of one number's stake. */
export interface AdjustmentRecord {
  /** "adjustment-" + number + "-" + creation ms + "-" + nine random base-36 characters. */
  id: string;
  number: number;
  /** Positive to increase, negative to decrease. */
  adjustmentAmount: number;
  timestamp: number;
}

/** One entry of the zodiac table. */
export interface ZodiacInfo {
  name: string;
  numbers: number[];
  emoji: string;
}

/** Sum of amounts and count of bets, per sign or per number. */
export interface AmountTotal {
  totalAmount: number;
  count: number;
}
