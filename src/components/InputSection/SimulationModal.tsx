import * as React from 'react';
import { Dice5, TrendingDown, TrendingUp } from 'lucide-react';
import { Modal } from '../ui/modal';
import { Button } from '../ui/button';
import { NumberField } from '../ui/number-field';
import { useToast } from '../ui/toast';
import { formatCurrency, formatErrorMessage, validateDrawnNumber } from '../../parser';
import { integerPartOrNaN, type StepRule } from '../../lib/numberText';
import { mergeClassNames } from '../../lib/utils';
import type { SimulationResult } from '../../analysis';
import { workspaceText } from '../../strings';

interface SimulationModalProps {
  isOpen: boolean;
  onClose: () => void;
  /** A number 1-49 simulates it; 0 clears the result and the highlight. */
  onSimulate: (drawnNumber: number) => void | Promise<void>;
  simulationResult: SimulationResult | null | undefined;
}

const text = workspaceText.simulation;
const SIMULATION_WAIT_MS = 500;
const QUICK_NUMBERS = [1, 7, 13, 19, 25, 31, 37, 43, 49];
const DRAWN_NUMBER_STEPS: StepRule = { step: 1, min: 1, max: 49 };

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function profitLossText(value: number): string {
  return `${value > 0 ? text.profitSign : ''}${text.currency}${formatCurrency(value)}`;
}

function SimulationModal({ isOpen, onClose, onSimulate, simulationResult }: SimulationModalProps) {
  const [drawnNumberInput, setDrawnNumberInput] = React.useState('');
  const [isSimulating, setIsSimulating] = React.useState(false);
  const { addToast } = useToast();

  const startSimulation = async () => {
    // The whole text is read, then its integer part drawn: "7.9" draws 7, "1e1" is no number at all.
    const drawn = integerPartOrNaN(drawnNumberInput);
    const errors = validateDrawnNumber(drawn);
    if (errors.length > 0) {
      addToast(formatErrorMessage(errors), 'destructive');
      return;
    }
    setIsSimulating(true);
    try {
      // Closing the dialog meanwhile does not stop the draw: it is still applied when the wait ends.
      await wait(SIMULATION_WAIT_MS);
      await onSimulate(drawn);
      addToast(`${text.donePrefix}${drawn}${text.doneSuffix}`, 'success');
    } catch {
      addToast(text.failed, 'destructive');
    } finally {
      setIsSimulating(false);
    }
  };

  const close = () => {
    setDrawnNumberInput('');
    setIsSimulating(false);
    onClose();
  };

  const again = () => {
    setDrawnNumberInput('');
    void onSimulate(0);
  };

  const profitLoss = simulationResult?.profitLoss ?? 0;
  const tone = profitLoss > 0 ? 'text-green-600' : profitLoss < 0 ? 'text-red-600' : 'text-gray-600';

  return (
    <Modal isOpen={isOpen} onClose={close} title={text.title} size="md">
      {simulationResult ? (
        <div className="space-y-6">
          <div className="text-center">
            <Dice5 className="mx-auto mb-2 h-10 w-10 text-blue-600" />
            <h3 className="text-lg font-semibold text-gray-800">{text.resultHeading}</h3>
            <p className="text-sm text-gray-500">{text.resultLine}</p>
          </div>
          <div className="flex flex-col items-center">
            <div
              data-testid="drawn-number"
              className="flex h-16 w-16 items-center justify-center rounded-full bg-blue-100 text-2xl font-bold text-blue-600"
            >
              {simulationResult.drawnNumber}
            </div>
            <span className="mt-2 text-sm text-gray-600">{text.drawnLabel}</span>
          </div>
          <div>
            <div className="flex items-center justify-between rounded-lg bg-gray-50 p-4">
              <span className="text-gray-700">{text.profitLabel}</span>
              <span data-testid="simulation-profit" className={mergeClassNames('flex items-center gap-1 text-xl font-bold', tone)}>
                {profitLoss > 0 && <TrendingUp className="h-5 w-5 text-green-600" />}
                {profitLoss < 0 && <TrendingDown className="h-5 w-5 text-red-600" />}
                {profitLossText(profitLoss)}
              </span>
            </div>
            <p className="mt-2 text-center text-sm text-gray-500">
              {profitLoss > 0 ? text.profitNote : profitLoss < 0 ? text.lossNote : text.evenNote}
            </p>
          </div>
          <div className="flex justify-end gap-2">
            <Button variant="outline" onClick={close}>
              {text.close}
            </Button>
            <Button onClick={again}>{text.again}</Button>
          </div>
        </div>
      ) : (
        <div className="space-y-6">
          <div className="text-center">
            <Dice5 className="mx-auto mb-2 h-10 w-10 text-blue-600" />
            <h3 className="text-lg font-semibold text-gray-800">{text.inputHeading}</h3>
            <p className="text-sm text-gray-500">{text.inputLine}</p>
          </div>
          <div className="space-y-2">
            <label htmlFor="drawn-number-input" className="text-sm font-medium text-gray-700">
              {text.numberLabel}
            </label>
            <NumberField
              id="drawn-number-input"
              whole
              steps={DRAWN_NUMBER_STEPS}
              placeholder={text.placeholder}
              autoFocus
              value={drawnNumberInput}
              disabled={isSimulating}
              onTextChange={setDrawnNumberInput}
              onKeyDown={(e) => {
                if (e.key === 'Enter' && !isSimulating) void startSimulation();
              }}
              className="text-center text-lg font-bold"
            />
          </div>
          <div className="space-y-2">
            <p className="text-sm font-medium text-gray-700">{text.quickLabel}</p>
            <div className="grid grid-cols-9 gap-1">
              {QUICK_NUMBERS.map((n) => (
                <Button
                  key={n}
                  variant="outline"
                  size="sm"
                  disabled={isSimulating}
                  onClick={() => setDrawnNumberInput(String(n))}
                  className="px-0"
                >
                  {n}
                </Button>
              ))}
            </div>
            <Button
              variant="secondary"
              size="sm"
              disabled={isSimulating}
              onClick={() => setDrawnNumberInput(String(Math.floor(Math.random() * 49) + 1))}
              className="w-full"
            >
              {text.random}
            </Button>
          </div>
          <div className="flex justify-end gap-2">
            <Button variant="outline" onClick={close} disabled={isSimulating}>
              {text.cancel}
            </Button>
            <Button
              onClick={() => void startSimulation()}
              disabled={drawnNumberInput === '' || isSimulating}
              className="min-w-[100px]"
            >
              {isSimulating ? text.running : text.start}
            </Button>
          </div>
        </div>
      )}
    </Modal>
  );
}

export { SimulationModal };
export type { SimulationModalProps };
