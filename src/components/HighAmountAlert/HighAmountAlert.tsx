import { AlertTriangle } from 'lucide-react';
import type { HighAmountAlertItem } from '../../analysis';
import { workspaceText } from '../../strings';
import { Overlay } from '../ui/overlay';

interface HighAmountAlertProps {
  isOpen: boolean;
  onClose: () => void;
  alertNumbers: HighAmountAlertItem[];
  threshold: number;
}

const text = workspaceText.alert;

/** The engine's default locale, group separators, at most three fraction digits. */
const localeAmount = (value: number) => value.toLocaleString();

// No way out but the button: the overlay and Escape do nothing on purpose.
function HighAmountAlert({ isOpen, onClose, alertNumbers, threshold }: HighAmountAlertProps) {
  if (!isOpen) return null;
  return (
    <Overlay className="animate-fade-in bg-black/50 p-4">
      <div
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="high-amount-alert-title"
        className="w-full max-w-md overflow-hidden rounded-xl bg-white shadow-2xl"
      >
        <div className="flex items-center gap-3 bg-gradient-to-r from-red-500 to-orange-500 px-6 py-4">
          <AlertTriangle className="h-6 w-6 animate-pulse text-white" />
          <h2 id="high-amount-alert-title" className="text-lg font-bold text-white">
            {text.title}
          </h2>
        </div>
        <div className="space-y-4 p-6">
          <p className="text-gray-700">
            {text.bodyPrefix}
            <span className="font-bold text-red-600">
              {text.currency}
              {String(threshold)}
            </span>
            {text.bodySuffix}
          </p>
          <ul className="max-h-64 space-y-2 overflow-y-auto" data-testid="high-amount-list">
            {alertNumbers.map((item) => (
              <li
                key={item.number}
                className="flex items-center justify-between rounded-md border-l-4 border-red-500 bg-red-50 px-4 py-3 transition-colors hover:bg-red-100"
              >
                <div className="flex items-center gap-3">
                  <span className="flex h-10 w-10 items-center justify-center rounded-full bg-red-500 font-bold text-white">
                    {String(item.number).padStart(2, '0')}
                  </span>
                  <span className="text-gray-700">{text.numberWord}</span>
                </div>
                <div className="text-right">
                  <div className="text-lg font-bold text-red-600">
                    {text.currency}
                    {localeAmount(item.amount)}
                  </div>
                  <div className="text-xs text-gray-500">
                    {text.excessPrefix}
                    {localeAmount(item.amount - threshold)}
                  </div>
                </div>
              </li>
            ))}
          </ul>
        </div>
        <div className="px-6 pb-6">
          <button
            type="button"
            onClick={onClose}
            className="w-full rounded-lg bg-gradient-to-r from-red-500 to-orange-500 px-4 py-2 font-medium text-white hover:from-red-600 hover:to-orange-600"
          >
            {text.acknowledge}
          </button>
        </div>
      </div>
    </Overlay>
  );
}

export { HighAmountAlert };
export type { HighAmountAlertProps };
