// The pieces chat lines are built from: a part of a line with the stakes it means and how it
// must be read, and bets of the formats around an amount text of the shape's choosing.
import { FORMATS, plainAmount, READ_FORMATS } from './betTexts';
import type { SeededRandom as Random } from './random';
import type { Mode } from './stakes';

/** A part of a line: its text, the stakes it means, how it must be read, and what shapes it holds. */
export interface Piece {
  text: string;
  stakes: string[];
  mode: Mode;
  shapes: string[];
  /** Only at the start of a line (「回复 张三：…」, 「张三：」). */
  first?: boolean;
  /** Only at the end of a line: an amount-less 各 that a number after it would complete (「12/30各」). */
  last?: boolean;
  /** It may stand right against a bet beside it (「43/200🙏」, 「谢谢43/200」). */
  glues?: boolean;
  /** Text that could change the money: a flag on the line quotes each, whole and as written. */
  quotes?: string[];
  /** It takes back, lowers or corrects a bet: its line books nothing, and may take back lines before it. */
  takesBack?: boolean;
  /**
   * Its mode holds only beside a bet: a word that withholds a line with a bet may stand quiet
   * on a line with none (「同上」 alone books nothing and need not be flagged).
   */
  besideBet?: boolean;
}

export const piece = (text: string, stakes: string[], mode: Mode, shape: string, first = false): Piece =>
  ({ text, stakes: mode === 'flagged' ? [] : stakes, mode, shapes: [shape], ...(first ? { first } : {}) });

/** The piece, whose flag must quote each of `texts`. */
export const quoting = (p: Piece, ...texts: string[]): Piece => ({ ...p, quotes: [...(p.quotes ?? []), ...texts] });

/** A piece that takes back, lowers or corrects with `word`: it books nothing and is flagged, quoting the word. */
export const takeBack = (text: string, shape: string, word: string): Piece =>
  ({ ...quoting(piece(text, [], 'flagged', shape), word), takesBack: true });

const MARK = '\u0001';

/** A bet of one format around its amount: the text before it, its unit, the text after. */
export interface Shell {
  head: string;
  unit: string;
  tail: string;
  stakes: string[];
}

/** A bet of `format` staking `value`, cut open where its amount stands. */
export function shell(r: Random, format: string, value: number): Shell {
  const bet = FORMATS[format](r, { text: MARK, value });
  const at = bet.text.indexOf(MARK);
  const rest = bet.text.slice(at + 1);
  const unit = /^[米元块]/.test(rest) ? rest[0] : '';
  return { head: bet.text.slice(0, at), unit, tail: rest.slice(unit.length), stakes: bet.stakes };
}

export const write = (s: Shell, amount: string, unit = s.unit) => `${s.head}${amount}${unit}${s.tail}`;

/** A bet of a format that reads it exactly, with a plain amount. */
export function plainPiece(r: Random, formats: readonly string[] = READ_FORMATS): Piece {
  const format = r.pick(formats);
  const bet = FORMATS[format](r, plainAmount(r));
  return { text: bet.text, stakes: bet.stakes, mode: 'exact', shapes: [format] };
}
