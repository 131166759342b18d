// The table's hover detail card: when it opens and closes, where it stands, what it says.
import type { ProfitLossItem } from '../../analysis';
import type { AdjustmentRecord } from '../../types';

export const SHOW_DELAY_MS = 300;
export const HIDE_DELAY_MS = 200;

/** The card's assumed extent when choosing above or below, and its widest left edge. */
const CARD_HEIGHT = 400;
const CARD_SPAN = 330;
const ARROW_MAX = 312;

export interface AnchorPoint {
  x: number;
  y: number;
}

export interface HoverDetail {
  item: ProfitLossItem;
  position: AnchorPoint;
}

export interface CardPlacement {
  left: number;
  top: number;
  /** The card opens above the anchor, its arrow on the bottom edge. */
  above: boolean;
  arrowLeft: number;
}

export function placeDetailCard(anchor: AnchorPoint, width: number, height: number): CardPlacement {
  const left = Math.max(10, Math.min(anchor.x - 160, width - CARD_SPAN));
  const above = height - anchor.y < CARD_HEIGHT + 20;
  const top = above ? Math.max(20, anchor.y - CARD_HEIGHT - 5) : Math.max(10, anchor.y + 5);
  const arrowLeft = Math.max(8, Math.min(anchor.x - left, ARROW_MAX));
  return { left, top, above, arrowLeft };
}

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
