import { useMemo, useState, type ReactNode } from 'react';
import { BarChart3, Eye, EyeOff, Shield, Table as TableIcon, TrendingUp, AlertTriangle } from 'lucide-react';
import type { AnalysisResult } from '../../analysis';
import type { AdjustmentRecord, ParsedBet } from '../../types';
import { formatCurrency } from '../../parser';
import { resultsText } from '../../strings';
import { Button } from '../ui/button';
import { ProfitLossChart } from '../Charts/LazyProfitLossChart';
import { ProfitLossTable } from './ProfitLossTable';
import { SummaryCards } from './SummaryCards';
import { moneyText } from './money';
import { Figure } from '../ui/figure';
import { deriveResultsSummary, keyInfoLines, lossNumbers, sumAmounts, type KeyInfoLine } from './summary';

export type ViewMode = 'both' | 'table' | 'chart';

export interface ResultsSectionProps {
  bets: ParsedBet[];
  savedBets: ParsedBet[];
  previewBets: ParsedBet[];
  isPreviewMode: boolean;
  odds: number;
  analysisResult: AnalysisResult;
  highlightedNumber?: number | null;
  adjustmentRecords?: AdjustmentRecord[];
}

const p = resultsText.panel;

function SourceTile({ label, count, amount, countClass }: { label: string; count: number; amount: number; countClass: string }) {
  return (
    <div className="rounded-md bg-white p-3 text-center">
      <p className="text-sm text-gray-600">{label}</p>
      <p className={'text-lg font-semibold ' + countClass}>{count + p.recordsSuffix}</p>
      <Figure className="text-sm text-gray-700" text={moneyText(amount)} />
    </div>
  );
}

function KeyLine({ line }: { line: KeyInfoLine }) {
  if (line.kind === 'high-risk') {
    return (
      <p className="flex items-start gap-2" data-testid="key-high-risk">
        <AlertTriangle className="mt-0.5 h-4 w-4 shrink-0 text-red-500" aria-hidden />
        <span>
          <strong className="text-red-600">{p.keyHighRisk}</strong>
          {p.keyAvoidPrefix}
          <span className="text-red-600">{line.numbers.join(resultsText.cards.listSeparator)}</span>
          {p.keyAvoidMiddle + formatCurrency(line.loss)}
        </span>
      </p>
    );
  }
  if (line.kind === 'best-draw') {
    return (
      <p className="flex items-start gap-2" data-testid="key-best-draw">
        <TrendingUp className="mt-0.5 h-4 w-4 shrink-0 text-green-500" aria-hidden />
        <span>
          <strong className="text-green-600">{p.keyBestDraw}</strong>
          {p.keyBestPrefix}
          <span className="text-green-600">{line.numbers.join(resultsText.cards.listSeparator)}</span>
          {p.keyBestMiddle + formatCurrency(line.profit)}
        </span>
      </p>
    );
  }
  return (
    <p className="flex items-center gap-2" data-testid="key-no-data">
      <Shield className="h-4 w-4 text-gray-500" aria-hidden />
      <strong>{p.noData}</strong>
    </p>
  );
}

export function ResultsSection({
  bets,
  savedBets,
  previewBets,
  isPreviewMode,
  odds,
  analysisResult,
  highlightedNumber = null,
  adjustmentRecords = [],
}: ResultsSectionProps) {
  const [viewMode, setViewMode] = useState<ViewMode>('both');
  const [onlyBets, setOnlyBets] = useState(false);

  const summary = useMemo(() => deriveResultsSummary(analysisResult), [analysisResult]);
  const losses = useMemo(() => lossNumbers(analysisResult), [analysisResult]);
  const lines = keyInfoLines(summary);
  const showChart = viewMode === 'chart' || viewMode === 'both';
  const showTable = viewMode === 'table' || viewMode === 'both';

  const viewButton = (mode: ViewMode, label: string, icon: ReactNode) => (
    <Button
      variant={viewMode === mode ? 'default' : 'ghost'}
      size="sm"
      aria-label={label}
      aria-pressed={viewMode === mode}
      data-view={mode}
      onClick={() => setViewMode(mode)}
    >
      {icon}
    </Button>
  );

  return (
    <div className="space-y-6" data-testid="results-section">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <div className="flex items-center gap-2">
          <h3 className="text-lg font-semibold text-gray-800">{p.heading}</h3>
          {isPreviewMode && (
            <span className="rounded-full border border-blue-200 bg-blue-100 px-2 py-0.5 text-xs font-medium text-blue-700">
              {p.previewPill}
            </span>
          )}
        </div>
        <div className="flex items-center gap-2">
          <div className="flex items-center gap-1">
            {viewButton('table', p.viewTable, <TableIcon className="h-4 w-4" aria-hidden />)}
            {viewButton('chart', p.viewChart, <BarChart3 className="h-4 w-4" aria-hidden />)}
            {viewButton(
              'both',
              p.viewBoth,
              <span className="flex items-center">
                <TableIcon className="h-3 w-3" aria-hidden />
                <BarChart3 className="h-3 w-3" aria-hidden />
              </span>,
            )}
          </div>
          <Button variant={onlyBets ? 'default' : 'outline'} size="sm" onClick={() => setOnlyBets((v) => !v)}>
            {onlyBets ? <Eye className="mr-1 h-4 w-4" aria-hidden /> : <EyeOff className="mr-1 h-4 w-4" aria-hidden />}
            {onlyBets ? p.showAll : p.onlyBets}
          </Button>
        </div>
      </div>

      {isPreviewMode && (
        <div className="rounded-lg border border-blue-200 bg-blue-50 p-4" data-testid="data-sources">
          <p className="mb-3 text-sm font-medium text-blue-800">{p.sourcesHeading}</p>
          <div className="grid grid-cols-1 gap-3 md:grid-cols-3">
            <SourceTile label={p.savedTile} count={savedBets.length} amount={sumAmounts(savedBets)} countClass="text-blue-700" />
            <SourceTile label={p.previewTile} count={previewBets.length} amount={sumAmounts(previewBets)} countClass="text-green-700" />
            <SourceTile label={p.combinedTile} count={bets.length} amount={sumAmounts(bets)} countClass="text-purple-700" />
          </div>
        </div>
      )}

      <SummaryCards summary={summary} lossNumbers={losses} />

      {showChart && (
        <div className="rounded-lg border bg-white p-4">
          <ProfitLossChart
            data={analysisResult.profitLossData}
            highlightedNumber={highlightedNumber}
            showOnlyBetNumbers={onlyBets}
            height={viewMode === 'chart' ? 400 : 300}
          />
        </div>
      )}

      <div className="rounded-lg bg-gray-50 p-4" data-testid="key-info">
        <p className="mb-2 font-semibold text-gray-800">{p.keyInfoHeading}</p>
        <div className="space-y-2 text-sm text-gray-700">
          {lines.map((line) => (
            <KeyLine key={line.kind} line={line} />
          ))}
        </div>
      </div>

      {showTable && (
        <div className="rounded-lg border bg-white p-4">
          <ProfitLossTable
            data={analysisResult.profitLossData}
            highlightedNumber={highlightedNumber}
            showOnlyBetNumbers={onlyBets}
            odds={odds}
            adjustmentRecords={adjustmentRecords}
          />
        </div>
      )}
    </div>
  );
}
