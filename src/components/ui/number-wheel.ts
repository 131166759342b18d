// A focused number field steps its value on every wheel notch, and the engine then keeps the
// page from scrolling: a turn meant to scroll past the odds would change them, unseen. The engine
// lets a read-only field pass the wheel on as any text does, so for the moment the wheel event is
// handled the field is read-only; typing and the arrow keys are untouched.
import type * as React from 'react';

const held = new Set<HTMLInputElement>();
let channel: MessageChannel | null = null;

function release(): void {
  for (const field of held) field.readOnly = false;
  held.clear();
}

/** The wheel handler of every number field. */
function passWheelToPage(event: React.WheelEvent<HTMLInputElement>): void {
  const field = event.currentTarget;
  if (field.readOnly || field !== document.activeElement) return;
  field.readOnly = true;
  held.add(field);
  // A message is handled in the task after this event, once the engine has passed the wheel on.
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = release;
  }
  channel.port2.postMessage(null);
}

export { passWheelToPage };
