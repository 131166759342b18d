import * as React from 'react';
import { BarChart3, ChevronRight, Coins, FileText, RotateCcw, Smile, Trash2 } from 'lucide-react';
import { Button } from '../ui/button';
import { NumberField } from '../ui/number-field';
import { Textarea } from '../ui/textarea';
import { Figure } from '../ui/figure';
import { useToast } from '../ui/toast';
import { ThresholdSetting } from '../HighAmountAlert/ThresholdSetting';
import { formatCurrency, formatErrorMessage, useBetParser } from '../../parser';
import type { ParsedBet } from '../../types';
import { workspaceText } from '../../strings';
import { DEFAULT_ODDS, ODDS_STEPS, readOddsCommit, readOddsEdit, type OddsReading } from './oddsInput';
import { DamagedDayNotice, DayLoadingNotice, LogMovedAsideNotice, MovedAsideNotice, SavedUnderNotice, SavingMark, UnsavedMark } from './DayNotices';

interface InputSectionProps {
  onBetsUpdate: (bets: ParsedBet[]) => void;
  onOddsChange: (odds: number) => void;
  onSimulateDrawing: () => void;
  onResetData: () => void;
  totalBets: number;
  isPreviewMode: boolean;
  onConfirmBets: () => void;
  onCancelPreview: () => void;
  allBets: ParsedBet[];
  /** The odds in force (the bet book's); the field follows it, so a restored day shows its odds. */
  odds?: number;
  highAmountThreshold?: number;
  onThresholdChange?: (threshold: number) => void;
  highAmountAlertEnabled?: boolean;
  onToggleAlertEnabled?: (enabled: boolean) => void;
  /** A change is not yet acknowledged by the store. */
  saving?: boolean;
  /** The day's last save failed: the total is not what is stored. */
  unsaved?: boolean;
  /** The store's words for why the save failed, when it gave any. */
  unsavedCause?: string | null;
  /** Entries of the opened day that could not be read, while its notice stands; null for none. */
  damagedEntries?: number | null;
  onDismissDamaged?: () => void;
  /** Where a damaged store file was moved aside at start, while its notice stands; null for none. */
  movedAside?: string | null;
  onDismissMovedAside?: () => void;
  /** Where a log that was not the store file's own was moved aside at start, while its notice stands. */
  logMovedAside?: string | null;
  onDismissLogMovedAside?: () => void;
  /** The dates the bets shown before another day replaced them were saved under, while their notice stands. */
  savedUnder?: readonly string[];
  onDismissSavedUnder?: () => void;
  /** The date of the day shown. */
  dayDate?: string;
  /** The day is still being read. */
  dayLoading?: boolean;
}

const text = workspaceText.input;
const NO_DATES: readonly string[] = [];

const refusalOf = (reading: OddsReading): string | null =>
  reading.kind === 'refused' ? formatErrorMessage(reading.errors) : null;

