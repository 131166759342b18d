export { ResultsSection } from './ResultsSection';
export type { ResultsSectionProps, ViewMode } from './ResultsSection';
export { ProfitLossTable } from './ProfitLossTable';
export type { ProfitLossTableProps } from './ProfitLossTable';
export { riskLevel, deriveResultsSummary } from './summary';
export type { RiskLevel, ResultsSummary } from './summary';
