// The page itself in the real window: the program's own engine (not the page tests' browser)
// parses pasted bets, previews and confirms them, and the shell's day store keeps the day's record.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { App, Display, Page, waitFor } from './support/harness';

// A busy machine may be slow to draw; waiting long costs nothing when it is fast.
const LONG = 90_000;

describe('the page in the program window', () => {
  let display: Display;
  let app: App;
  let page: Page;

  beforeAll(async () => {
    display = await Display.start();
    app = await App.start({ display });
    page = await app.page();
  });

  afterAll(async () => {
    page?.close();
    await app?.stop();
    app?.removeData();
    display?.stop();
  });

  const until = <T>(what: string, expression: string) => page.until<T>(what, expression, LONG);

  const textOf = (selector: string) =>
    `(() => { const el = document.querySelector(${JSON.stringify(selector)}); return el ? el.textContent.trim() : null; })()`;

  it('previews and confirms pasted bets, shows them on the board and the table, and stores the day', { timeout: 300_000 }, async () => {
    const text = '43/200\n01.02各100';
    // React keeps its own copy of a field's value: set it through the element's own setter,
    // then tell React with an input event, as typing would.
    await until<boolean>(
      'the bet text area',
      `(() => {
        const area = document.querySelector('textarea[placeholder="请按照格式输入"]');
        if (!area) return false;
        const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set;
        setter.call(area, ${JSON.stringify(text)});
        area.dispatchEvent(new Event('input', { bubbles: true }));
        return area.value === ${JSON.stringify(text)};
      })()`,
    );

    await page.clickButton('预览投注');
    await until<boolean>('the preview of 43', `${textOf('[data-testid="preview-amount-43"]')} === '¥200'`);
    await page.clickButton('确认投注');

    // The preview is gone and the bets are saved.
    await until<boolean>(
      'the confirmed bets',
      `![...document.querySelectorAll('button')].some((b) => b.textContent.includes('确认投注')) &&
        ${textOf('[data-testid="saved-amount-43"]')} === '¥200'`,
    );
    expect(await page.evaluate(textOf('[data-testid="bet-total"]'))).toBe('￥400');
    expect(await page.evaluate(textOf('[data-testid="bet-count"]'))).toBe('3');
    expect(await page.evaluate(textOf('[data-testid="number-line-43"]'))).toContain('¥200');

    // The profit and loss table lists 43 with its stake.
    const row = await until<string[]>(
      'the table row of 43',
      `(() => {
        const tr = document.querySelector('[data-testid="profit-loss-table"] tr[data-number="43"]');
        return tr ? [...tr.cells].map((c) => c.textContent.trim()) : null;
      })()`,
    );
    expect(row[0]).toBe('43');
    expect(row[1]).toBe('¥200');

    // The shell's day store holds the day's record under the UTC date, with the three bets.
    const before = new Date().toISOString().slice(0, 10);
    const stored = await waitFor("the day's record", async () => {
      for (const date of new Set([before, new Date().toISOString().slice(0, 10)])) {
        const day = await page.invoke('day_store_load', { date });
        if (day.ok && (day.value as { betCount: number } | null)?.betCount === 3) {
          const bets = await page.invoke('day_store_bets', { date, from: 0, count: 3 });
          if (bets.ok) return { date, bets: bets.value as { number: number; amount: number }[] };
        }
      }
      return undefined;
    }, LONG);
    expect([before, new Date().toISOString().slice(0, 10)]).toContain(stored.date);
    expect(stored.bets.map((b) => [b.number, b.amount]).sort((a, b) => a[0] - b[0])).toEqual([
      [1, 100],
      [2, 100],
      [43, 200],
    ]);
  });
});
