import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { row } from '../../../tests/unit/results/rows';
import { DetailCardTimer, placeDetailCard, timeOfDay, type HoverDetail } from './detailCard';

describe('detail card placement', () => {
  const W = { width: 1310, height: 800 };
  it.each([
    // anchor, window, measured card, placement
    ['room below', { x: 500, y: 200 }, W, [300, 400], { left: 340, top: 205, above: false, arrowLeft: 160 }],
    ['just fits below', { x: 500, y: 385 }, W, [300, 400], { left: 340, top: 390, above: false, arrowLeft: 160 }],
    ['near the bottom: above', { x: 500, y: 600 }, W, [300, 400], { left: 340, top: 195, above: true, arrowLeft: 160 }],
    // A tall card at the right edge: its own width keeps it in, the arrow stays on its edge.
    ['tall, at the right edge', { x: 1300, y: 700 }, W, [300, 540], { left: 1000, top: 155, above: true, arrowLeft: 284 }],
    // Fits neither side: the roomier side, pushed in from the window's edge.
    ['fits neither side', { x: 500, y: 390 }, W, [300, 560], { left: 340, top: 230, above: false, arrowLeft: 160 }],
    ['as tall as the window allows', { x: 500, y: 300 }, W, [300, 780], { left: 340, top: 10, above: false, arrowLeft: 160 }],
    ['top left corner', { x: 20, y: 5 }, W, [300, 400], { left: 10, top: 10, above: false, arrowLeft: 10 }],
    // 20rem at a 12 px root: the arrow's stop follows the card's real width.
    ['narrow card near the right', { x: 890, y: 300 }, { width: 900, height: 800 }, [240, 300], { left: 650, top: 305, above: false, arrowLeft: 224 }],
  ] as const)('%s', (_, anchor, view, [width, height], expected) => {
    const place = placeDetailCard(anchor, view, { width, height });
    expect(place).toEqual(expected);
    // Wholly inside the window.
    expect(place.left).toBeGreaterThanOrEqual(10);
    expect(place.left + width).toBeLessThanOrEqual(view.width - 10);
    expect(place.top).toBeGreaterThanOrEqual(10);
    expect(place.top + height).toBeLessThanOrEqual(view.height - 10);
  });
});

describe('detail card timing', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const a = row(1, 10, 5);
  const b = row(2, 20, 6);
  const setup = () => {
    const shown: (HoverDetail | null)[] = [];
    const timer = new DetailCardTimer((d) => shown.push(d));
    return { shown, timer };
  };

  it('opens 300 ms after entering a row, not before', () => {
    const { shown, timer } = setup();
    timer.enterRow(a, { x: 1, y: 2 });
    vi.advanceTimersByTime(299);
    expect(shown).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(shown).toEqual([{ item: a, position: { x: 1, y: 2 } }]);
  });

  it('opens nothing for rows crossed faster than 300 ms each', () => {
    const { shown, timer } = setup();
    timer.enterRow(a, { x: 1, y: 1 });
    vi.advanceTimersByTime(150);
    timer.leaveRow();
    timer.enterRow(b, { x: 1, y: 1 });
    vi.advanceTimersByTime(150);
    timer.leaveRow();
    vi.advanceTimersByTime(1000);
    expect(shown).toEqual([null]);
  });

  it('closes 200 ms after leaving a row unless the pointer enters the card', () => {
    const { shown, timer } = setup();
    timer.enterRow(a, { x: 1, y: 1 });
    vi.advanceTimersByTime(300);
    timer.leaveRow();
    vi.advanceTimersByTime(199);
    timer.enterCard();
    vi.advanceTimersByTime(1000);
    expect(shown).toHaveLength(1);
    timer.leaveCard();
    expect(shown[1]).toBeNull();
  });

  it('moving to the next row replaces the card 300 ms after entering it', () => {
    const { shown, timer } = setup();
    timer.enterRow(a, { x: 1, y: 1 });
    vi.advanceTimersByTime(300);
    timer.leaveRow();
    timer.enterRow(b, { x: 1, y: 9 });
    vi.advanceTimersByTime(299);
    expect(shown).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(shown[1]?.item.number).toBe(2);
  });

  it('cancel drops a pending show', () => {
    const { shown, timer } = setup();
    timer.enterRow(a, { x: 1, y: 1 });
    timer.cancel();
    vi.advanceTimersByTime(1000);
    expect(shown).toEqual([]);
  });
});

describe('time of a bet', () => {
  it.each([[0], [undefined]])('%s is unknown', (t) => expect(timeOfDay(t)).toBeNull());
  it('an impossible time reads "Invalid Date"', () => expect(timeOfDay(8.64e15 + 1)).toBe('Invalid Date'));
});
