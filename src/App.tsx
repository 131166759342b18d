import * as React from 'react';
import { BarChart3, CheckCircle, Lock, SquarePen, type LucideIcon } from 'lucide-react';
import { ErrorBoundary } from './components/ErrorBoundary';
import { BackToTop } from './components/BackToTop';
import { InputSection } from './components/InputSection/InputSection';
import { SimulationModal } from './components/InputSection/SimulationModal';
import { HighAmountAlert } from './components/HighAmountAlert/HighAmountAlert';
import { ZodiacDisplay } from './components/ZodiacDisplay/ZodiacDisplay';
import { QuickMenu } from './components/ui/quick-menu';
import { isOverlayOpen } from './components/ui/overlay';
import { NewUpdateNotification, type NewUpdateNotificationHandle } from './components/NewUpdateNotification';
import { ResultsSection } from './components/ResultsSection';
import { ContactForm } from './components/ContactForm';
import { ToastProvider, useToast } from './components/ui/toast';
import { useBetBook } from './analysis';
import { useKeyboardShortcuts, type KeyboardShortcut } from './services';
import { bookText, workspaceText } from './strings';


const text = workspaceText.page;

function PageCard({
  title,
  icon: Icon,
  gradient,
  children,
}: {
  title: string;
  icon: LucideIcon;
  gradient: string;
  children: React.ReactNode;
}) {
  return (
    <section
      aria-label={title}
      className="hover-lift overflow-hidden rounded-xl border border-white/20 bg-white/90 shadow-lg backdrop-blur-sm"
    >
      <div className={`bg-gradient-to-r ${gradient} px-6 py-4`}>
        <h2 className="flex items-center gap-2 text-xl font-semibold text-white">
          <Icon className="h-5 w-5 animate-pulse" />
          {title}
        </h2>
      </div>
      <div className="p-6">{children}</div>
    </section>
  );
}

/** Turns the store's failed saves into one destructive toast per run of failures, with its cause. */
function SaveFailureNotice({ failing, cause }: { failing: boolean; cause: string | null }) {
  const { addToast } = useToast();
  const causeRef = React.useRef(cause);
  causeRef.current = cause;
  React.useEffect(() => {
    if (!failing) return;
    const why = causeRef.current;
    addToast(why ? `${bookText.messages.saveFailed}\n${why}` : bookText.messages.saveFailed, 'destructive');
  }, [failing, addToast]);
  return null;
}

