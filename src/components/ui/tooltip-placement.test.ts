import { describe, expect, it } from 'vitest';
import { computeTooltipAnchor, type TriggerRect } from './tooltip-placement';

const rect = (left: number, top: number, width: number, height: number): TriggerRect => ({
  left,
  top,
  width,
  height,
  right: left + width,
  bottom: top + height,
});

describe('computeTooltipAnchor', () => {
  it.each([
    ['top', rect(400, 300, 40, 20), { x: 420, y: 290 }],
    ['bottom', rect(400, 300, 40, 20), { x: 420, y: 330 }],
    ['left', rect(400, 300, 40, 20), { x: 390, y: 310 }],
    ['right', rect(400, 300, 40, 20), { x: 450, y: 310 }],
  ] as const)('anchors %s beside the trigger', (position, r, expected) => {
    expect(computeTooltipAnchor(r, position, 1000, 800)).toEqual(expected);
  });

  it.each(['top', 'bottom'] as const)('keeps a %s tooltip near the right edge at width - 160', (position) => {
    // Trigger centred 20 px from the right edge of a 1000 px window.
    expect(computeTooltipAnchor(rect(970, 300, 20, 20), position, 1000, 800).x).toBe(840);
  });

  it('moves a tooltip near the left edge to x = 160', () => {
    expect(computeTooltipAnchor(rect(0, 300, 20, 20), 'top', 1000, 800).x).toBe(160);
  });

  it('flips a top tooltip below the trigger when there is no room above', () => {
    expect(computeTooltipAnchor(rect(400, 50, 40, 20), 'top', 1000, 800).y).toBe(80);
  });

  it('anchors a bottom tooltip above the trigger within 110 px of the lower edge', () => {
    expect(computeTooltipAnchor(rect(400, 680, 40, 20), 'bottom', 1000, 800).y).toBe(670);
  });

  it('never moves left and right tooltips vertically', () => {
    expect(computeTooltipAnchor(rect(400, 5, 40, 10), 'left', 1000, 20).y).toBe(10);
  });
});
