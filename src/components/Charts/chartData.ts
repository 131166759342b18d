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

/** Round value-axis ticks (steps of 1, 2 or 5 times a power of ten) inside the domain. */
export function valueTicks([lo, hi]: [number, number], target = 6): number[] {
  const span = hi - lo;
  if (!(span > 0)) return [lo];
  const raw = span / target;
  const magnitude = Math.pow(10, Math.floor(Math.log10(raw)));
  const norm = raw / magnitude;
  const step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
  const ticks: number[] = [];
  // Tolerances and the precision cut keep decimal steps from drifting (0.1 × 18 ≠ 1.8).
  const slack = step * 1e-9;
  for (let k = Math.ceil((lo - slack) / step); k * step <= hi + slack; k++) ticks.push(Number((k * step).toPrecision(12)));
  return ticks;
}

/**
 * The numbers that get a category text. 49 texts of 12 px do not fit side by side, so a long
 * row labels every other number; the drawn number always keeps its text, its neighbours give
 * way to it.
 */
export function labelledNumbers(data: readonly ChartDatum[]): Set<number> {
  const all = new Set(data.map((d) => d.number));
  if (data.length <= 25) return all;
  const shown = new Set<number>();
  data.forEach((d, i) => {
    if (i % 2 === 0) shown.add(d.number);
  });
  const h = data.findIndex((d) => d.isHighlighted);
  if (h >= 0) {
    shown.add(data[h].number);
    if (h % 2 === 1) {
      if (h > 0) shown.delete(data[h - 1].number);
      if (h < data.length - 1) shown.delete(data[h + 1].number);
    }
  }
  return shown;
}

/** Width of one character of a value tick, in em: digits and the yen sign wide, marks narrow (generous for any sans face). */
const charEm = (ch: string) => (/[0-9¥￥]/.test(ch) ? 0.62 : 0.36);
const TICK_CLEARANCE = 14;
const MIN_AXIS_WIDTH = 60;

/** The value axis's width so that its longest tick text is drawn whole, never cut at the left. */
export function valueAxisWidth(labels: readonly string[], fontSize: number): number {
  let widest = 0;
  for (const label of labels) {
    let em = 0;
    for (const ch of label) em += charEm(ch);
    widest = Math.max(widest, em * fontSize);
  }
  return Math.max(MIN_AXIS_WIDTH, Math.ceil(widest + TICK_CLEARANCE));
}
