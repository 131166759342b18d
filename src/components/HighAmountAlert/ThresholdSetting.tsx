import * as React from 'react';
import { Check, Pencil, X } from 'lucide-react';
import { mergeClassNames } from '../../lib/utils';
import { workspaceText } from '../../strings';
import { NumberField } from '../ui/number-field';
import { readThreshold, THRESHOLD_STEPS } from './thresholdInput';

interface ThresholdSettingProps {
  currentThreshold: number;
  onThresholdChange: (threshold: number) => void;
  isEnabled?: boolean;
  onToggleEnabled?: (enabled: boolean) => void;
}

const text = workspaceText.threshold;

function ThresholdSetting({ currentThreshold, onThresholdChange, isEnabled = true, onToggleEnabled }: ThresholdSettingProps) {
  const [isEditing, setIsEditing] = React.useState(false);
  // Kept as typed across saves: entering edit mode again shows what was last typed.
  const [thresholdInput, setThresholdInput] = React.useState(() => String(currentThreshold));

  const save = () => {
    const reading = readThreshold(thresholdInput);
    if (reading.kind === 'accepted') {
      onThresholdChange(reading.value);
      setIsEditing(false);
    } else {
      window.alert(reading.message);
    }
  };

  const cancel = () => {
    setThresholdInput(String(currentThreshold));
    setIsEditing(false);
  };

  return (
    <div className="space-y-2">
      <div className="flex items-center justify-between">
        <label htmlFor="threshold-input" className="text-sm font-medium text-gray-700">
          {text.label}
        </label>
        {onToggleEnabled && (
          <button
            type="button"
            role="switch"
            aria-checked={isEnabled}
            aria-label={text.label}
            title={isEnabled ? text.switchOff : text.switchOn}
            onClick={() => onToggleEnabled(!isEnabled)}
            className={mergeClassNames(
              'relative inline-flex h-5 w-10 shrink-0 items-center rounded-full transition-colors',
              isEnabled ? 'bg-blue-600' : 'bg-gray-300',
            )}
          >
            <span
              className={mergeClassNames(
                'inline-block h-3 w-3 rounded-full bg-white transition-transform',
                isEnabled ? 'translate-x-6' : 'translate-x-1',
              )}
            />
          </button>
        )}
      </div>

      {isEditing ? (
        <div className="flex items-center gap-2">
          <span className="shrink-0 text-sm text-gray-600">{text.valueLabel}</span>
          {/* 8rem, narrowing only where the column is too tight for the field and both buttons. */}
          <NumberField
            id="threshold-input"
            whole
            steps={THRESHOLD_STEPS}
            autoFocus
            placeholder={text.placeholder}
            value={thresholdInput}
            onTextChange={setThresholdInput}
            onKeyDown={(e) => {
              if (e.key === 'Enter') save();
              else if (e.key === 'Escape') cancel();
            }}
            className="h-8 w-32 min-w-0 px-2 py-0 focus-visible:ring-offset-0"
          />
          <button
            type="button"
            title={text.save}
            aria-label={text.save}
            onClick={save}
            className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-green-500 text-white hover:bg-green-600"
          >
            <Check className="h-4 w-4" />
          </button>
          <button
            type="button"
            title={text.cancel}
            aria-label={text.cancel}
            onClick={cancel}
            className="flex h-7 w-7 shrink-0 items-center justify-center rounded-full bg-red-500 text-white hover:bg-red-600"
          >
            <X className="h-4 w-4" />
          </button>
        </div>
      ) : (
        <div className="flex items-center gap-2">
          <span className="text-sm text-gray-600">{text.valueLabel}</span>
          <span data-testid="threshold-value" className="text-lg font-semibold text-orange-500">
            {text.currency}
            {currentThreshold.toLocaleString()}
          </span>
          <button
            type="button"
            onClick={() => setIsEditing(true)}
            className="inline-flex items-center gap-1 text-sm text-blue-600 hover:text-blue-700"
          >
            <Pencil className="h-3 w-3" />
            {text.edit}
          </button>
        </div>
      )}

      <p className="text-xs text-gray-500">{text.hint}</p>
    </div>
  );
}

export { ThresholdSetting };
export type { ThresholdSettingProps };
