// The five sheets of the analysis workbook as plain rows: (column title → value) in column
// order. Money is formatted text; numbers and counts stay numbers so a spreadsheet can sort them.
import type { AnalysisResult, ProfitLossItem } from '../analysis/types';
import { formatCurrency } from '../parser';
import { bookText } from '../strings/book';

export type CellValue = string | number;
export interface Sheet {
  name: string;
  header: string[];
  rows: Record<string, CellValue>[];
}

const W = bookText.workbook;
const EMPTY = '';

// The engine's percent format scales the shortest decimal form of x by 100 and rounds halves
// away from zero, like the money texts; x * 100 in binary would turn 0.0015 into 0.1499….
const percentFormat = (digits: number) =>
  new Intl.NumberFormat('en-US', { style: 'percent', minimumFractionDigits: digits, maximumFractionDigits: digits, useGrouping: false });
const percentFormats = { 1: percentFormat(1), 2: percentFormat(2) };

/** x × 100 with a fixed number of decimals and "%"; halves go away from zero. */
export function percent(x: number, digits: 1 | 2): string {
  // -0 is a share of nothing and reads "0.0%"; a small negative share keeps its sign ("-0.0%").
  return percentFormats[digits].format(x === 0 ? 0 : x);
}

export function profitLossStatus(profitLoss: number): string {
  if (profitLoss > 0) return W.status.profit;
  if (profitLoss < 0) return W.status.loss;
  return W.status.neutral;
}

const joinNumbers = (numbers: readonly number[]) => numbers.join(W.numberSeparator);

/** Rows whose stakes and adjustments add up to more than nothing. */
export function stakedRows(result: AnalysisResult): ProfitLossItem[] {
  return result.profitLossData.filter((row) => row.totalAmount > 0);
}

function sumTotals(rows: readonly ProfitLossItem[]): number {
  let sum = 0;
  for (const row of rows) sum += row.totalAmount;
  return sum;
}

function sheet(name: string, columns: Record<string, string>, rows: CellValue[][]): Sheet {
  const header = Object.values(columns);
  return {
    name,
    header,
    rows: rows.map((values) => Object.fromEntries(header.map((title, i) => [title, values[i] ?? EMPTY]))),
  };
}

function numberRows(rows: readonly ProfitLossItem[]): CellValue[][] {
  return rows.map((row) => [row.number, formatCurrency(row.betAmount), formatCurrency(row.profitLoss), profitLossStatus(row.profitLoss)]);
}

export function profitLossSheet(result: AnalysisResult): Sheet {
  const rows = result.profitLossData.filter((row) => row.totalAmount > 0 || row.profitLoss !== result.totalBets);
  return sheet(W.sheets.profitLoss, W.rowColumns, numberRows(rows));
}

export function completeDataSheet(result: AnalysisResult): Sheet {
  return sheet(W.sheets.complete, W.rowColumns, numberRows(result.profitLossData));
}

export function summarySheet(result: AnalysisResult): Sheet {
  const R = W.summaryRows;
  const { totalBets, worstLoss, safestProfit } = result;
  return sheet(W.sheets.summary, W.summaryColumns, [
    [R.totalBets, formatCurrency(totalBets)],
    [R.stakedCount, stakedRows(result).length],
    [R.worstNumbers, joinNumbers(result.worstNumbers)],
    [R.worstLoss, formatCurrency(worstLoss)],
    [R.safestNumbers, joinNumbers(result.safestNumbers)],
    [R.safestProfit, formatCurrency(safestProfit)],
    [R.range, formatCurrency(worstLoss) + R.rangeSeparator + formatCurrency(safestProfit)],
    [R.spread, formatCurrency(safestProfit - worstLoss)],
  ]);
}

export function statisticsSheet(result: AnalysisResult): Sheet {
  const R = W.statisticsRows;
  const { totalBets, worstLoss, safestProfit } = result;
  const staked = stakedRows(result);
  const count = staked.length;
  const ofStaked = (n: number) => (count === 0 ? W.zeroShare : percent(n / count, 1));
  const ofTotal = (x: number) => (totalBets > 0 ? percent(x / totalBets, 1) : W.zeroShare);
  const group = (label: string, rows: ProfitLossItem[]): CellValue[] => [
    label,
    rows.length,
    formatCurrency(sumTotals(rows)),
    ofStaked(rows.length),
  ];
  const orNone = (numbers: readonly number[]) => (numbers.length > 0 ? joinNumbers(numbers) : R.none);
  return sheet(W.sheets.statistics, W.statisticsColumns, [
    [R.betsHeading, EMPTY, EMPTY, EMPTY],
    [R.stakedNumbers, count, formatCurrency(totalBets), W.fullShare],
    group(R.profitNumbers, staked.filter((row) => row.profitLoss > 0)),
    group(R.lossNumbers, staked.filter((row) => row.profitLoss < 0)),
    group(R.evenNumbers, staked.filter((row) => row.profitLoss === 0)),
    [EMPTY, EMPTY, EMPTY, EMPTY],
    [R.riskHeading, EMPTY, EMPTY, EMPTY],
    [R.highestRisk, orNone(result.worstNumbers), formatCurrency(worstLoss), ofTotal(Math.abs(worstLoss))],
    [R.safest, orNone(result.safestNumbers), formatCurrency(safestProfit), ofTotal(safestProfit)],
    [R.spread, formatCurrency(safestProfit - worstLoss), EMPTY, ofTotal(safestProfit - worstLoss)],
  ]);
}

/** Contiguous amount ranges: every staked total falls in exactly one (upper bound included). */
export const AMOUNT_BUCKETS: readonly { label: string; above: number; upTo: number }[] = [
  { label: '0-100', above: 0, upTo: 100 },
  { label: '101-500', above: 100, upTo: 500 },
  { label: '501-1000', above: 500, upTo: 1000 },
  { label: '1001-5000', above: 1000, upTo: 5000 },
  { label: '5000+', above: 5000, upTo: Infinity },
];

export function distributionSheet(result: AnalysisResult): Sheet {
  const R = W.distributionRows;
  const { totalBets } = result;
  const staked = stakedRows(result);
  const count = staked.length;
  const totals = staked.map((row) => row.totalAmount);
  const min = count > 0 ? Math.min(...totals) : 0;
  const max = count > 0 ? Math.max(...totals) : 0;
  const mean = count > 0 ? sumTotals(staked) / count : 0;
  const share = (x: number, digits: 1 | 2) => (count > 0 && totalBets > 0 ? percent(x / totalBets, digits) : W.zeroShare);
  const buckets = AMOUNT_BUCKETS.map(({ label, above, upTo }): CellValue[] => {
    const inBucket = staked.filter((row) => row.totalAmount > above && row.totalAmount <= upTo);
    const sum = sumTotals(inBucket);
    return [
      label + R.bucketSuffix,
      inBucket.length,
      formatCurrency(sum),
      formatCurrency(inBucket.length > 0 ? sum / inBucket.length : 0),
      share(sum, 1),
    ];
  });
  return sheet(W.sheets.distribution, W.distributionColumns, [
    [R.heading, EMPTY, EMPTY, EMPTY, EMPTY],
    [R.smallest, '1', formatCurrency(min), formatCurrency(min), share(min, 2)],
    [R.largest, '1', formatCurrency(max), formatCurrency(max), share(max, 2)],
    [R.mean, count, formatCurrency(totalBets), formatCurrency(mean), W.fullShare],
    [EMPTY, EMPTY, EMPTY, EMPTY, EMPTY],
    ...buckets,
  ]);
}
