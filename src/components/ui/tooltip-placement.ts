// Where a tooltip goes, in window coordinates; kept apart from the component so the rules are testable.

type TooltipPosition = 'top' | 'bottom' | 'left' | 'right';

interface TriggerRect {
  left: number;
  top: number;
  right: number;
  bottom: number;
  width: number;
  height: number;
}

interface Anchor {
  x: number;
  y: number;
}

const GAP = 10;
// The box is assumed to be 300 × 100 px when it is kept inside the window.
const HALF_BOX_WIDTH = 150;
const BOX_HEIGHT = 100;
const EDGE_X = 160;

function computeTooltipAnchor(
  rect: TriggerRect,
  position: TooltipPosition,
  windowWidth: number,
  windowHeight: number,
): Anchor {
  let x = rect.left + rect.width / 2;
  let y: number;
  switch (position) {
    case 'top':
      y = rect.top - GAP;
      break;
    case 'bottom':
      y = rect.bottom + GAP;
      break;
    case 'left':
      x = rect.left - GAP;
      y = rect.top + rect.height / 2;
      break;
    case 'right':
      x = rect.right + GAP;
      y = rect.top + rect.height / 2;
      break;
  }

  if (x + HALF_BOX_WIDTH > windowWidth) x = windowWidth - EDGE_X;
  if (x - HALF_BOX_WIDTH < 0) x = EDGE_X;
  if (position === 'top' && y - BOX_HEIGHT < 0) y = rect.bottom + GAP;
  if (position === 'bottom' && y + BOX_HEIGHT > windowHeight) y = rect.top - GAP;
  return { x, y };
}

/** The box keeps the alignment of the requested side, whether or not the anchor was moved. */
const tooltipTransforms: Record<TooltipPosition, string> = {
  top: 'translate(-50%, -100%)',
  bottom: 'translate(-50%, 0)',
  left: 'translate(-100%, -50%)',
  right: 'translate(0, -50%)',
};

export { computeTooltipAnchor, tooltipTransforms };
export type { TooltipPosition, TriggerRect, Anchor };
