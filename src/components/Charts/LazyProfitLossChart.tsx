// The chart's drawing library is a large part of the page: it is fetched after the first paint,
// with an empty box of the plot's height in its place until then.
import { lazy, Suspense } from 'react';
import type { ProfitLossChartProps } from './ProfitLossChart';

const Chart = lazy(() => import('./ProfitLossChart').then((module) => ({ default: module.ProfitLossChart })));

export function ProfitLossChart(props: ProfitLossChartProps) {
  return (
    <Suspense fallback={<div style={{ height: props.height ?? 400 }} aria-hidden />}>
      <Chart {...props} />
    </Suspense>
  );
}
