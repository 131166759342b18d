import { X } from 'lucide-react';
import { workspaceText } from '../../strings';

const text = workspaceText.dayNotices;

/** The day opened with entries it could not read; stays until the user closes it. */
function DamagedDayNotice({ dropped, onDismiss }: { dropped: number; onDismiss: () => void }) {
  return (
    <div
      role="alert"
      data-testid="damaged-day-notice"
      className="flex items-start justify-between gap-2 rounded-md border border-orange-200 bg-orange-50 p-3 text-sm text-gray-800"
    >
      <p>{text.damagedPrefix + dropped + text.damagedSuffix}</p>
      <button
        type="button"
        aria-label={text.damagedDismiss}
        title={text.damagedDismiss}
        onClick={onDismiss}
        className="shrink-0 rounded-sm text-gray-500 hover:text-gray-800 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <X className="h-4 w-4" />
      </button>
    </div>
  );
}

/** Beside the day's total for as long as the day's last save failed. */
function UnsavedMark() {
  return (
    <p data-testid="unsaved-mark" className="text-sm font-medium text-red-600">
      {text.unsaved}
    </p>
  );
}

export { DamagedDayNotice, UnsavedMark };
