import { useMemo } from 'react';
import {
  Bar,
  BarChart,
  CartesianGrid,
  Cell,
  ReferenceLine,
  ResponsiveContainer,
  Tooltip,
  XAxis,
  YAxis,
  type TooltipContentProps,
} from 'recharts';
import type { ProfitLossItem } from '../../analysis';
import { formatCurrency } from '../../parser';
import { resultsText } from '../../strings';
import { mergeClassNames } from '../../lib/utils';
import { signedMoneyText } from '../ResultsSection/money';
import {
  barColour,
  HIGHLIGHT_COLOUR,
  labelledNumbers,
  plotIdentity,
  STATUS_COLOURS,
  toChartData,
  valueDomain,
  valueAxisWidth,
  valueTicks,
  type ChartDatum,
} from './chartData';

export interface ProfitLossChartProps {
  data: ProfitLossItem[];
  highlightedNumber?: number | null;
  showOnlyBetNumbers?: boolean;
  height?: number;
}

const c = resultsText.chart;
const TICK_FONT_SIZE = 12;
const tickText = (value: number) => resultsText.currency + formatCurrency(value);

const STATUS_TEXT = {
  profit: { className: 'text-green-600', label: resultsText.status.profit },
  loss: { className: 'text-red-600', label: resultsText.status.loss },
  neutral: { className: 'text-gray-600', label: resultsText.status.neutral },
} as const;

function ChartTooltip({ active, payload }: Pick<TooltipContentProps, 'active' | 'payload'>) {
  if (!active || !payload || payload.length === 0) return null;
  const datum = payload[0].payload as ChartDatum;
  const status = STATUS_TEXT[datum.status];
  return (
    <div className="rounded-lg border border-gray-200 bg-white p-3 shadow-lg" data-testid="chart-tooltip">
      <p className="font-bold text-gray-800">{c.tipNumber + datum.number}</p>
      <p className="text-sm text-gray-600">{c.tipBetCount + datum.betCount + c.tipTimesSuffix}</p>
      <p className="text-sm text-gray-600">{c.tipBetAmount + formatCurrency(datum.totalAmount)}</p>
      <p className={mergeClassNames('text-sm font-medium', status.className)}>{c.tipProfitLoss + signedMoneyText(datum.profitLoss)}</p>
      <p className="text-xs text-gray-500">{c.tipStatus + status.label}</p>
    </div>
  );
}

interface TickProps {
  x?: number | string;
  y?: number | string;
  payload?: { value: number };
}

function NumberTick({ x = 0, y = 0, payload, highlighted, labelled }: TickProps & { highlighted: number | null; labelled: Set<number> }) {
  const value = payload?.value;
  if (value == null || !labelled.has(value)) return <g />;
  const isHighlighted = value === highlighted;
  return (
    <text
      x={Number(x)}
      y={Number(y) + 16}
      textAnchor="middle"
      fontSize={12}
      fill={isHighlighted ? HIGHLIGHT_COLOUR : '#6b7280'}
      fontWeight={isHighlighted ? 'bold' : 'normal'}
      data-highlighted={isHighlighted || undefined}
      className="chart-number-tick"
    >
      {value}
    </text>
  );
}

const LEGEND: { colour: string; label: string }[] = [
  { colour: STATUS_COLOURS.profit, label: c.legendProfit },
  { colour: STATUS_COLOURS.loss, label: c.legendLoss },
  { colour: STATUS_COLOURS.neutral, label: c.legendNeutral },
];

export function ProfitLossChart({ data, highlightedNumber = null, showOnlyBetNumbers = false, height = 400 }: ProfitLossChartProps) {
  const chartData = useMemo(
    () => toChartData(data, showOnlyBetNumbers, highlightedNumber),
    [data, showOnlyBetNumbers, highlightedNumber],
  );
  const identity = plotIdentity(chartData);
  const domain = useMemo(() => valueDomain(chartData), [chartData]);
  const ticks = useMemo(() => valueTicks(domain), [domain]);
  const axisWidth = useMemo(() => valueAxisWidth(ticks.map(tickText), TICK_FONT_SIZE), [ticks]);
  const labelled = useMemo(() => labelledNumbers(chartData), [chartData]);

  if (chartData.length === 0) {
    return (
      <div className="flex h-[16rem] flex-col items-center justify-center text-gray-500" data-testid="chart-empty">
        <p>{c.emptyTitle}</p>
        <p className="text-sm">{c.emptyHint}</p>
      </div>
    );
  }

  const legend = highlightedNumber != null ? [...LEGEND, { colour: HIGHLIGHT_COLOUR, label: c.legendDrawn }] : LEGEND;

  return (
    <div className="space-y-4" data-testid="profit-loss-chart" data-domain={domain.join(',')}>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="text-lg font-semibold text-gray-800">{c.heading}</h3>
        <div className="flex flex-wrap items-center gap-4 text-sm text-gray-600" data-testid="chart-legend">
          {legend.map((entry) => (
            <span key={entry.label} className="flex items-center gap-1">
              <span className="inline-block h-3 w-3 rounded-sm" style={{ backgroundColor: entry.colour }} />
              {entry.label}
            </span>
          ))}
        </div>
      </div>

      <div style={{ width: '100%', height }}>
        {/* A new plot whenever the plotted values change; a new drawn number only recolours. */}
        <ResponsiveContainer key={identity} width="100%" height="100%">
          <BarChart data={chartData} margin={{ top: 20, right: 30, left: 20, bottom: 20 }}>
            <CartesianGrid strokeDasharray="3 3" stroke="#e5e7eb" />
            <XAxis
              dataKey="number"
              // Every number keeps its text, so the drawn number's tick is never thinned away.
              interval={0}
              axisLine={{ stroke: '#d1d5db' }}
              tickLine={{ stroke: '#d1d5db' }}
              tick={(props: TickProps) => <NumberTick {...props} highlighted={highlightedNumber} labelled={labelled} />}
            />
            <YAxis
              domain={domain}
              ticks={ticks}
              allowDataOverflow
              width={axisWidth}
              tickFormatter={tickText}
              tick={{ fontSize: TICK_FONT_SIZE, fill: '#6b7280' }}
              axisLine={{ stroke: '#d1d5db' }}
              tickLine={{ stroke: '#d1d5db' }}
            />
            <ReferenceLine y={0} stroke="#6b7280" strokeDasharray="2 2" />
            <Tooltip
              content={(props: TooltipContentProps) => <ChartTooltip active={props.active} payload={props.payload} />}
              cursor={{ fill: 'rgba(0, 0, 0, 0.1)' }}
              allowEscapeViewBox={{ x: false, y: false }}
            />
            <Bar dataKey="profitLoss" radius={[2, 2, 0, 0]} stroke="none" isAnimationActive={false}>
              {chartData.map((d) => (
                <Cell key={d.number} fill={barColour(d)} data-number={d.number} />
              ))}
            </Bar>
          </BarChart>
        </ResponsiveContainer>
      </div>

      <div className="space-y-1 text-xs text-gray-500">
        <p>{c.noteColours}</p>
        <p>{c.noteDrawn}</p>
        <p>{c.noteHover}</p>
        <p>{c.noteZero}</p>
      </div>
    </div>
  );
}
