// The table's hover detail card: when it opens and closes, where it stands, what it says.
import type { ProfitLossItem } from '../../analysis';
import type { AdjustmentRecord } from '../../types';

export const SHOW_DELAY_MS = 300;
export const HIDE_DELAY_MS = 200;

/** Room kept between the card and the window's edges, and between the anchor and the card. */
const EDGE = 10;
const GAP = 5;
/** The arrow's left offset stays this far from the card's corners. */
const ARROW_INSET = 8;
const ARROW_END_INSET = 16;

export interface AnchorPoint {
  x: number;
  y: number;
}

export interface HoverDetail {
  item: ProfitLossItem;
  position: AnchorPoint;
}

export interface BoxSize {
  width: number;
  height: number;
}

export interface CardPlacement {
  left: number;
  top: number;
  /** The card opens above the anchor, its arrow on the bottom edge. */
  above: boolean;
  arrowLeft: number;
}

/**
 * Places the card of the measured size beside the anchor and wholly inside the window: below the
 * anchor when it fits there, else above when it fits there, else on the roomier side, pushed in
 * from the window's edge. The arrow stays on the card's edge, under the anchor where it can.
 */
export function placeDetailCard(anchor: AnchorPoint, view: BoxSize, card: BoxSize): CardPlacement {
  const left = Math.max(EDGE, Math.min(anchor.x - 160, view.width - card.width - EDGE));
  const roomBelow = view.height - EDGE - (anchor.y + GAP);
  const roomAbove = anchor.y - GAP - EDGE;
  const above = card.height > roomBelow && (card.height <= roomAbove || roomAbove > roomBelow);
  const wanted = above ? anchor.y - GAP - card.height : anchor.y + GAP;
  const top = Math.max(EDGE, Math.min(wanted, view.height - EDGE - card.height));
  const arrowLeft = Math.max(ARROW_INSET, Math.min(anchor.x - left, card.width - ARROW_END_INSET));
  return { left, top, above, arrowLeft };
}

/** The most the card may take of the window's height before it scrolls inside itself. */
export const CARD_EDGE_ROOM = 2 * EDGE;

/** The anchor is the pointer, lifted 5 px. */
export function anchorFromPointer(clientX: number, clientY: number): AnchorPoint {
  return { x: clientX, y: clientY - 5 };
}

export interface TimerApi {
  set(fn: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

const windowTimers: TimerApi = {
  set: (fn, ms) => setTimeout(fn, ms),
  clear: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
};

/**
 * One pending timer serves both showing and hiding, so a row the pointer merely crosses
 * never opens a card and moving into the card keeps it.
 */
export class DetailCardTimer {
  private pending: unknown = null;

  constructor(
    private readonly show: (detail: HoverDetail | null) => void,
    private readonly timers: TimerApi = windowTimers,
  ) {}

  enterRow(item: ProfitLossItem, position: AnchorPoint): void {
    this.cancel();
    this.pending = this.timers.set(() => {
      this.pending = null;
      this.show({ item, position });
    }, SHOW_DELAY_MS);
  }

  leaveRow(): void {
    this.cancel();
    this.pending = this.timers.set(() => {
      this.pending = null;
      this.show(null);
    }, HIDE_DELAY_MS);
  }

  enterCard(): void {
    this.cancel();
  }

  leaveCard(): void {
    this.cancel();
    this.show(null);
  }

  cancel(): void {
    if (this.pending !== null) {
      this.timers.clear(this.pending);
      this.pending = null;
    }
  }
}

/** A bet's time of day; a missing or zero time is unknown. */
export function timeOfDay(timestamp: number | undefined | null): string | null {
  if (!timestamp) return null;
  return new Date(timestamp).toLocaleTimeString();
}

export function adjustmentsOf(records: readonly AdjustmentRecord[], number: number): AdjustmentRecord[] {
  return records.filter((r) => r.number === number);
}

export function payoutOf(item: ProfitLossItem, odds: number): number {
  return item.totalAmount * odds;
}
