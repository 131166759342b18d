import * as React from 'react';
import { Tooltip } from '../ui/tooltip';
import { AmountAdjustmentModal } from '../AmountAdjustmentModal';
import type { AdjustmentOperation } from '../../analysis';
import { ZODIAC_DATA, calculateNumberTotals } from '../../parser';
import type { AdjustmentRecord, ParsedBet } from '../../types';
import { mergeClassNames } from '../../lib/utils';
import { workspaceText } from '../../strings';
import { formatBoardAmount, isHighAmount, savedNumberTotals, signsWithBets } from './boardFigures';

interface ZodiacDisplayProps {
  bets: ParsedBet[];
  previewBets?: ParsedBet[];
  adjustments?: AdjustmentRecord[];
  className?: string;
  onBetAmountChange?: (number: number, amount: number, operation: AdjustmentOperation) => void;
  highAmountThreshold?: number;
  highAmountAlertEnabled?: boolean;
}

const text = workspaceText.zodiac;
const EMPTY_BETS: ParsedBet[] = [];
const EMPTY_ADJUSTMENTS: AdjustmentRecord[] = [];
const pad = (n: number) => String(n).padStart(2, '0');

function ZodiacDisplay({
  bets,
  previewBets = EMPTY_BETS,
  adjustments = EMPTY_ADJUSTMENTS,
  className = '',
  onBetAmountChange,
  highAmountThreshold = 0,
  highAmountAlertEnabled = true,
}: ZodiacDisplayProps) {
  const [isAdjustModalOpen, setIsAdjustModalOpen] = React.useState(false);
  const [selectedNumber, setSelectedNumber] = React.useState<number | null>(null);

  const saved = React.useMemo(() => savedNumberTotals(bets, adjustments), [bets, adjustments]);
  const preview = React.useMemo(() => calculateNumberTotals(previewBets), [previewBets]);
  const signCount = React.useMemo(() => signsWithBets(bets, previewBets), [bets, previewBets]);

  const openAdjustment = (number: number) => {
    if (!onBetAmountChange) return;
    setSelectedNumber(number);
    setIsAdjustModalOpen(true);
  };

  const closeAdjustment = () => {
    setIsAdjustModalOpen(false);
    setSelectedNumber(null);
  };

  return (
    <div className={className}>
      <div className="rounded-lg bg-gray-50">
        <div className="flex items-center justify-between px-4 pb-3 pt-4">
          <div className="flex flex-wrap items-center gap-x-3 gap-y-1">
            <h4 className="flex items-center gap-2 text-sm font-medium text-gray-700">
              <span>{text.heading}</span>
              <span>{text.title}</span>
            </h4>
            <div className="flex items-center gap-3 text-xs text-gray-600">
              <span className="flex items-center gap-1">
                <span className="inline-block h-3 w-3 rounded-sm bg-green-600" />
                {text.legendSaved}
              </span>
              <span className="flex items-center gap-1">
                <span className="inline-block h-3 w-3 rounded-sm bg-orange-600" />
                {text.legendPreview}
              </span>
            </div>
          </div>
          <span data-testid="zodiac-summary" className="text-sm text-gray-500">
            {signCount > 0 ? `${text.signsPrefix}${signCount}${text.signsSuffix}` : text.empty}
          </span>
        </div>

        <div className="grid grid-cols-1 gap-3 px-4 pb-4 text-xs sm:grid-cols-2 lg:grid-cols-3">
          {Object.values(ZODIAC_DATA).map((sign) => (
            <div key={sign.name} data-testid={`zodiac-card-${sign.name}`} className="rounded border bg-white p-3">
              <div className="mb-2 flex items-center gap-2">
                <span className="text-lg">{sign.emoji}</span>
                <span className="text-lg font-medium text-gray-800">{sign.name}</span>
              </div>
              <div className="space-y-1">
                {sign.numbers.map((number) => {
                  const savedTotal = saved[number];
                  const previewTotal = preview[number];
                  const hasSaved = savedTotal !== undefined && savedTotal.totalAmount > 0;
                  const hasPreview = previewTotal !== undefined && previewTotal.totalAmount > 0;
                  const high = hasSaved && isHighAmount(savedTotal.totalAmount, highAmountThreshold, highAmountAlertEnabled);

                  const amountBox = hasSaved && (
                    <button
                      type="button"
                      data-testid={`saved-amount-${number}`}
                      onClick={() => openAdjustment(number)}
                      className={mergeClassNames(
                        'cursor-pointer rounded px-1 transition-colors',
                        high
                          ? 'animate-pulse border-l-4 border-red-500 bg-red-100 py-1 pl-2 font-bold text-red-600 hover:bg-red-200'
                          : 'font-semibold text-green-600 hover:bg-green-50',
                      )}
                    >
                      {high && text.highMark}
                      {text.currency}
                      {formatBoardAmount(savedTotal.totalAmount)}
                    </button>
                  );

                  return (
                    <div key={number} data-testid={`number-line-${number}`} className="flex items-center justify-between">
                      <span className="text-gray-600">{pad(number)}</span>
                      <div className="flex items-center gap-1">
                        {hasSaved && (
                          <>
                            <span className="font-medium text-blue-600">
                              {savedTotal.count}
                              {text.countSuffix}
                            </span>
                            {onBetAmountChange ? (
                              <Tooltip content={high ? text.highTip : text.adjustTip}>{amountBox}</Tooltip>
                            ) : (
                              amountBox
                            )}
                          </>
                        )}
                        {hasPreview && (
                          <>
                            {hasSaved && <span className="text-gray-400">{text.plus}</span>}
                            <span className="font-medium text-orange-500">
                              {previewTotal.count}
                              {text.countSuffix}
                            </span>
                            <Tooltip content={text.previewTip}>
                              <span
                                data-testid={`preview-amount-${number}`}
                                className="rounded border border-orange-200 bg-orange-50 px-1 font-semibold text-orange-600"
                              >
                                {text.currency}
                                {formatBoardAmount(previewTotal.totalAmount)}
                              </span>
                            </Tooltip>
                          </>
                        )}
                        {!hasSaved && !hasPreview && <span className="text-gray-400">{text.none}</span>}
                      </div>
                    </div>
                  );
                })}
              </div>
            </div>
          ))}
        </div>
      </div>

      <AmountAdjustmentModal
        isOpen={isAdjustModalOpen}
        number={selectedNumber ?? 0}
        currentAmount={selectedNumber !== null ? saved[selectedNumber]?.totalAmount ?? 0 : 0}
        onClose={closeAdjustment}
        onConfirm={(number, amount, operation) => onBetAmountChange?.(number, amount, operation)}
      />
    </div>
  );
}

export { ZodiacDisplay };
export type { ZodiacDisplayProps };
