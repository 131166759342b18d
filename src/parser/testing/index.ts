export { stakes, messages, isolatedParser, runStrategy, canHandle } from './stakes';
export { realisticPaste, PATHOLOGICAL_INPUTS } from './fixtures';
export { seededRandom, type SeededRandom } from './random';
