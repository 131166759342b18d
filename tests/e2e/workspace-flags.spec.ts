import { expect, test } from '@playwright/test';
import { parserText as t } from '../../src/strings/parser';
import { betInput, button, openPage } from './support';

// Whole user flows on a shared, busy machine: a generous limit, never a speed check.
test.describe.configure({ timeout: 60_000 });

test('a typed paste of flagged lines books only its clean line and shows every flag whole', async ({ page }) => {
  await openPage(page);
  const lines = ['平特牛20', '01.02各100 唔要', '包牛8Ｋ', '[1/27 22:50] 张三: 包马30元', '123/50', '小龙20'];
  await betInput(page).click();
  for (const [i, line] of lines.entries()) {
    if (i > 0) await page.keyboard.press('Enter');
    await page.keyboard.type(line);
  }
  await button(page, '预览投注').click();
  const box = page.getByTestId('parse-errors');
  for (const message of [
    t.unsupportedBetType('平特', '平特牛20'),
    t.cancelledLine('唔要', '01.02各100 唔要'),
    t.unreadNumeralForm('Ｋ', '包牛8Ｋ'),
    t.unreadLeftOver('1', '123/50'),
    t.unreadLeftOver('小', '小龙20'),
  ]) await expect(box).toContainText(message);
  // The header line's bet alone is previewed: 马 × 30 over its four numbers.
  await expect(page.getByTestId('number-line-12')).toContainText('7.5');
  await expect(page.getByTestId('number-line-2')).toHaveText(/^02\s*-$/);
  if (process.env.FLAGS_SCREENSHOT) await box.screenshot({ path: process.env.FLAGS_SCREENSHOT });
});
