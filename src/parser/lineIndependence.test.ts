import { describe, expect, it, vi } from 'vitest';

// The registry writes its registrations, and the selector a summary of every parse.
vi.hoisted(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

import type { ParsedBet } from '../types';
import { seededRandom as random, type SeededRandom as Random } from './testing/random';
import { isolatedParser, messages } from './testing/stakes';

const SIGNS = Array.from('鼠牛虎兔龙蛇马羊猴鸡狗猪');

// Mostly valid numbers and amounts, now and then one that must be refused.
const number = (r: Random) => {
  const n = r.next() < 0.05 ? r.pick([0, 50, 60]) : r.int(1, 49);
  return r.next() < 0.5 && n < 10 ? `0${n}` : String(n);
};
const amount = (r: Random) => {
  if (r.next() < 0.04) return '0';
  const whole = String(r.pick([1, 2, 5, 10, 20, 50, 100, 150, 200, 448, 1500, 2000]));
  return r.next() < 0.3 ? `${whole}.${r.int(1, 9)}` : whole;
};
const numbers = (r: Random, min: number) => Array.from({ length: r.int(min, 4) }, () => number(r));
const unit = (r: Random, units: readonly string[]) => (r.next() < 0.4 ? r.pick(units) : '');
const signs = (r: Random) => Array.from({ length: r.int(1, 3) }, () => r.pick(SIGNS)).join('');

// One bet of every format, with the variants each format allows.
const BETS: ReadonlyArray<(r: Random) => string> = [
  (r) => `${numbers(r, 1).join(r.pick(['.', ',', '，', '-', '/']))}各${r.pick(['', '', '数', '号', ' '])}${amount(r)}${unit(r, ['米'])}`,
  (r) => `${numbers(r, 2).join(' ')}${r.pick(['各数', '各号', '各 '])}${amount(r)}${unit(r, ['米'])}`,
  (r) => `${number(r)}/${amount(r)}${unit(r, ['米', '元'])}`,
  (r) => `${number(r)}.${amount(r)}米`,
  (r) => `${numbers(r, 2).join('、')}各${amount(r)}${unit(r, ['米', '元'])}`,
  (r) => `${numbers(r, 2).join(' ')}各${amount(r)}${unit(r, ['米'])}`,
  (r) => `生肖${r.pick(SIGNS)}${r.pick(['各', ''])}${amount(r)}${unit(r, ['米'])}`,
  (r) => `${r.pick(SIGNS)}${amount(r)}`,
  (r) => `${Array.from({ length: r.int(1, 3) }, () => r.pick(SIGNS)).join(r.pick(['、', '']))}各${amount(r)}`,
  (r) => `包${signs(r)}${r.pick(['', '各'])}${amount(r)}${unit(r, ['元', '米'])}`,
  (r) => `${r.pick(['包', ''])}${signs(r)}各号${amount(r)}${unit(r, ['元', '米'])}`,
  (r) => `${signs(r)}${amount(r)}${unit(r, ['元', '米'])}一肖`,
];

// Lines that carry no bet, some of them with the characters that once vetoed whole formats.
const WORDS = [
  '各位老板好', '谢谢、辛苦', '包总：', '张三：', '李四', '小龙', '马会', '（备注）谢谢老板', '谢谢', '老板，各位好', 'abc',
];

function line(r: Random): string {
  const roll = r.next();
  if (roll < 0.15) return r.pick(WORDS);
  if (roll < 0.2) return r.pick(['', ' ', '\t']);
  const bet = r.pick(BETS)(r);
  if (roll < 0.35) return `${r.pick(WORDS)} ${bet}`;
  if (roll < 0.5) return `${bet} ${r.pick(BETS)(r)}`;
  return bet;
}

function paste(r: Random): { text: string; lines: string[] } {
  const lines = Array.from({ length: r.int(1, 8) }, () => line(r));
  let text = lines[0];
  for (const next of lines.slice(1)) text += r.pick(['\n', '\r\n', '\n\n', '\r\n\r\n', '\n \n']) + next;
  return { text, lines };
}

const perBet = (bets: readonly ParsedBet[]) => bets.map((b) => `${b.number}×${b.amount}`).sort();

// Lines that take back or change what came before them in their message.
const TAKE_BACKS = ['取消', '刚才的撤销', '01.02各100 唔要', '❌', '改成43/300', '别算了', '减包牛20'];
// What begins a message: after a blank line, or a chat header.
const HEADERS = ['[1/27 22:50] 张三:', '王五 3/10 13:57', '2026-06-19 01:19 李四'];

/** A message: a header or none, lines, and now and then a take-back among them. */
function message(r: Random): { text: string; takesBack: boolean } {
  const lines = Array.from({ length: r.int(1, 5) }, () => line(r));
  const takesBack = r.next() < 0.4;
  if (takesBack) lines.splice(r.int(0, lines.length), 0, r.pick(TAKE_BACKS));
  if (r.next() < 0.5) lines.unshift(r.pick(HEADERS));
  return { text: lines.join(r.pick(['\n', '\r\n'])), takesBack };
}

describe('a paste is the sum of its lines', () => {
  it('stakes what its lines stake alone, and reports only their errors', { timeout: 120_000 }, async () => {
    const parser = isolatedParser();
    const r = random(20261216);
    const formats = new Set<string>();
    for (let n = 0; n < 3000; n++) {
      const { text, lines } = paste(r);
      const whole = await parser.parseBets(text);
      const alone = await Promise.all(lines.map((l) => parser.parseBets(l)));
      const label = JSON.stringify(text);
      expect(perBet(whole.bets), label).toEqual(perBet(alone.flatMap((result) => result.bets)));
      expect(messages(whole.errors).sort(), label).toEqual(alone.flatMap((result) => messages(result.errors)).sort());
      for (const bet of whole.bets) formats.add(bet.type);
    }
    // The generator reaches every format.
    expect([...formats].sort()).toEqual(parser.getRegisteredStrategies().map((s) => s.name).sort());
  });
});

describe('a paste is the sum of its messages', () => {
  it('stakes what its messages stake alone, take-backs and all, and reports only their errors', { timeout: 120_000 }, async () => {
    const parser = isolatedParser();
    const r = random(20261217);
    let tookBack = 0;
    for (let n = 0; n < 1500; n++) {
      const parts = Array.from({ length: r.int(1, 4) }, () => message(r));
      // Messages apart by a blank line, or by the header that begins the next.
      let text = parts[0].text;
      for (const part of parts.slice(1)) text += (HEADERS.some((h) => part.text.startsWith(h)) ? r.pick(['\n', '\n\n']) : r.pick(['\n\n', '\n \n'])) + part.text;
      const whole = await parser.parseBets(text);
      const alone = await Promise.all(parts.map((part) => parser.parseBets(part.text)));
      const label = JSON.stringify(text);
      expect(perBet(whole.bets), label).toEqual(perBet(alone.flatMap((result) => result.bets)));
      expect(messages(whole.errors).sort(), label).toEqual(alone.flatMap((result) => messages(result.errors)).sort());
      tookBack += parts.filter((part, i) => part.takesBack && alone[i].bets.length === 0).length;
    }
    // The generator reaches messages whose take-back leaves nothing booked.
    expect(tookBack).toBeGreaterThan(0);
  });
});
