export { ProfitLossChart } from './ProfitLossChart';
export type { ProfitLossChartProps } from './ProfitLossChart';
