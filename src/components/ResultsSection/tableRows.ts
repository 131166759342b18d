// Rows of the profit/loss table: filter, order and the status strip's counts.
import type { ProfitLossItem } from '../../analysis';

export type SortField = 'number' | 'betAmount' | 'profitLoss';
export type SortDirection = 'asc' | 'desc';

export interface SortOrder {
  field: SortField;
  direction: SortDirection;
}

export interface TableSummary {
  totalBetAmount: number;
  profitCount: number;
  lossCount: number;
  neutralCount: number;
  totalCount: number;
}

export const INITIAL_SORT: SortOrder = { field: 'number', direction: 'asc' };

/** The same header flips the direction; another header sorts by it ascending. */
export function nextSortOrder(current: SortOrder, clicked: SortField): SortOrder {
  if (current.field === clicked) {
    return { field: clicked, direction: current.direction === 'asc' ? 'desc' : 'asc' };
  }
  return { field: clicked, direction: 'asc' };
}

export function filterRows(data: readonly ProfitLossItem[], onlyBetNumbers: boolean): ProfitLossItem[] {
  return onlyBetNumbers ? data.filter((r) => r.totalAmount > 0) : data.slice();
}

/** Equal keys stay in ascending number order whichever way the column runs. */
export function sortRows(rows: readonly ProfitLossItem[], order: SortOrder): ProfitLossItem[] {
  const sign = order.direction === 'asc' ? 1 : -1;
  return rows.slice().sort((a, b) => {
    const diff = a[order.field] - b[order.field];
    if (diff !== 0) return sign * diff;
    return a.number - b.number;
  });
}

export function shownRows(
  data: readonly ProfitLossItem[],
  onlyBetNumbers: boolean,
  order: SortOrder,
): ProfitLossItem[] {
  return sortRows(filterRows(data, onlyBetNumbers), order);
}

export function summarizeRows(rows: readonly ProfitLossItem[]): TableSummary {
  const summary: TableSummary = { totalBetAmount: 0, profitCount: 0, lossCount: 0, neutralCount: 0, totalCount: rows.length };
  for (const r of rows) {
    summary.totalBetAmount += r.totalAmount;
    if (r.profitLoss > 0) summary.profitCount += 1;
    else if (r.profitLoss < 0) summary.lossCount += 1;
    else summary.neutralCount += 1;
  }
  return summary;
}

/** The grand total of the formula line: every row, shown or not. */
export function totalOfAllRows(data: readonly ProfitLossItem[]): number {
  return data.reduce((sum, r) => sum + r.totalAmount, 0);
}
