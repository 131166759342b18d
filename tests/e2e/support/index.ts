export { openPage, freezeClock, movePointer, DEFAULT_TIME } from './page';
export type { OpenPageOptions, OpenedPage } from './page';
export { betInput, oddsInput, toasts, button, previewBets, confirmBets, adjustAmount } from './workspace';
