// The page's workspace as a user drives it in the program window: the bet text area and its
// buttons, the odds field, the zodiac board's adjustment dialog, and the figures the day shows.
import { isDeepStrictEqual } from 'node:util';
import { workspaceText } from '../../../../src/strings';
import { waitFor, type Page } from './harness';

const t = workspaceText;
export const BET_AREA = `textarea[placeholder="${t.input.placeholder}"]`;
const ODDS_FIELD = '#odds-input';
const ADJUST_FIELD = `[role="dialog"] input[placeholder="${t.adjust.placeholder}"]`;

const buttonShown = (label: string) =>
  `[...document.querySelectorAll('button')].some((b) => b.textContent.includes(${JSON.stringify(label)}))`;

/** Pastes the lines, previews them and confirms; answers once the preview has given way. */
export async function confirmBets(page: Page, text: string): Promise<void> {
  await page.paste(BET_AREA, text);
  await page.clickButton(t.input.preview);
  await page.clickButton(t.input.confirm);
  await page.until<boolean>('the confirmed bets', `!${buttonShown(t.input.confirm)}`);
}

/** Types new odds over the field's text and commits them with Enter. */
export async function setOdds(page: Page, odds: string): Promise<void> {
  await page.focus(ODDS_FIELD);
  await page.press('a', { ctrl: true });
  await page.type(odds);
  await page.press('Enter');
  await page.until<boolean>(`the odds ${odds}`, `document.querySelector('${ODDS_FIELD}').value === ${JSON.stringify(odds)}`);
}

/** Opens a number's adjustment dialog from the zodiac board and confirms an increase. */
export async function increaseAmount(page: Page, number: number, amount: string): Promise<void> {
  await page.until<boolean>(`the board amount of ${number}`, `(() => {
    const box = document.querySelector('[data-testid="saved-amount-${number}"]');
    if (!box) return false;
    box.click();
    return true;
  })()`);
  await page.focus(ADJUST_FIELD);
  await page.type(amount);
  await page.press('Enter');
  await page.until<boolean>('the dialog to close', `document.querySelector('[role="dialog"]') === null`);
}

/** What the page shows of the day: the totals, one number's board amount, the odds and the worst case. */
export interface DayFigures {
  count: string | null;
  total: string | null;
  amount: string | null;
  odds: string | null;
  worst: string | null;
  unsaved: boolean;
}

/** The figures once the day has been read (null while it is still loading). */
export const dayFigures = (number: number) => `(() => {
  if (document.querySelector('[data-testid="day-loading"]')) return null;
  const text = (id) => { const el = document.querySelector('[data-testid="' + id + '"]'); return el ? el.textContent.trim() : null; };
  const odds = document.querySelector('${ODDS_FIELD}');
  return {
    count: text('bet-count'),
    total: text('bet-total'),
    amount: text('saved-amount-${number}'),
    odds: odds ? odds.value : null,
    worst: text('card-worst-footnote'),
    unsaved: !!document.querySelector('[data-testid="unsaved-mark"]'),
  };
})()`;

/** The figures the page shows, once the day has been read. */
export const figuresOf = (page: Page, number: number): Promise<DayFigures> =>
  page.until<DayFigures>('the day to be read', dayFigures(number));

/**
 * Waits until the page shows these figures and answers them; if it never does, answers the last
 * figures it showed, for the test to compare.
 */
export async function figuresShown(page: Page, number: number, expected: DayFigures, timeoutMs = 60_000): Promise<DayFigures | null> {
  let last: DayFigures | null = null;
  try {
    return await waitFor('the figures', async () => {
      last = await page.evaluate<DayFigures | null>(dayFigures(number));
      return isDeepStrictEqual(last, expected) ? last : undefined;
    }, timeoutMs);
  } catch {
    return last;
  }
}