function InputSection({
  onBetsUpdate,
  onOddsChange,
  onSimulateDrawing,
  onResetData,
  totalBets,
  isPreviewMode,
  onConfirmBets,
  onCancelPreview,
  allBets,
  odds,
  highAmountThreshold = 5000,
  onThresholdChange,
  highAmountAlertEnabled = true,
  onToggleAlertEnabled,
  saving = false,
  unsaved = false,
  unsavedCause = null,
  damagedEntries = null,
  onDismissDamaged = () => {},
  movedAside = null,
  onDismissMovedAside = () => {},
  logMovedAside = null,
  onDismissLogMovedAside = () => {},
  savedUnder = NO_DATES,
  onDismissSavedUnder = () => {},
  dayDate = '',
  dayLoading = false,
}: InputSectionProps) {
  const [inputText, setInputText] = React.useState('');
  // The odds in force as the field knows them, and its own text: the text is never rewritten
  // while it is typed, only when the odds change by something else.
  const oddsInForce = React.useRef<number>(odds ?? DEFAULT_ODDS);
  const [oddsText, setOddsText] = React.useState(() => String(oddsInForce.current));
  // The odds before the current edit began: an edit abandoned (left empty or refused) returns to
  // them, so a value passed on the way (the 4 of 48 → 45) never stays in force by accident.
  const oddsBeforeEdit = React.useRef(oddsInForce.current);
  const { bets, errors, parseBetsFromInput, clearBets } = useBetParser();
  const { addToast } = useToast();

  // Odds other than those the field last reported come from elsewhere (a stored day opened): they
  // replace the text, focused or not, and an edit then goes on from them.
  React.useEffect(() => {
    if (odds === undefined || odds === oddsInForce.current) return;
    oddsInForce.current = odds;
    oddsBeforeEdit.current = odds;
    setOddsText(String(odds));
  }, [odds]);

  const reportOdds = (value: number) => {
    oddsInForce.current = value;
    onOddsChange(value);
  };

  // The reaction to a parse must run once per new result, not when the page hands new callbacks.
  const latest = React.useRef({ onBetsUpdate, addToast });
  latest.current = { onBetsUpdate, addToast };

  React.useEffect(() => {
    if (bets.length > 0) {
      console.log(text.logParseResult, bets);
      latest.current.addToast(`${text.parsedPrefix}${bets.length}${text.parsedSuffix}`, 'success');
      latest.current.onBetsUpdate(bets);
    } else if (errors.length > 0) {
      latest.current.addToast(formatErrorMessage(errors), 'destructive');
    }
  }, [bets, errors]);

  const handleParse = () => {
    console.log(text.logParseStart, inputText);
    void parseBetsFromInput(inputText);
  };

  // The preview shows what the text said when it was parsed: once the text changes, its bets are
  // dropped, so what 确认投注 books is always the text in the box.
  const handleTextEdit = (event: React.ChangeEvent<HTMLTextAreaElement>) => {
    setInputText(event.target.value);
    if (isPreviewMode) onCancelPreview();
  };

  const handleClear = () => {
    setInputText('');
    clearBets();
    addToast(text.cleared);
  };

  const handleOddsEdit = (typed: string) => {
    const reading = readOddsEdit(typed);
    const refusal = refusalOf(reading);
    // Typing on in a refused text ("48.5." and then "48.5.5") says so once, not at every key.
    if (refusal !== null && refusal !== refusalOf(readOddsEdit(oddsText))) addToast(refusal, 'destructive');
    setOddsText(typed);
    if (reading.kind === 'accepted') reportOdds(reading.value);
  };

  // Leaving the field (or Enter): a text that did not become the odds gives way to the odds held
  // before the edit, which are shown and in force again.
  const commitOdds = () => {
    const reading = readOddsCommit(oddsText);
    if (reading.kind === 'accepted') {
      oddsBeforeEdit.current = reading.value;
      return;
    }
    // A refusal seen while typing was already told; a 0 is refused only now that it is complete.
    if (reading.kind === 'refused' && readOddsEdit(oddsText).kind === 'pending') {
      addToast(formatErrorMessage(reading.errors), 'destructive');
    }
    const back = oddsBeforeEdit.current;
    setOddsText(String(back));
    if (back !== oddsInForce.current) reportOdds(back);
  };

  const handleSimulate = () => {
    if (allBets.length === 0) {
      addToast(text.needBets, 'destructive');
      return;
    }
    onSimulateDrawing();
  };

  return (
    <div className="space-y-6">
      {dayLoading && <DayLoadingNotice />}
      {movedAside !== null && <MovedAsideNotice path={movedAside} onDismiss={onDismissMovedAside} />}
      {logMovedAside !== null && <LogMovedAsideNotice path={logMovedAside} onDismiss={onDismissLogMovedAside} />}
      {damagedEntries !== null && <DamagedDayNotice dropped={damagedEntries} onDismiss={onDismissDamaged} />}
      {savedUnder.length > 0 && <SavedUnderNotice dates={savedUnder} shown={dayDate} onDismiss={onDismissSavedUnder} />}
      <div className="space-y-4">
        <div className="space-y-2">
          <label htmlFor="bet-input" className="text-sm font-medium text-gray-700">
            {text.label}
          </label>
          <Textarea
            id="bet-input"
            rows={6}
            placeholder={text.placeholder}
            value={inputText}
            onChange={handleTextEdit}
            className="h-40 resize-none font-mono text-sm"
          />
        </div>

        <div className="text-xs text-gray-500">
          <p className="mb-1 font-medium">{text.formatsHeading}</p>
          <div className="grid grid-cols-1 gap-1 sm:grid-cols-2">
            {text.formats.map((format) => (
              <span key={format}>{format}</span>
            ))}
          </div>
        </div>

        {errors.length > 0 && (
          // About ten lines, then it scrolls: however much the paste holds, the controls below stay near.
          <div data-testid="parse-errors" className="max-h-56 overflow-y-auto rounded-md border border-red-200 bg-red-50 p-3">
            <p className="whitespace-pre-line text-sm text-red-600 [overflow-wrap:anywhere]">{formatErrorMessage(errors)}</p>
          </div>
        )}

        {isPreviewMode ? (
          <div className="space-y-3">
            <div className="rounded-md border border-blue-200 bg-blue-50 p-3 text-sm font-medium text-blue-700">
              {text.previewBanner}
            </div>
            <div className="grid grid-cols-2 gap-2">
              <Button
                onClick={onConfirmBets}
                className="bg-gradient-to-r from-green-500 to-emerald-600 text-white hover:from-green-600 hover:to-emerald-700"
              >
                {/* One text run: a flex item would drop the space after the mark. */}
                <span>
                  <span className="hidden sm:inline">{text.confirmIcon}</span>
                  {text.confirm}
                </span>
              </Button>
              <Button
                variant="outline"
                onClick={onCancelPreview}
                className="hover:border-red-300 hover:bg-red-50 hover:text-red-600"
              >
                <span>
                  <span className="hidden sm:inline">{text.cancelIcon}</span>
                  {text.cancelPreview}
                </span>
              </Button>
            </div>
          </div>
        ) : (
          <div className="responsive-button-group">
            <Button
              onClick={handleParse}
              disabled={inputText.trim() === ''}
              className="responsive-button bg-gradient-to-r from-blue-500 to-purple-600 text-white hover:from-blue-600 hover:to-purple-700"
            >
              <span>
                <span className="hidden lg:inline">{text.previewIcon}</span>
                {text.preview}
              </span>
              <ChevronRight className="ml-1 h-4 w-4" />
            </Button>
            <Button variant="outline" onClick={handleClear} className="responsive-button">
              <Trash2 className="mr-1 h-4 w-4" />
              {text.clear}
            </Button>
            <Button
              variant="secondary"
              onClick={handleSimulate}
              disabled={totalBets === 0}
              className="responsive-button bg-gradient-to-r from-green-500 to-blue-500 text-white hover:from-green-600 hover:to-blue-600"
            >
              <Smile className="mr-1 h-4 w-4" />
              {text.simulate}
            </Button>
            <Button
              variant="destructive"
              onClick={onResetData}
              disabled={totalBets === 0}
              className="responsive-button bg-gradient-to-r from-red-500 to-pink-500 text-white hover:from-red-600 hover:to-pink-600"
            >
              <RotateCcw className="mr-1 h-4 w-4" />
              {text.reset}
            </Button>
          </div>
        )}
      </div>

      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <div className="space-y-2">
          <label htmlFor="odds-input" className="text-sm font-medium text-gray-700">
            {text.oddsLabel}
          </label>
          <div className="flex items-center gap-2">
            <span className="text-sm text-gray-600">{text.oddsPrefix}</span>
            <NumberField
              id="odds-input"
              steps={ODDS_STEPS}
              value={oddsText}
              onTextChange={handleOddsEdit}
              onFocus={() => {
                oddsBeforeEdit.current = oddsInForce.current;
              }}
              onBlur={commitOdds}
              onKeyDown={(e) => {
                if (e.key === 'Enter') commitOdds();
              }}
              className="w-24"
            />
          </div>
          <p className="text-xs text-gray-500">{text.oddsHint}</p>
        </div>
        {onThresholdChange && (
          <ThresholdSetting
            currentThreshold={highAmountThreshold}
            onThresholdChange={onThresholdChange}
            isEnabled={highAmountAlertEnabled}
            onToggleEnabled={onToggleAlertEnabled}
          />
        )}
      </div>

      <div className="space-y-3">
        <h3 className="flex items-center gap-2 text-sm font-medium text-gray-700">
          <BarChart3 className="h-4 w-4" />
          {text.totalsHeading}
        </h3>
        {/* The count tile is as wide as its count; the rest is the total's, so a total of
            hundreds of millions stands on one line beside it. */}
        <div className="grid grid-cols-[auto_minmax(0,1fr)] gap-3">
          <div className="hover-lift flex items-center gap-3 rounded-lg border border-blue-200 bg-blue-50 p-3">
            <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-blue-500 text-white">
              <FileText className="h-5 w-5" />
            </div>
            <div className="min-w-0">
              <p className="text-xs text-blue-600">{text.countTile}</p>
              <p key={allBets.length} data-testid="bet-count" className="animate-bounce-in text-2xl font-bold text-blue-700">
                {allBets.length}
              </p>
            </div>
          </div>
          <div className="hover-lift flex items-center gap-3 rounded-lg border border-green-200 bg-green-50 p-3">
            <div className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-green-500 text-white">
              <Coins className="h-5 w-5" />
            </div>
            <div className="min-w-0 flex-1">
              <p className="text-xs text-green-600">{text.totalTile}</p>
              <Figure
                key={totalBets}
                data-testid="bet-total"
                shrink
                className="animate-bounce-in font-bold text-green-700"
                text={text.totalCurrency + formatCurrency(totalBets)}
              />
            </div>
          </div>
        </div>
        {unsaved ? <UnsavedMark cause={unsavedCause} /> : saving && <SavingMark />}
      </div>
    </div>
  );
}

export { InputSection };
export type { InputSectionProps };
