// Finds the largest text size at which an element's text stands on one line within the
// element's own width. Measured in the engine's layout, so the page's fonts and the root size of
// the moment count exactly; the element's width must come from its container, not its text.

/** Below this much room to spare a size counts as not fitting: a rounding must not wrap the line. */
const SLACK_PX = 0.5;

/**
 * The width the element's text takes on one line: its line boxes' widths added up, so a text
 * that wraps now (or breaks at a <wbr>, which even `white-space: nowrap` keeps) counts whole.
 */
function textWidth(text: Range): number {
  let width = 0;
  for (const rect of text.getClientRects()) width += rect.width;
  return width;
}

/**
 * The index of the first (largest) of `fontSizes` at which the element's text fits on one line;
 * the last index when none does, and the first while the element is not laid out (no width yet).
 * The element's inline font size is set only while measuring.
 */
export function largestFittingSize(element: HTMLElement, fontSizes: readonly string[]): number {
  const box = element.getBoundingClientRect().width;
  if (box === 0) return 0;
  const { style } = element;
  const before = style.fontSize;
  const text = document.createRange();
  text.selectNodeContents(element);
  try {
    for (let i = 0; i < fontSizes.length; i++) {
      style.fontSize = fontSizes[i];
      // Both widths are read in the same space, so an animation's scale leaves the answer alone.
      if (textWidth(text) + SLACK_PX <= box) return i;
    }
    return fontSizes.length - 1;
  } finally {
    style.fontSize = before;
  }
}
