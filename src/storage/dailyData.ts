// The day's record: its key, its shape, and how a stored value is read back.
import { validateOdds } from '../parser';
import { bridgeContract } from '../services/contract';
import { MAX_AMOUNT } from '../parser/validators';
import type { AdjustmentRecord, ParsedBet } from '../types';
import type { DaySummary } from './retention';

export const DAILY_KEY_PREFIX = 'lottery_daily_data_';
export const CORRUPT_KEY_PREFIX = 'zembrola_corrupt_';
export const DEFAULT_ODDS = 48;
export const RETENTION_DAYS = 7;
export const DAY_MS = 24 * 60 * 60 * 1000;
export const DATE_CHECK_INTERVAL_MS = 60_000;

export interface DailyData {
  /** The UTC day, YYYY-MM-DD. */
  date: string;
  bets: ParsedBet[];
  /** Sum of the bets' amounts; adjustments are not included. */
  totalAmount: number;
  odds: number;
  adjustmentRecords: AdjustmentRecord[];
  createdAt: number;
  updatedAt: number;
}

/** The UTC calendar date of an instant as YYYY-MM-DD. */
export function utcDate(ms: number): string {
  return new Date(ms).toISOString().slice(0, 10);
}

export function dailyKey(date: string): string {
  return DAILY_KEY_PREFIX + date;
}

/** 00:00 UTC of a YYYY-MM-DD text, or null when the text is not such a date. */
export function dayStart(text: string): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return null;
  const ms = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return utcDate(ms) === text ? ms : null;
}

/** A day with nothing to keep: no bet, no adjustment and the default odds. */
export function isEmptyDay(betCount: number, adjustmentCount: number, odds: number): boolean {
  return betCount === 0 && adjustmentCount === 0 && odds === DEFAULT_ODDS;
}

export function sumAmounts(bets: readonly ParsedBet[]): number {
  let total = 0;
  for (const bet of bets) total += bet.amount;
  return total;
}

/** A new record; keys in the order in which the record is first written. */
export function createDailyData(date: string, now: number, odds: number = DEFAULT_ODDS): DailyData {
  return { date, bets: [], totalAmount: 0, odds, adjustmentRecords: [], createdAt: now, updatedAt: now };
}

/**
 * A stored day joined with the work done while it could not be read: that work started from an
 * empty day, so its bets and adjustments come after the stored ones, and odds it set win.
 */
export function mergeDays(stored: DailyData, work: DailyData, now: number): DailyData {
  const bets = [...stored.bets, ...work.bets];
  return {
    ...stored,
    bets,
    totalAmount: sumAmounts(bets),
    odds: work.odds !== DEFAULT_ODDS ? work.odds : stored.odds,
    adjustmentRecords: [...stored.adjustmentRecords, ...work.adjustmentRecords],
    updatedAt: now,
  };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isLotteryNumber(value: unknown): boolean {
  return typeof value === 'number' && Number.isInteger(value) && value >= 1 && value <= 49;
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** An amount the page could have taken: more would make every figure of the day meaningless. */
function isBoundedAmount(value: unknown): value is number {
  return isFiniteNumber(value) && Math.abs(value) <= MAX_AMOUNT;
}

// The keys the page writes, and so the only ones the shell's day store takes.
const BET_KEYS: ReadonlySet<string> = new Set(bridgeContract.dayStoreLimits.betKeys);
const ADJUSTMENT_KEYS: ReadonlySet<string> = new Set(bridgeContract.dayStoreLimits.adjustmentKeys);

function hasOnlyKeys(value: Record<string, unknown>, keys: ReadonlySet<string>): boolean {
  for (const key in value) if (!keys.has(key)) return false;
  return true;
}

function isUsableBet(value: unknown): value is ParsedBet {
  return (
    isRecord(value) && isLotteryNumber(value.number) && isBoundedAmount(value.amount) && value.amount > 0 &&
    hasOnlyKeys(value, BET_KEYS)
  );
}

function isUsableAdjustment(value: unknown): value is AdjustmentRecord {
  return isRecord(value) && isLotteryNumber(value.number) && isBoundedAmount(value.adjustmentAmount) && hasOnlyKeys(value, ADJUSTMENT_KEYS);
}

export function isUsableOdds(value: unknown): value is number {
  return typeof value === 'number' && validateOdds(value).length === 0;
}

/** A stored value that is a record at all: a `date` and a list of `bets`. */
function isDayShaped(value: unknown): value is Record<string, unknown> & { date: string; bets: unknown[] } {
  return isRecord(value) && typeof value.date === 'string' && value.date !== '' && Array.isArray(value.bets);
}

/** What the clean-up needs of a stored value; one that is no record counts as empty. */
export function summaryOfStored(date: string, value: unknown): DaySummary {
  if (!isDayShaped(value)) return { date, empty: true, updatedAt: null };
  const adjustments = Array.isArray(value.adjustmentRecords) ? value.adjustmentRecords.length : 0;
  const odds = isUsableOdds(value.odds) ? value.odds : DEFAULT_ODDS;
  const updatedAt = isFiniteNumber(value.updatedAt) ? value.updatedAt : null;
  return { date, empty: isEmptyDay(value.bets.length, adjustments, odds), updatedAt };
}

export interface ReadDay {
  record: DailyData;
  /** How many stored entries reading left out (bets, adjustments, unusable odds); 0 when none. */
  dropped: number;
}

/** Entries of a stored list value that reading left out; a value that is no list counts as one. */
function droppedOf(stored: unknown, kept: number): number {
  if (stored === undefined) return 0;
  return Array.isArray(stored) ? stored.length - kept : 1;
}

/**
 * The record stored under a date, or null when the value is not one (no `date`, or `bets`
 * not a list). A partly damaged record keeps what can be used: bets and adjustments that could
 * never have been entered are dropped and unusable odds fall back to the default, so one bad
 * entry cannot break the day's analysis; `dropped` then says how much more the stored text holds.
 */
export function readDailyData(value: unknown, date: string, now: number): ReadDay | null {
  if (!isDayShaped(value)) return null;
  const bets = value.bets.filter(isUsableBet);
  const storedAdjustments = value.adjustmentRecords;
  const adjustmentRecords = Array.isArray(storedAdjustments) ? storedAdjustments.filter(isUsableAdjustment) : [];
  const oddsUsable = isUsableOdds(value.odds);
  const dropped =
    value.bets.length - bets.length +
    droppedOf(storedAdjustments, adjustmentRecords.length) +
    (value.odds !== undefined && !oddsUsable ? 1 : 0);
  const record: DailyData = {
    // The key decides the day: writes go back under the key the record was read from.
    date,
    bets,
    totalAmount: sumAmounts(bets),
    odds: oddsUsable ? (value.odds as number) : DEFAULT_ODDS,
    adjustmentRecords,
    createdAt: isFiniteNumber(value.createdAt) ? value.createdAt : now,
    updatedAt: isFiniteNumber(value.updatedAt) ? value.updatedAt : now,
  };
  return { record, dropped };
}

/**
 * How many entries a stored value that is no record at all leaves unread: its bets and
 * adjustments as far as they can be counted, and at least one (the record itself).
 */
export function entriesOfUnreadable(value: unknown): number {
  if (!isRecord(value)) return 1;
  const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);
  return Math.max(1, count(value.bets) + count(value.adjustmentRecords));
}
