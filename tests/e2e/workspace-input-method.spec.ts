import { expect, test, type Locator, type Page } from '@playwright/test';
import { betInput, button, confirmBets, oddsInput, openPage } from './support';
import { InputMethod, KEY_SHAPES, MODIFIERS } from './support/inputMethod';

// Whole keyboard flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 90_000 });

const simulation = (page: Page) => page.getByRole('dialog', { name: '模拟开奖' });
const adjustment = (page: Page) => page.getByRole('dialog', { name: /调整号码/ });
const thresholdValue = (page: Page) => page.getByTestId('threshold-value');

interface FieldCase {
  name: string;
  /** Opens the page and the field, which then has the focus. */
  open: (page: Page) => Promise<Locator>;
  /** Typed with real keys; `composed` follows, composed or typed by the key's shape. */
  typed: string;
  composed: string;
  /** Nothing the key stands for has happened. */
  held: (page: Page) => Promise<void>;
  /** What a plain Enter does with the same text once no composition is open. */
  acted: (page: Page) => Promise<void>;
}

const fieldCases: FieldCase[] = [
  {
    name: 'odds',
    open: async (page) => {
      await openPage(page);
      await oddsInput(page).click();
      return oddsInput(page);
    },
    // 4845 is refused; an Enter taken as a command would put the odds in force back.
    typed: '48',
    composed: '45',
    held: async (page) => {
      await expect(oddsInput(page)).toBeFocused();
    },
    acted: async (page) => {
      await expect(oddsInput(page)).toHaveValue('48');
    },
  },
  {
    name: 'threshold',
    open: async (page) => {
      await openPage(page);
      await button(page, '修改').click();
      return page.locator('#threshold-input');
    },
    typed: '1500',
    composed: '0',
    held: async (page) => {
      await expect(page.locator('#threshold-input')).toBeFocused();
      await expect(thresholdValue(page)).toHaveCount(0);
    },
    acted: async (page) => {
      await expect(thresholdValue(page)).toHaveText('¥15,000');
    },
  },
  {
    name: 'simulation number',
    open: async (page) => {
      await openPage(page);
      await confirmBets(page, '25/100');
      await button(page, '模拟开奖').click();
      return page.locator('#drawn-number-input');
    },
    typed: '2',
    composed: '5',
    held: async (page) => {
      // Past the draw's wait: a draw started by the key would show by now.
      await page.clock.runFor(1000);
      await expect(simulation(page).getByRole('button', { name: '开始模拟' })).toBeEnabled();
      await expect(page.getByTestId('drawn-number')).toHaveCount(0);
    },
    acted: async (page) => {
      await expect(page.getByTestId('drawn-number')).toHaveText('25');
    },
  },
  {
    name: 'adjustment amount',
    open: async (page) => {
      await openPage(page);
      await confirmBets(page, '5/100');
      await page.getByTestId('saved-amount-5').click();
      return page.locator('#adjust-amount-input');
    },
    typed: '1',
    composed: '0',
    held: async (page) => {
      await expect(adjustment(page)).toBeVisible();
      await expect(page.getByTestId('saved-amount-5')).toHaveText('¥100');
    },
    acted: async (page) => {
      await expect(adjustment(page)).toHaveCount(0);
      await expect(page.getByTestId('saved-amount-5')).toHaveText('¥110');
    },
  },
];

test.describe("an input method's keys are not commands", () => {
  for (const c of fieldCases) {
    test(`in the ${c.name} field, none of Enter or Escape while composing, "Process" or code 229 acts`, async ({ page }) => {
      const field = await c.open(page);
      await expect(field).toBeFocused();
      const ime = await InputMethod.of(page);
      for (const shape of KEY_SHAPES) {
        await test.step(shape.name, async () => {
          await page.keyboard.press('Control+a');
          await page.keyboard.type(c.typed);
          if (shape.composing) await ime.compose(c.composed);
          else await page.keyboard.type(c.composed);
          await expect(field).toHaveValue(c.typed + c.composed);
          await ime.press(shape.event);
          await c.held(page);
          await expect(field).toHaveValue(c.typed + c.composed);
          if (shape.composing) await ime.commit(c.composed);
          await expect(field).toHaveValue(c.typed + c.composed);
        });
      }
      // The same text with a plain Enter: the key reaches the field's handler.
      await page.keyboard.press('Enter');
      await c.acted(page);
    });
  }

  test('Ctrl+Shift+R during a composition, or with the code 229, leaves the day as it is', async ({ page }) => {
    await openPage(page);
    await confirmBets(page, '43/200');
    await page.evaluate(() => ((window as unknown as { __stay: boolean }).__stay = true));
    await betInput(page).click();
    const ime = await InputMethod.of(page);
    const ctrlShift = MODIFIERS.ctrl | MODIFIERS.shift;

    await ime.compose('ni');
    await ime.press({ key: 'R', code: 'KeyR', windowsVirtualKeyCode: 82 }, ctrlShift);
    await expect(page.getByTestId('bet-count')).toHaveText('1');
    await ime.commit('你');
    await ime.press({ key: 'R', code: 'KeyR', windowsVirtualKeyCode: 229 }, ctrlShift);
    await expect(page.getByTestId('bet-count')).toHaveText('1');
    await expect(page.getByTestId('saved-amount-43')).toHaveText('¥200');
    expect(await page.evaluate(() => (window as unknown as { __stay?: boolean }).__stay)).toBe(true);

    await page.keyboard.press('Control+Shift+R');
    await expect(page.getByTestId('bet-count')).toHaveText('0');
  });
});
