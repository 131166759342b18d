export { ZODIAC_DATA, ZODIAC_SIGNS, NUMBER_TO_ZODIAC, getZodiacByNumber, getNumbersByZodiac, isValidZodiac, calculateZodiacTotals, calculateNumberTotals } from './zodiac';
export { BetValidator, validateOdds, validateDrawnNumber, formatErrorMessage } from './validators';
export type { NumberRangeOptions } from './validators';
export { formatCurrency, getProfitLossStatus } from './format';
export type { ProfitLossStatus } from './format';
export { generateBetId, generateAdjustmentId } from './ids';
export { parserText } from './messages';
