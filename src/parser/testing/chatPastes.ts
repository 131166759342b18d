// Chat messages of several lines, and pastes of several messages, of known meaning. A message
// reaches back to the previous blank line or chat header, or to the paste's start; a take-back
// or correction line takes back every bet line before it in its message, so the message books
// nothing and is flagged, while the messages before it keep their bets.
import { numberList, plainAmount, READ_FORMATS } from './betTexts';
import { chatLine, plainPiece, type ChatLine } from './chatMessages';
import { chatHeader, politeWords, senderName } from './harmlessShapes';
import { shell, write } from './pieces';
import type { SeededRandom as Random } from './random';
import { indexedBet } from './safetyShapes';
import type { Mode } from './stakes';

const LINE_BREAKS = ['\n', '\n', '\r\n'];
const BLANK_LINES = ['\n\n', '\n \n', '\r\n\r\n', '\n\u3000\n'];

/** Lines as one message, and what it means. */
function message(r: Random, lines: readonly string[], stakes: string[], mode: Mode, shape: string): ChatLine {
  const text = lines.reduce((all, line, i) => (i === 0 ? line : all + r.pick(LINE_BREAKS) + line), '');
  return { text, stakes: mode === 'flagged' ? [] : stakes, mode, shapes: [shape], shape };
}

/** One to three lines of plain bets. */
function betLines(r: Random, min = 1, max = 3): { lines: string[]; stakes: string[] } {
  const bets = Array.from({ length: r.int(min, max) }, () => plainPiece(r));
  return { lines: bets.map((b) => b.text), stakes: bets.flatMap((b) => b.stakes) };
}

// ---------------------------------------------------------------------------------------------
// What opens a message, and what stands before it in the paste.

/** The message before, which a take-back further down does not reach, and its boundary. */
const BOUNDARIES: ReadonlyArray<(r: Random) => { text: string; kept: string[] }> = [
  () => ({ text: '', kept: [] }),
  (r) => { const before = betLines(r, 1, 2); return { text: before.lines.join('\n') + r.pick(BLANK_LINES), kept: before.stakes }; },
  (r) => { const before = betLines(r, 1, 2); return { text: `${before.lines.join('\n')}\n${chatHeader(r)}\n`, kept: before.stakes }; },
];

/** The line that opens a message now and then: a sender's name before a colon, or a header. */
const opening = (r: Random): string[] => (r.next() < 0.5 ? [] : [r.next() < 0.5 ? senderName(r) : chatHeader(r)]);

// ---------------------------------------------------------------------------------------------
// Lines that take back or correct what the lines before them said.

const TAKE_BACK_LINES = [
  '刚才的撤销', '上面的撤销', '以上作废', '上面不要了', '全部取消', '取消上面', '上面别算', '唔要喇', '以上唔算',
  '❌', '刚才那个取消', '撤回', '不要了', '上面的全部删除', '作废', '以上的退单', '打错了，不算',
];
const CORRECTIONS = ['改成', '改为', '更正：', '应该是', '改：', '更正为', '不对，改成'];

/** A bet, and a line that corrects it: 「40.27各200」 and 「改成40.27各40」, or 「改成」 another bet. */
function correctedBet(r: Random): { bet: string; correction: string } {
  const amount = plainAmount(r);
  const bet = shell(r, r.pick(READ_FORMATS), amount.value);
  const corrected = r.next() < 0.5 ? write(bet, plainAmount(r).text) : plainPiece(r).text;
  return { bet: write(bet, amount.text), correction: `${r.pick(CORRECTIONS)}${corrected}` };
}

// ---------------------------------------------------------------------------------------------
// The message shapes.

const MESSAGE_SHAPES: Readonly<Record<string, (r: Random) => ChatLine>> = {
  /** 「王五 3/10 13:57⏎43/200⏎包马30」: the header books nothing. */
  headerMessage: (r) => {
    const bets = betLines(r);
    return message(r, [chatHeader(r), ...bets.lines], bets.stakes, 'either', 'headerMessage');
  },
  /** 「张三：⏎01.02各100⏎谢谢」. */
  nameMessage: (r) => {
    const bets = betLines(r);
    const lines = [senderName(r), ...bets.lines, ...(r.next() < 0.4 ? [politeWords(r)] : [])];
    return message(r, lines, bets.stakes, 'either', 'nameMessage');
  },
  /** 「包猪20⏎31/20⏎刚才的撤销」, after a message it does not reach. */
  laterTakeBack: (r) => {
    const before = r.pick(BOUNDARIES)(r);
    const takeBack = r.pick(TAKE_BACK_LINES);
    const own = message(r, [...opening(r), ...betLines(r).lines, takeBack], [], 'flagged', 'laterTakeBack');
    return { ...own, text: before.text + own.text, kept: before.kept, takesBack: true, quotes: [takeBack] };
  },
  /** 「40.27各200⏎改成40.27各40」, after a message it does not reach. */
  laterCorrection: (r) => {
    const before = r.pick(BOUNDARIES)(r);
    const { bet, correction } = correctedBet(r);
    const lines = [...opening(r), bet, ...betLines(r, 0, 1).lines, correction];
    const own = message(r, lines, [], 'flagged', 'laterCorrection');
    return { ...own, text: before.text + own.text, kept: before.kept, takesBack: true, quotes: [correction] };
  },
  /** 「45/15各⏎100元」: the each list's amount on the next line is no amount of it. */
  eachAmountNextLine: (r) => {
    const numbers = numberList(r, r.pick(['/', '.', '、', ',']));
    const made = message(r, [`${numbers}各`, `${plainAmount(r).text}${r.pick(['元', '', '米'])}`], [], 'flagged', 'eachAmountNextLine');
    return { ...made, quotes: [`${numbers}各`], holdsNextLine: true };
  },
  /** 「1. 43各500⏎2. 包马30」: the indices are no numbers of the bets. */
  orderedList: (r) => {
    const bets = Array.from({ length: r.int(2, 4) }, (_, i) => indexedBet(r, i + 1));
    return message(r, bets.map((b) => b.text), bets.flatMap((b) => b.stakes), 'either', 'orderedList');
  },
};

export const MESSAGE_SHAPE_NAMES = Object.keys(MESSAGE_SHAPES);
/** The message shapes made of harmless text and bets: they should stay exact (at least 95 %). */
export const HARMLESS_MESSAGES = new Set(['headerMessage', 'nameMessage']);

export function messageOf(r: Random, shape: string): ChatLine {
  return MESSAGE_SHAPES[shape](r);
}

/** A message of one of the shapes, or a single chat line. */
export function chatMessage(r: Random): ChatLine {
  return r.next() < 0.5 ? messageOf(r, r.pick(MESSAGE_SHAPE_NAMES)) : chatLine(r);
}

/** Messages joined by blank lines, as a bookmaker pastes a day's chat. */
export function paste(r: Random, count: number): { text: string; messages: ChatLine[] } {
  const messages = Array.from({ length: count }, () => chatMessage(r));
  const text = messages.reduce((all, m, i) => (i === 0 ? m.text : all + r.pick(BLANK_LINES) + m.text), '');
  return { text, messages };
}
