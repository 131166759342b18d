import * as React from 'react';
import { Minus, Plus } from 'lucide-react';
import { Modal } from './ui/modal';
import { Button } from './ui/button';
import { NumberField } from './ui/number-field';
import { useToast } from './ui/toast';
import { workspaceText } from '../strings';
import { formatBoardAmount } from './ZodiacDisplay/boardFigures';
import type { AdjustmentOperation } from '../analysis';
import { ADJUSTMENT_STEPS, readAdjustment } from './adjustmentInput';

interface AmountAdjustmentModalProps {
  isOpen: boolean;
  number: number;
  currentAmount: number;
  onClose: () => void;
  onConfirm: (number: number, amount: number, operation: AdjustmentOperation) => void;
}

const text = workspaceText.adjust;

function AmountAdjustmentModal({ isOpen, number, currentAmount, onClose, onConfirm }: AmountAdjustmentModalProps) {
  const [amountInput, setAmountInput] = React.useState('');
  const [operation, setOperation] = React.useState<AdjustmentOperation>('increase');
  const { addToast } = useToast();

  // Every opening starts afresh, whatever was left when it last closed.
  React.useEffect(() => {
    if (isOpen) {
      setAmountInput('');
      setOperation('increase');
    }
  }, [isOpen]);

  const reading = readAdjustment(amountInput);

  const confirm = () => {
    if (reading.kind === 'none') return;
    if (reading.kind === 'refused') {
      addToast(reading.message, 'destructive');
      return;
    }
    onConfirm(number, reading.value, operation);
    onClose();
  };

  const operationLabel = operation === 'increase' ? text.increase : text.decrease;

  return (
    <Modal
      isOpen={isOpen}
      onClose={onClose}
      size="sm"
      title={`${text.titlePrefix}${String(number).padStart(2, '0')}${text.titleSuffix}`}
    >
      <div className="space-y-4">
        <p className="text-sm text-gray-600">
          {text.current}
          <span data-testid="adjust-current" className="font-semibold text-green-600">
            {text.currency}
            {formatBoardAmount(currentAmount)}
          </span>
        </p>
        <div className="flex gap-2">
          <Button
            size="sm"
            variant={operation === 'increase' ? 'default' : 'outline'}
            aria-pressed={operation === 'increase'}
            onClick={() => setOperation('increase')}
            className="flex-1"
          >
            <Plus className="mr-1 h-4 w-4" />
            {text.increase}
          </Button>
          <Button
            size="sm"
            variant={operation === 'decrease' ? 'default' : 'outline'}
            aria-pressed={operation === 'decrease'}
            onClick={() => setOperation('decrease')}
            className="flex-1"
          >
            <Minus className="mr-1 h-4 w-4" />
            {text.decrease}
          </Button>
        </div>
        <div className="space-y-2">
          <label htmlFor="adjust-amount-input" className="text-sm font-medium text-gray-700">
            {text.amountLabel}
          </label>
          <NumberField
            id="adjust-amount-input"
            steps={ADJUSTMENT_STEPS}
            autoFocus
            placeholder={text.placeholder}
            value={amountInput}
            onTextChange={setAmountInput}
            onKeyDown={(e) => {
              if (e.key !== 'Enter') return;
              // The key is used up here: the alert that may open takes the focus, and the rest of
              // this key press must not press its button.
              e.preventDefault();
              confirm();
            }}
          />
        </div>
        <div className="flex justify-end gap-2">
          <Button variant="outline" onClick={onClose}>
            {text.cancel}
          </Button>
          <Button onClick={confirm} disabled={reading.kind === 'none'}>
            {text.confirmPrefix}
            {operationLabel}
          </Button>
        </div>
      </div>
    </Modal>
  );
}

export { AmountAdjustmentModal };
export default AmountAdjustmentModal;
export type { AmountAdjustmentModalProps };
