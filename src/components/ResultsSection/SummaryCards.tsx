import type { ReactNode } from 'react';
import { AlertTriangle, Shield, TrendingDown, TrendingUp } from 'lucide-react';
import { formatCurrency } from '../../parser';
import { resultsText } from '../../strings';
import { mergeClassNames } from '../../lib/utils';
import { Tooltip } from '../ui/tooltip';
import { Figure } from '../ui/figure';
import { moneyText } from './money';
import { countFigure, numberList, safestFootnote, worstFootnote, type ResultsSummary } from './summary';
import { RISK_LOOK } from './riskLook';

const k = resultsText.cards;

interface CardProps {
  testId: string;
  className: string;
  labelClass: string;
  figureClass: string;
  iconClass: string;
  icon: typeof TrendingUp;
  label: string;
  figure: string;
  footnote: string;
  tip: ReactNode;
}

function SummaryCard({ testId, className, labelClass, figureClass, iconClass, icon: Icon, label, figure, footnote, tip }: CardProps) {
  return (
    <Tooltip position="bottom" content={<div className="max-w-[20rem]">{tip}</div>}>
      <div data-testid={testId} className={mergeClassNames('rounded-lg border p-4 transition-colors', className)}>
        <div className="flex items-center justify-between gap-2">
          <div className="min-w-0 flex-1">
            <p className={mergeClassNames('text-sm font-medium', labelClass)}>{label}</p>
            <Figure shrink className={mergeClassNames('font-bold', figureClass)} data-testid={testId + '-figure'} text={figure} />
            <Figure className={mergeClassNames('text-xs', labelClass)} data-testid={testId + '-footnote'} text={footnote} />
          </div>
          <Icon className={mergeClassNames('h-8 w-8 shrink-0', iconClass)} aria-hidden />
        </div>
      </div>
    </Tooltip>
  );
}

function TipTitle({ children }: { children: ReactNode }) {
  return <p className="mb-1 font-bold">{children}</p>;
}

export function SummaryCards({ summary, lossNumbers }: { summary: ResultsSummary; lossNumbers: number[] }) {
  const risk = RISK_LOOK[summary.riskLevel];
  return (
    <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-4">
      <SummaryCard
        testId="card-total"
        className="border-blue-200 bg-blue-50 hover:bg-blue-100"
        labelClass="text-blue-600"
        figureClass="text-blue-700"
        iconClass="text-blue-400"
        icon={TrendingUp}
        label={k.totalLabel}
        figure={moneyText(summary.totalBets)}
        footnote={k.betNumbersPrefix + summary.betNumbersCount + k.betNumbersSuffix}
        tip={
          <>
            <TipTitle>{k.totalLabel}</TipTitle>
            <p>{k.tipTotalCount + summary.betNumbersCount + k.betNumbersSuffix}</p>
            <p>{k.tipTotalIncome + formatCurrency(summary.totalBets)}</p>
          </>
        }
      />
      <SummaryCard
        testId="card-worst"
        className="border-red-200 bg-red-50 hover:bg-red-100"
        labelClass="text-red-600"
        figureClass="text-red-700"
        iconClass="text-red-400"
        icon={AlertTriangle}
        label={k.worstLabel}
        figure={countFigure(summary.worstNumbers)}
        footnote={worstFootnote(summary)}
        tip={
          <>
            <TipTitle>{k.worstLabel}</TipTitle>
            <p>
              {k.tipNumbers}
              <span className="text-red-300">{numberList(summary.worstNumbers)}</span>
            </p>
            <p>{k.tipMaxLoss + formatCurrency(Math.abs(summary.worstLoss))}</p>
            <p className="text-red-300">{k.tipAvoid}</p>
          </>
        }
      />
      <SummaryCard
        testId="card-safest"
        className="border-green-200 bg-green-50 hover:bg-green-100"
        labelClass="text-green-600"
        figureClass="text-green-700"
        iconClass="text-green-400"
        icon={Shield}
        label={k.safestLabel}
        figure={countFigure(summary.safestNumbers)}
        footnote={safestFootnote(summary)}
        tip={
          <>
            <TipTitle>{k.safestLabel}</TipTitle>
            <p>
              {k.tipNumbers}
              <span className="text-green-300">{numberList(summary.safestNumbers)}</span>
            </p>
            <p>{k.tipMaxProfit + formatCurrency(summary.safestProfit)}</p>
            <p className="text-green-300">{k.tipRecommend}</p>
          </>
        }
      />
      <SummaryCard
        testId="card-risk"
        className={mergeClassNames(risk.card, risk.text, 'hover:opacity-90')}
        labelClass={risk.text}
        figureClass={risk.text}
        iconClass={risk.text}
        icon={TrendingDown}
        label={k.riskLabel}
        figure={risk.label}
        footnote={summary.lossCount + k.lossCountSuffix}
        tip={
          <>
            <TipTitle>{k.riskLabel}</TipTitle>
            <p>{k.tipRiskLevel + risk.label}</p>
            <p>{k.tipLossNumbers + summary.lossCount + k.tipLossNumbersSuffix}</p>
            <p>{k.tipMaxLoss + formatCurrency(Math.abs(summary.worstLoss))}</p>
            {summary.lossCount > 0 && (
              <div className="mt-2 border-t border-gray-600 pt-2">
                <p>{k.tipLossList}</p>
                <p className="break-words text-xs text-red-300">{lossNumbers.join(k.listSeparator)}</p>
              </div>
            )}
          </>
        }
      />
    </div>
  );
}
