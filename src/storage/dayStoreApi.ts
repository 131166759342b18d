// The shell's day store as the page calls it: the six day store commands of the bridge contract.
import { bridgeInvoke } from '../services/bridge';
import { bridgeContract } from '../services/contract';
import type { CommandName } from '../services/contract';
import type { AdjustmentRecord, ParsedBet } from '../types';
import type { DayWrite, ListPart } from './dayBackend';

/** The most bets one read may ask for. */
export const BETS_PAGE = 50_000;
/** The longest key a kept copy may have. */
export const COPY_KEY_MAX = 200;
/** The most dates one remove may name. */
export const REMOVE_DATES_MAX = bridgeContract.dayStoreLimits.removeDates;

/**
 * A day as the store answers it. A row the store cannot read is null in its place (a day row's
 * values are all null then); the store keeps its text when a save writes over it.
 */
export interface StoredDayRow {
  date: string;
  createdAt: number | null;
  updatedAt: number | null;
  odds: number | null;
  betCount: number;
  adjustmentRecords: (AdjustmentRecord | null)[];
}

/** One save: the day row, and for each list the stored entries from `from` on replaced by `items`. */
export interface DaySave {
  date: string;
  createdAt: number;
  updatedAt: number;
  odds: number;
  bets: ListPart<ParsedBet>;
  adjustments: ListPart<AdjustmentRecord>;
}

export interface DayStoreApi {
  open(): Promise<{ dates: string[]; movedAside: string | null; logMovedAside: string | null }>;
  load(date: string): Promise<StoredDayRow | null>;
  bets(date: string, from: number, count: number): Promise<(ParsedBet | null)[]>;
  save(day: DaySave): Promise<{ betCount: number; adjustmentCount: number }>;
  remove(dates: string[]): Promise<null>;
  keepCopy(key: string, text: string): Promise<null>;
}

/** Rejects with the shell's failure text, as every bridge call does. */
export type Invoke = (command: string, args: Record<string, unknown>) => Promise<unknown>;

export function dayStoreApi(invoke: Invoke = bridgeInvoke): DayStoreApi {
  const call = <T>(command: CommandName, args: Record<string, unknown> = {}) => invoke(command, args) as Promise<T>;
  return {
    open: () => call('day_store_open'),
    load: (date) => call('day_store_load', { date }),
    bets: (date, from, count) => call('day_store_bets', { date, from, count }),
    save: (day) => call('day_store_save', { ...day }),
    remove: (dates) => call('day_store_remove', { dates }),
    keepCopy: (key, text) => call('day_store_keep_copy', { key: key.slice(0, COPY_KEY_MAX), text }),
  };
}

/** The save of a planned write; exactly the keys the command takes. */
export function toDaySave({ record, bets, adjustments }: Pick<DayWrite, 'record' | 'bets' | 'adjustments'>): DaySave {
  return {
    date: record.date,
    createdAt: record.createdAt,
    updatedAt: record.updatedAt,
    odds: record.odds,
    bets: { from: bets.from, items: bets.items },
    adjustments: { from: adjustments.from, items: adjustments.items },
  };
}