function App() {
  const updatePanelRef = React.useRef<NewUpdateNotificationHandle | null>(null);
  // The feedback form's flag; the form reads it as isOpen.
  const [isContactFormOpen, setIsContactFormOpen] = React.useState(false);
  const book = useBetBook({ updatePanelRef });

  // Under an open dialog the keys still take the engine's own action away, but do nothing.
  const outsideDialogs = (action: () => void) => () => {
    if (!isOverlayOpen()) action();
  };
  const shortcuts: KeyboardShortcut[] = [
    { key: 's', ctrlKey: true, callback: outsideDialogs(book.openSimulation), description: text.shortcutSimulate },
    { key: 'e', ctrlKey: true, callback: outsideDialogs(() => void book.handleExport()), description: text.shortcutExport },
    { key: 'r', ctrlKey: true, shiftKey: true, callback: outsideDialogs(book.resetAllData), description: text.shortcutReset },
  ];
  useKeyboardShortcuts(shortcuts, true);

  return (
    <ToastProvider>
      <SaveFailureNotice failing={book.saveFailed} cause={book.saveFailureCause} />
      <NewUpdateNotification ref={updatePanelRef} />
      <ErrorBoundary>
        <div className="min-h-screen bg-gradient-to-br from-blue-50 via-white to-purple-50">
          <div className="container mx-auto px-4 py-8">
            <header className="mb-8 flex items-center justify-center gap-4">
              <img src="/icon.svg" alt={text.iconAlt} className="h-10 w-10" />
              <h1 className="bg-gradient-to-r from-blue-600 to-purple-600 bg-clip-text text-3xl font-bold text-transparent">
                {text.appName}
              </h1>
            </header>

            {/* Until the day has been read, a change made here would be lost or overwritten. */}
            <div className="grid grid-cols-1 gap-8 xl:grid-cols-3" inert={book.dayLoading} aria-busy={book.dayLoading}>
              {/* A sticky column taller than the window would hide its lower part for the whole
                  scroll: it is capped at the window's height and scrolls inside itself. */}
              <div
                data-testid="entry-column"
                className="animate-slide-up xl:sticky xl:top-8 xl:col-span-1 xl:max-h-[calc(100vh-4rem)] xl:self-start xl:overflow-y-auto"
              >
                <PageCard title={text.cardInput} icon={SquarePen} gradient="from-blue-500 to-purple-600">
                  <InputSection
                    onBetsUpdate={book.handleBetsUpdate}
                    onOddsChange={book.handleOddsChange}
                    onSimulateDrawing={book.openSimulation}
                    onResetData={book.resetAllData}
                    totalBets={book.totalAmountWithAdjustments}
                    isPreviewMode={book.isPreviewMode}
                    onConfirmBets={book.handleConfirmBets}
                    onCancelPreview={book.handleCancelPreview}
                    allBets={book.allBets}
                    odds={book.odds}
                    highAmountThreshold={book.highAmountThreshold}
                    onThresholdChange={book.setHighAmountThreshold}
                    highAmountAlertEnabled={book.highAmountAlertEnabled}
                    onToggleAlertEnabled={book.setHighAmountAlertEnabled}
                    saving={book.saving}
                    unsaved={book.saveFailed}
                    unsavedCause={book.saveFailureCause}
                    damagedEntries={book.damagedDay?.dropped ?? null}
                    onDismissDamaged={book.dismissDamagedDay}
                    movedAside={book.movedAside}
                    onDismissMovedAside={book.dismissMovedAside}
                    logMovedAside={book.logMovedAside}
                    onDismissLogMovedAside={book.dismissLogMovedAside}
                    savedUnder={book.savedUnder}
                    onDismissSavedUnder={book.dismissSavedUnder}
                    dayDate={book.dayDate}
                    dayLoading={book.dayLoading}
                  />
                </PageCard>
              </div>

              <div className="space-y-6 animate-slide-up [animation-delay:0.2s] [animation-fill-mode:backwards] xl:col-span-2">
                <PageCard title={text.cardStats} icon={CheckCircle} gradient="from-purple-500 to-pink-500">
                  <ZodiacDisplay
                    bets={book.savedBets}
                    previewBets={book.previewBets}
                    adjustments={book.adjustmentRecords}
                    onBetAmountChange={book.handleBetAmountChange}
                    highAmountThreshold={book.highAmountThreshold}
                    highAmountAlertEnabled={book.highAmountAlertEnabled}
                  />
                </PageCard>
                <PageCard title={text.cardResults} icon={BarChart3} gradient="from-green-500 to-blue-500">
                  <ResultsSection
                    bets={book.allBets}
                    savedBets={book.savedBets}
                    previewBets={book.previewBets}
                    isPreviewMode={book.isPreviewMode}
                    odds={book.odds}
                    analysisResult={book.analysisResult}
                    highlightedNumber={book.highlightedNumber}
                    adjustmentRecords={book.adjustmentRecords}
                  />
                </PageCard>
              </div>
            </div>

            <footer className="mt-12 flex justify-center">
              <div className="flex items-center gap-2 rounded-full border border-gray-200 bg-white/80 px-6 py-3 shadow-sm backdrop-blur-sm">
                <Lock className="h-4 w-4 text-gray-500" />
                <span className="text-sm text-gray-600">{text.footer}</span>
              </div>
            </footer>
          </div>

          <SimulationModal
            isOpen={book.isSimulationModalOpen}
            onClose={book.closeSimulation}
            onSimulate={book.handleSimulate}
            simulationResult={book.simulationResult}
          />
          <HighAmountAlert
            isOpen={book.isHighAmountAlertOpen}
            onClose={book.closeHighAmountAlert}
            alertNumbers={book.alertNumbers}
            threshold={book.highAmountThreshold}
          />
          <ContactForm
            isOpen={isContactFormOpen}
            onSubmit={book.handleContactSubmit}
            onClose={() => setIsContactFormOpen(false)}
          />
          <BackToTop />
          <QuickMenu
            className="fixed left-4 top-4 z-50"
            onExportData={() => void book.handleExport()}
            onSimulateDrawing={book.openSimulation}
            onCheckUpdate={() => updatePanelRef.current?.checkForUpdates(false)}
            onShowContactForm={() => setIsContactFormOpen(true)}
          />
        </div>
      </ErrorBoundary>
    </ToastProvider>
  );
}

export default App;
export { App };
