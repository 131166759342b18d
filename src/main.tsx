import { createRoot } from 'react-dom/client';
import './index.css';
// Import order is start-up order: the parser module fills the shared strategy registry before the
// services make their single objects (update service, logger, platform detection, feedback, clean-up).
import { NewBetParser } from './parser';
import { aiService } from './services';
import { ErrorBoundary } from './components/ErrorBoundary';
import { ToastProvider } from './components/ui/toast';
import App from './App';
import { workspaceText } from './strings';
import { startPageMotion } from './lib/pageMotion';
import type { ParsedBet } from './types';

declare global {
  interface Window {
    aiService: typeof aiService;
    parseBetsAsync: (text: string) => Promise<ParsedBet[]>;
    validateInput: (text: string) => unknown[];
  }
}

// A parser made now finds the registry filled and registers nothing.
new NewBetParser();
const debugParser = new NewBetParser();

// Debug entries for the developer console; nothing in the page reads them.
window.aiService = aiService;
window.parseBetsAsync = async (text: string) => (await debugParser.parseBets(text)).bets;
window.validateInput = () => [];
console.log(workspaceText.page.debugExposed);

startPageMotion();

createRoot(document.getElementById('root')!).render(
  <ErrorBoundary>
    <ToastProvider>
      <App />
    </ToastProvider>
  </ErrorBoundary>,
);
