import { describe, expect, it } from 'vitest';
import { MOTION_CYCLE_MS, MOTION_IDLE_MS, MotionRule, type MotionConditions } from './motion';

const free: MotionConditions = { reducedMotion: false, active: true, visible: true };

describe('MotionRule', () => {
  it('is still until the first input, then live until the idle time has passed, ending on a whole cycle', () => {
    const rule = new MotionRule(free);
    expect(rule.isLive(0)).toBe(false);
    rule.input(1_000);
    expect(rule.isLive(1_000)).toBe(true);
    // 5 s idle from 1 s is 6 s; whole 2 s cycles from the start of the spell give 7 s.
    const end = 1_000 + Math.ceil(MOTION_IDLE_MS / MOTION_CYCLE_MS) * MOTION_CYCLE_MS;
    expect(rule.spellEnd()).toBe(end);
    expect(rule.isLive(end - 1)).toBe(true);
    expect(rule.isLive(end)).toBe(false);
    expect(rule.spellEnd()).toBeNull();
  });

  it('moves the end with every input of the spell and starts a new spell after it', () => {
    const rule = new MotionRule(free);
    rule.input(0);
    rule.input(4_500);
    // idle from 9.5 s, rounded up to the next cycle from 0
    expect(rule.spellEnd()).toBe(10_000);
    expect(rule.isLive(9_999)).toBe(true);
    expect(rule.isLive(10_000)).toBe(false);
    rule.input(30_001);
    expect(rule.isLive(30_001)).toBe(true);
    expect(rule.spellEnd()).toBe(30_001 + 6_000);
  });

  it.each<[string, Partial<MotionConditions>]>([
    ['the window loses the focus', { active: false }],
    ['the page is hidden', { visible: false }],
    ['the system asks for reduced motion', { reducedMotion: true }],
  ])('ends the spell at once and ignores input while %s', (_, change) => {
    const rule = new MotionRule(free);
    rule.input(0);
    rule.update(change);
    expect(rule.isLive(1)).toBe(false);
    rule.input(2);
    expect(rule.isLive(2)).toBe(false);
    expect(rule.spellEnd()).toBeNull();
    // Lifting the condition alone starts nothing; the next input does.
    rule.update(free);
    expect(rule.isLive(3)).toBe(false);
    rule.input(4);
    expect(rule.isLive(4)).toBe(true);
  });

  it('never runs when reduced motion is asked from the start', () => {
    const rule = new MotionRule({ ...free, reducedMotion: true });
    rule.input(0);
    expect(rule.isLive(0)).toBe(false);
  });
});
