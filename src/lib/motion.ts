// When the page's decorative endless animations (pulse, bounce-subtle) may run. Each frame of one
// makes the engine composite the whole window, so a window left open all day would keep a core
// busy: they run only for a short spell after the user's last input, while the window is active
// and shown, and never for someone who asked the system for reduced motion. (Spinners are shown
// only while work is under way and follow reduced motion alone: tailwind.config.js.)

/** How long the endless animations go on after the last input. */
export const MOTION_IDLE_MS = 5_000;
/**
 * The longest decorative animation's cycle (pulse and bounce-subtle). A spell
 * ends on a whole number of cycles from its start, so what started with it stops at rest, not mid-fade.
 */
export const MOTION_CYCLE_MS = 2_000;

export interface MotionConditions {
  /** The system asks for reduced motion. */
  reducedMotion: boolean;
  /** The window has the focus. */
  active: boolean;
  /** The page is shown (not minimised or covered by another tab). */
  visible: boolean;
}

export class MotionRule {
  private conditions: MotionConditions;
  /** Start of the running spell, or null while still. */
  private liveSince: number | null = null;
  private lastInput = 0;

  constructor(conditions: MotionConditions) {
    this.conditions = { ...conditions };
  }

  /** A key, pointer, wheel or touch input at `now` (ms on a monotonic clock). */
  input(now: number): void {
    this.lastInput = now;
    if (this.liveSince === null && this.allowed()) this.liveSince = now;
  }

  /** A change of the window or of the system's wish; anything that forbids motion ends the spell at once. */
  update(changes: Partial<MotionConditions>): void {
    this.conditions = { ...this.conditions, ...changes };
    if (!this.allowed()) this.liveSince = null;
  }

  /** Whether the endless animations run at `now`. */
  isLive(now: number): boolean {
    const end = this.spellEnd();
    if (end !== null && now >= end) this.liveSince = null;
    return this.liveSince !== null;
  }

  /** When the running spell ends if no further input comes; null while still. */
  spellEnd(): number | null {
    if (this.liveSince === null) return null;
    const idleFrom = this.lastInput + MOTION_IDLE_MS - this.liveSince;
    return this.liveSince + Math.max(1, Math.ceil(idleFrom / MOTION_CYCLE_MS)) * MOTION_CYCLE_MS;
  }

  private allowed(): boolean {
    const { reducedMotion, active, visible } = this.conditions;
    return !reducedMotion && active && visible;
  }
}
