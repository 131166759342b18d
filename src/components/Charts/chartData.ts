// What the bar chart is given: one datum per plotted number, its colour and the value domain.
import type { ProfitLossItem } from '../../analysis';
import { getProfitLossStatus } from '../../parser';

export type ProfitLossStatus = 'profit' | 'loss' | 'neutral';

export interface ChartDatum {
  number: number;
  profitLoss: number;
  totalAmount: number;
  betCount: number;
  status: ProfitLossStatus;
  isHighlighted: boolean;
}

export const STATUS_COLOURS: Record<ProfitLossStatus, string> = {
  profit: '#16a34a',
  loss: '#dc2626',
  neutral: '#6b7280',
};
export const HIGHLIGHT_COLOUR = '#2563eb';

export function toChartData(
  data: readonly ProfitLossItem[],
  showOnlyBetNumbers: boolean,
  highlightedNumber: number | null | undefined,
): ChartDatum[] {
  const rows = showOnlyBetNumbers ? data.filter((r) => r.totalAmount > 0) : data;
  return rows.map((r) => ({
    number: r.number,
    profitLoss: r.profitLoss,
    totalAmount: r.totalAmount,
    betCount: r.betRecords ? r.betRecords.length : 0,
    status: getProfitLossStatus(r.profitLoss) as ProfitLossStatus,
    isHighlighted: highlightedNumber != null && r.number === highlightedNumber,
  }));
}

export function barColour(d: ChartDatum): string {
  return d.isHighlighted ? HIGHLIGHT_COLOUR : STATUS_COLOURS[d.status];
}

/** A tenth of the span on each side, or 100 when every value is the same. */
export function valueDomain(data: readonly ChartDatum[]): [number, number] {
  if (data.length === 0) return [-100, 100];
  let lo = data[0].profitLoss;
  let hi = lo;
  for (const d of data) {
    if (d.profitLoss < lo) lo = d.profitLoss;
    if (d.profitLoss > hi) hi = d.profitLoss;
  }
  const pad = 0.1 * (hi - lo) || 100;
  return [lo - pad, hi + pad];
}

/**
 * Identity of the plotted values: the plot is created anew whenever it changes, while a new
 * highlighted number alone only recolours the bars.
 */
export function plotIdentity(data: readonly ChartDatum[]): string {
  return data.map((d) => d.number + ':' + d.profitLoss).join('|');
}
