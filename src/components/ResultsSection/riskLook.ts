import { resultsText } from '../../strings';
import type { RiskLevel } from './summary';

/** Label and colours of each risk level: text, then background and border of the card. */
export const RISK_LOOK: Record<RiskLevel, { label: string; text: string; card: string }> = {
  high: { label: resultsText.risk.high, text: 'text-red-600', card: 'bg-red-50 border-red-200' },
  medium: { label: resultsText.risk.medium, text: 'text-yellow-600', card: 'bg-yellow-50 border-yellow-200' },
  low: { label: resultsText.risk.low, text: 'text-green-600', card: 'bg-green-50 border-green-200' },
};
