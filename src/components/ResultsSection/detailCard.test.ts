import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { row } from '../../../tests/unit/results/rows';
import { DetailCardTimer, placeDetailCard, timeOfDay, type HoverDetail } from './detailCard';

describe('detail card placement', () => {
  it.each([
    // anchor, window, placement
    [{ x: 500, y: 200 }, [1310, 800], { left: 340, top: 205, above: false, arrowLeft: 160 }],
    [{ x: 500, y: 380 }, [1310, 800], { left: 340, top: 385, above: false, arrowLeft: 160 }],
    [{ x: 500, y: 381 }, [1310, 800], { left: 340, top: 20, above: true, arrowLeft: 160 }],
    [{ x: 1300, y: 700 }, [1310, 800], { left: 980, top: 295, above: true, arrowLeft: 312 }],
    [{ x: 20, y: 5 }, [1310, 800], { left: 10, top: 10, above: false, arrowLeft: 10 }],
    [{ x: 12, y: 300 }, [800, 600], { left: 10, top: 20, above: true, arrowLeft: 8 }],
  ])('anchor %o in %o', (anchor, [w, h], expected) => {
    expect(placeDetailCard(anchor, w, h)).toEqual(expected);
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
