// Applies the motion rule to the page: the root element carries data-motion="live" while the
// endless animations may run, and the style sheet (tailwind.config.js) stops them otherwise.
import { MotionRule } from './motion';

const MOTION_ATTRIBUTE = 'data-motion';
const MOTION_LIVE = 'live';

// What the user does with the page; the window gaining the focus counts as input too (below).
const INPUTS = ['pointerdown', 'pointermove', 'keydown', 'wheel', 'touchstart'] as const;

/** Watches the user's input and the window for as long as the page lives. */
export function startPageMotion(win: Window = window): void {
  const doc = win.document;
  const root = doc.documentElement;
  const reduced = win.matchMedia('(prefers-reduced-motion: reduce)');
  const rule = new MotionRule({
    reducedMotion: reduced.matches,
    active: doc.hasFocus(),
    visible: doc.visibilityState === 'visible',
  });
  let timer: ReturnType<typeof setTimeout> | undefined;

  // Writes the root attribute only when it changes, and keeps one timer for the spell's end.
  const apply = () => {
    const now = win.performance.now();
    const live = rule.isLive(now);
    if (live !== (root.getAttribute(MOTION_ATTRIBUTE) === MOTION_LIVE)) {
      if (live) root.setAttribute(MOTION_ATTRIBUTE, MOTION_LIVE);
      else root.removeAttribute(MOTION_ATTRIBUTE);
    }
    clearTimeout(timer);
    timer = undefined;
    const end = rule.spellEnd();
    if (end !== null) timer = setTimeout(apply, end - now);
  };

  // Pointer moves come by the dozen a second: while a spell runs they only move its end, which
  // the timer reads when it fires.
  const onInput = () => {
    rule.input(win.performance.now());
    if (timer === undefined) apply();
  };
  const onFocus = () => {
    rule.update({ active: true });
    onInput();
  };
  const onBlur = () => {
    rule.update({ active: false });
    apply();
  };
  const onVisibility = () => {
    rule.update({ visible: doc.visibilityState === 'visible' });
    apply();
  };
  const onReducedMotion = () => {
    rule.update({ reducedMotion: reduced.matches });
    apply();
  };

  const options = { capture: true, passive: true };
  for (const type of INPUTS) win.addEventListener(type, onInput, options);
  // Without capture these hear only the window's own focus changes, not its elements'.
  win.addEventListener('focus', onFocus);
  win.addEventListener('blur', onBlur);
  doc.addEventListener('visibilitychange', onVisibility);
  reduced.addEventListener('change', onReducedMotion);
  apply();
}
