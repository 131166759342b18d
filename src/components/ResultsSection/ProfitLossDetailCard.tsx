import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import type { ProfitLossItem } from '../../analysis';
import type { AdjustmentRecord } from '../../types';
import { formatCurrency, getProfitLossStatus } from '../../parser';
import { resultsText } from '../../strings';
import { mergeClassNames } from '../../lib/utils';
import { moneyText, signedMoneyText } from './money';
import { adjustmentsOf, CARD_EDGE_ROOM, payoutOf, placeDetailCard, timeOfDay, type BoxSize, type HoverDetail } from './detailCard';
import { totalOfAllRows } from './tableRows';

export interface ProfitLossDetailCardProps {
  detail: HoverDetail;
  odds: number;
  /** Every row of the analysis, filtered or not: the formula's total follows it. */
  data: ProfitLossItem[];
  adjustmentRecords: AdjustmentRecord[];
  onMouseEnter: () => void;
  onMouseLeave: () => void;
}

const d = resultsText.detail;

const STATUS_TONE = {
  profit: { text: 'text-green-400', label: resultsText.status.profit },
  loss: { text: 'text-red-400', label: resultsText.status.loss },
  neutral: { text: 'text-gray-400', label: resultsText.status.neutral },
} as const;

export function ProfitLossDetailCard({ detail, odds, data, adjustmentRecords, onMouseEnter, onMouseLeave }: ProfitLossDetailCardProps) {
  const { item, position } = detail;
  // Placed from its drawn size: measured before the browser paints, drawn again if it changed.
  const cardRef = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState<BoxSize | null>(null);
  // The first placement is drawn in place; only later moves (row to row) glide.
  const [settled, setSettled] = useState(false);
  useEffect(() => {
    if (size && !settled) setSettled(true);
  }, [size, settled]);
  useLayoutEffect(() => {
    const card = cardRef.current;
    if (!card) return;
    const width = card.offsetWidth;
    const height = card.offsetHeight;
    if (size?.width !== width || size?.height !== height) setSize({ width, height });
  });
  const place = placeDetailCard(position, { width: window.innerWidth, height: window.innerHeight }, size ?? { width: 0, height: 0 });
  const payout = payoutOf(item, odds);
  const total = totalOfAllRows(data);
  const adjustments = adjustmentsOf(adjustmentRecords, item.number);
  const status = getProfitLossStatus(item.profitLoss) as keyof typeof STATUS_TONE;
  const tone = STATUS_TONE[status];

  return createPortal(
    <div
      ref={cardRef}
      role="tooltip"
      data-testid="detail-card"
      data-placement={place.above ? 'above' : 'below'}
      className="fixed z-[9999] w-max min-w-[20rem] max-w-[28rem] rounded-lg bg-gray-900 text-sm text-white shadow-xl [overflow-wrap:anywhere]"
      style={{
        left: place.left,
        top: place.top,
        visibility: size ? undefined : 'hidden',
        transition: settled ? 'left 100ms, top 100ms' : undefined,
      }}
      onMouseEnter={onMouseEnter}
      onMouseLeave={onMouseLeave}
    >
      <div
        aria-hidden
        data-testid="detail-card-arrow"
        className={mergeClassNames('absolute h-2 w-2 rotate-45 bg-gray-900', place.above ? '-bottom-[4px]' : '-top-[4px]')}
        style={{ left: place.arrowLeft }}
      />
      {/* The arrow sits outside this box, so the box can scroll without clipping it. */}
      <div className="overflow-y-auto p-4" style={{ maxHeight: `calc(100vh - ${CARD_EDGE_ROOM}px)` }} data-testid="detail-card-body">
        <h4 className="mb-3 text-center text-lg font-bold">{d.titlePrefix + item.number + d.titleSuffix}</h4>

        <div className="space-y-2 border-b border-gray-600 pb-3">
          <div className="grid grid-cols-2 gap-2">
            <div>
              <span className="text-gray-300">{d.betAmount}</span> <span>{moneyText(item.totalAmount)}</span>
            </div>
            <div>
              <span className="text-gray-300">{d.betCount}</span> <span>{item.betRecords.length + d.timesSuffix}</span>
            </div>
          </div>
          <div>
            <span className="text-gray-300">{d.payout}</span> <span data-testid="detail-payout">{moneyText(payout)}</span>
          </div>
        </div>

        {item.betRecords.length > 0 && (
          <div className="border-b border-gray-600 py-3">
            <div className="mb-2 text-gray-300">{d.betRecords}</div>
            <div className="max-h-[8rem] space-y-1 overflow-y-auto" data-testid="detail-bets">
              {item.betRecords.map((bet, i) => {
                const time = timeOfDay(bet.timestamp);
                return (
                  <div key={bet.id + '-' + i} className="rounded bg-gray-800 px-2 py-1 text-xs">
                    <div className="flex justify-between">
                      <span>{d.betPrefix + (i + 1) + d.betSuffix}</span>
                      <span>{moneyText(bet.amount)}</span>
                    </div>
                    <div className="flex justify-between text-gray-400">
                      <span>{d.oddsPrefix + bet.odds}</span>
                      <span>{time ?? d.timeUnknown}</span>
                    </div>
                  </div>
                );
              })}
            </div>
          </div>
        )}

        {adjustments.length > 0 && (
          <div className="border-b border-gray-600 py-3">
            <div className="mb-2 text-gray-300">{d.adjustmentRecords}</div>
            <div className="max-h-[8rem] space-y-1 overflow-y-auto" data-testid="detail-adjustments">
              {adjustments.map((a, i) => (
                <div key={a.id + '-' + i} className="rounded bg-gray-800 px-2 py-1 text-xs">
                  <div className="flex justify-between">
                    <span>{d.adjustmentPrefix + (i + 1) + d.adjustmentSuffix}</span>
                    <span className={a.adjustmentAmount > 0 ? 'text-green-400' : 'text-red-400'}>
                      {signedMoneyText(a.adjustmentAmount)}
                    </span>
                  </div>
                  <div className="flex justify-between text-gray-400">
                    <span>{d.typePrefix + (a.adjustmentAmount > 0 ? d.increase : d.decrease)}</span>
                    <span>{new Date(a.timestamp).toLocaleTimeString()}</span>
                  </div>
                </div>
              ))}
            </div>
          </div>
        )}

        <div className="border-b border-gray-600 py-3">
          <div className="mb-2 text-gray-300">{d.formula}</div>
          <div className="space-y-1 rounded bg-gray-800 p-2 font-mono text-xs" data-testid="detail-formula">
            <div className="text-gray-400">{d.formulaLine1}</div>
            <div className="text-gray-400">{d.formulaLine2Prefix + formatCurrency(total) + d.formulaLine2Middle + formatCurrency(payout)}</div>
            <div className="font-medium text-white">{d.formulaLine3Prefix + signedMoneyText(item.profitLoss)}</div>
          </div>
        </div>

        <div className="flex items-center justify-between pt-3">
          <span>
            <span className="text-gray-300">{d.statusPrefix}</span>
            <span className={tone.text}>{tone.label}</span>
          </span>
          <span className="flex items-center gap-2">
            <span className={mergeClassNames('text-lg font-bold', tone.text)}>{signedMoneyText(item.profitLoss)}</span>
            {status === 'profit' && (
              <span className="flex h-5 w-5 items-center justify-center rounded-full bg-green-500 text-xs text-white">{d.profitMark}</span>
            )}
            {status === 'loss' && (
              <span className="flex h-5 w-5 items-center justify-center rounded-full bg-red-500 text-xs text-white">{d.lossMark}</span>
            )}
          </span>
        </div>
      </div>
    </div>,
    document.body,
  );
}

