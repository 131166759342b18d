import { X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { workspaceText } from '../../strings';

const text = workspaceText.dayNotices;
/** How long a save goes unacknowledged before the page says it is still being saved. */
const SAVING_MARK_DELAY_MS = 1000;

/** A notice about the day's record that stays until the user closes it. */
function LastingNotice({ testId, message, onDismiss }: { testId: string; message: string; onDismiss: () => void }) {
  return (
    <div
      role="alert"
      data-testid={testId}
      className="flex items-start justify-between gap-2 rounded-md border border-orange-200 bg-orange-50 p-3 text-sm text-gray-800"
    >
      <p className="min-w-0 break-all">{message}</p>
      <button
        type="button"
        aria-label={text.dismiss}
        title={text.dismiss}
        onClick={onDismiss}
        className="shrink-0 rounded-sm text-gray-500 hover:text-gray-800 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        <X className="h-4 w-4" />
      </button>
    </div>
  );
}

/** The day opened with entries it could not read. */
function DamagedDayNotice({ dropped, onDismiss }: { dropped: number; onDismiss: () => void }) {
  return <LastingNotice testId="damaged-day-notice" message={text.damagedPrefix + dropped + text.damagedSuffix} onDismiss={onDismiss} />;
}

/** The store's file was damaged at start and has been moved aside to `path`. */
function MovedAsideNotice({ path, onDismiss }: { path: string; onDismiss: () => void }) {
  return <LastingNotice testId="moved-aside-notice" message={text.movedAsidePrefix + path + text.movedAsideSuffix} onDismiss={onDismiss} />;
}

/** A log beside the store's file was another file's, and has been moved aside to `path` at start. */
function LogMovedAsideNotice({ path, onDismiss }: { path: string; onDismiss: () => void }) {
  return <LastingNotice testId="log-moved-aside-notice" message={text.logMovedAsidePrefix + path + text.logMovedAsideSuffix} onDismiss={onDismiss} />;
}

/** Another day replaced the one shown: the bets shown before stay under the dates named. */
function SavedUnderNotice({ dates, shown, onDismiss }: { dates: readonly string[]; shown: string; onDismiss: () => void }) {
  const message =
    text.savedUnderPrefix + dates.join(text.savedUnderSeparator) + text.savedUnderShownPrefix + shown + text.savedUnderShownSuffix;
  return <LastingNotice testId="saved-under-notice" message={message} onDismiss={onDismiss} />;
}

/** While the day is being read, nothing in the workspace can change it. A read that is over at
 * once (local storage, a small day) ends before the line shows: no flicker at every start. */
function DayLoadingNotice() {
  return (
    <p
      role="status"
      data-testid="day-loading"
      className="animate-fade-in text-sm text-gray-600 [animation-delay:300ms] [animation-fill-mode:backwards]"
    >
      {text.loading}
    </p>
  );
}

/** Beside the day's total for as long as the day's last save failed, with the store's words for why. */
function UnsavedMark({ cause }: { cause: string | null }) {
  return (
    <div data-testid="unsaved-mark" className="text-sm font-medium text-red-600">
      <p>{text.unsaved}</p>
      {cause && <p className="break-all">{text.unsavedCausePrefix + cause}</p>}
    </div>
  );
}

/** Beside the day's total while a change waits for the store's acknowledgement: said quietly, and
 * only once it has taken a second, so an ordinary save (over in milliseconds) shows nothing. */
function SavingMark() {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setShown(true), SAVING_MARK_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  if (!shown) return null;
  return (
    <p role="status" data-testid="saving-mark" className="text-sm text-gray-500">
      {text.saving}
    </p>
  );
}

export { DamagedDayNotice, DayLoadingNotice, LogMovedAsideNotice, MovedAsideNotice, SavedUnderNotice, SavingMark, UnsavedMark };
