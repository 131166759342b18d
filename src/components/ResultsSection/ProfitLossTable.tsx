import { useEffect, useMemo, useRef, useState } from 'react';
import { ArrowDown, ArrowUp, ArrowUpDown, TrendingDown, TrendingUp } from 'lucide-react';
import type { ProfitLossItem } from '../../analysis';
import type { AdjustmentRecord } from '../../types';
import { getProfitLossStatus } from '../../parser';
import { resultsText } from '../../strings';
import { mergeClassNames } from '../../lib/utils';
import { Button } from '../ui/button';
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../ui/table';
import { moneyText, signedMoneyText } from './money';
import { INITIAL_SORT, nextSortOrder, shownRows, summarizeRows, type SortField, type SortOrder } from './tableRows';
import { anchorFromPointer, DetailCardTimer, type HoverDetail } from './detailCard';
import { ProfitLossDetailCard } from './ProfitLossDetailCard';
import { Figure } from '../ui/figure';

export interface ProfitLossTableProps {
  data: ProfitLossItem[];
  highlightedNumber?: number | null;
  showOnlyBetNumbers?: boolean;
  odds?: number;
  adjustmentRecords?: AdjustmentRecord[];
}

const t = resultsText.table;

const STATUS_LOOK = {
  profit: { text: 'text-green-600', row: 'bg-green-50 hover:bg-green-100', pill: 'bg-green-100 text-green-800', label: resultsText.status.profit },
  loss: { text: 'text-red-600', row: 'bg-red-50 hover:bg-red-100', pill: 'bg-red-100 text-red-800', label: resultsText.status.loss },
  neutral: { text: 'text-gray-600', row: 'bg-gray-50 hover:bg-gray-100', pill: 'bg-gray-100 text-gray-800', label: resultsText.status.neutral },
} as const;

// Important: the table body takes the border off its last row, and the drawn row may be last.
const HIGHLIGHT_ROW = 'bg-blue-100 hover:bg-blue-200 !border-2 border-blue-300';

function statusOf(value: number): keyof typeof STATUS_LOOK {
  return getProfitLossStatus(value) as keyof typeof STATUS_LOOK;
}

function SortIcon({ field, order }: { field: SortField; order: SortOrder }) {
  if (order.field !== field) return <ArrowUpDown className="ml-1 h-4 w-4" aria-hidden />;
  return order.direction === 'asc' ? (
    <ArrowUp className="ml-1 h-4 w-4" aria-hidden />
  ) : (
    <ArrowDown className="ml-1 h-4 w-4" aria-hidden />
  );
}

export function ProfitLossTable({
  data,
  highlightedNumber = null,
  showOnlyBetNumbers = false,
  odds = 48,
  adjustmentRecords = [],
}: ProfitLossTableProps) {
  // The filter starts from the panel's switch once; afterwards only the checkbox moves it.
  const [onlyBetNumbers, setOnlyBetNumbers] = useState(showOnlyBetNumbers);
  const [order, setOrder] = useState<SortOrder>(INITIAL_SORT);
  const [hoverDetail, setHoverDetail] = useState<HoverDetail | null>(null);

  const timerRef = useRef<DetailCardTimer | null>(null);
  if (timerRef.current === null) timerRef.current = new DetailCardTimer(setHoverDetail);
  const timer = timerRef.current;
  useEffect(() => () => timer.cancel(), [timer]);

  const rows = useMemo(() => shownRows(data, onlyBetNumbers, order), [data, onlyBetNumbers, order]);
  const summary = useMemo(() => summarizeRows(rows), [rows]);

  const sortHeader = (field: SortField, label: string, align: 'left' | 'right') => (
    <Button
      variant="ghost"
      size="sm"
      className={mergeClassNames('h-auto px-2 py-1 font-medium', align === 'right' && 'ml-auto')}
      onClick={() => setOrder((o) => nextSortOrder(o, field))}
      data-sort-field={field}
      data-sort-direction={order.field === field ? order.direction : undefined}
    >
      {label}
      <SortIcon field={field} order={order} />
    </Button>
  );

  return (
    <div className="space-y-4" data-testid="profit-loss-table">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <div className="flex flex-wrap items-center gap-4">
          <h3 className="text-lg font-semibold text-gray-800">{t.heading}</h3>
          <label className="flex cursor-pointer items-center gap-2 text-sm text-gray-600">
            <input
              type="checkbox"
              className="h-4 w-4"
              checked={onlyBetNumbers}
              onChange={(e) => setOnlyBetNumbers(e.target.checked)}
            />
            {t.onlyBetNumbers}
          </label>
        </div>
        <span className="text-sm text-gray-500" data-testid="table-count">
          {t.shownPrefix + summary.totalCount + t.shownSuffix}
        </span>
      </div>

      <div className="grid grid-cols-4 gap-4 rounded-lg bg-gray-50 p-4 text-center" data-testid="table-strip">
        <div>
          <div className="text-2xl font-bold text-green-600">{summary.profitCount + t.countSuffix}</div>
          <div className="text-xs text-gray-500">{t.profitCaption}</div>
        </div>
        <div>
          <div className="text-2xl font-bold text-red-600">{summary.lossCount + t.countSuffix}</div>
          <div className="text-xs text-gray-500">{t.lossCaption}</div>
        </div>
        <div>
          <div className="text-2xl font-bold text-gray-600">{summary.neutralCount + t.countSuffix}</div>
          <div className="text-xs text-gray-500">{t.neutralCaption}</div>
        </div>
        <div>
          <Figure as="div" shrink className="font-bold text-blue-600" data-testid="table-strip-total" text={moneyText(summary.totalBetAmount)} />
          <div className="text-xs text-gray-500">{t.totalCaption}</div>
        </div>
      </div>

      <div className="overflow-hidden rounded-lg border">
        <Table>
          <TableHeader className="bg-gray-100">
            <TableRow className="hover:bg-transparent">
              <TableHead className="w-[5rem]">{sortHeader('number', t.colNumber, 'left')}</TableHead>
              <TableHead className="text-right">
                <div className="flex justify-end">{sortHeader('betAmount', t.colBetAmount, 'right')}</div>
              </TableHead>
              <TableHead className="text-right">
                <div className="flex justify-end">{sortHeader('profitLoss', t.colProfitLoss, 'right')}</div>
              </TableHead>
              <TableHead className="w-[5rem] text-center">{t.colStatus}</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            {rows.map((item) => {
              const status = statusOf(item.profitLoss);
              const look = STATUS_LOOK[status];
              const highlighted = highlightedNumber != null && item.number === highlightedNumber;
              return (
                <TableRow
                  key={item.number}
                  data-number={item.number}
                  data-status={status}
                  data-highlighted={highlighted || undefined}
                  className={mergeClassNames('cursor-help', highlighted ? HIGHLIGHT_ROW : look.row)}
                  onMouseEnter={(e) => timer.enterRow(item, anchorFromPointer(e.clientX, e.clientY))}
                  onMouseLeave={() => timer.leaveRow()}
                >
                  <TableCell className="w-[5rem]">
                    <span
                      className={mergeClassNames(
                        'inline-flex h-8 w-8 items-center justify-center rounded-full text-sm font-bold',
                        highlighted ? 'bg-blue-600 text-white' : 'bg-gray-200 text-gray-700',
                      )}
                    >
                      {item.number}
                    </span>
                  </TableCell>
                  <TableCell className="text-right font-mono">{moneyText(item.totalAmount)}</TableCell>
                  <TableCell className={mergeClassNames('text-right font-semibold', look.text)}>
                    <span className="inline-flex items-center justify-end gap-1">
                      {item.profitLoss > 0 && <TrendingUp className="h-4 w-4" aria-hidden />}
                      {item.profitLoss < 0 && <TrendingDown className="h-4 w-4" aria-hidden />}
                      <span className="font-mono">{signedMoneyText(item.profitLoss)}</span>
                    </span>
                  </TableCell>
                  <TableCell className="w-[5rem] text-center">
                    <span className={mergeClassNames('inline-block rounded-full px-2 py-0.5 text-xs font-medium', look.pill)}>
                      {look.label}
                    </span>
                  </TableCell>
                </TableRow>
              );
            })}
          </TableBody>
        </Table>
      </div>

      <div className="space-y-1 text-xs text-gray-500">
        <p>{t.noteSort}</p>
        <p>{t.noteColours}</p>
        <p>{t.noteHighlight}</p>
      </div>

      {hoverDetail && (
        <ProfitLossDetailCard
          detail={hoverDetail}
          odds={odds}
          data={data}
          adjustmentRecords={adjustmentRecords}
          onMouseEnter={() => timer.enterCard()}
          onMouseLeave={() => timer.leaveCard()}
        />
      )}
    </div>
  );
}
