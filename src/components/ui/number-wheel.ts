// A focused number field steps its value on every wheel notch, and the engine then keeps the
// page from scrolling: a turn meant to scroll past the odds would change them, unseen. The engine
// lets a read-only field pass the wheel on as any text does, so for the moment the wheel event is
// handled the field is read-only; typing and the arrow keys are untouched.
import type * as React from 'react';
import { afterThisTask } from './next-task';

/** The wheel handler of every number field. */
function passWheelToPage(event: React.WheelEvent<HTMLInputElement>): void {
  const field = event.currentTarget;
  if (field.readOnly || field !== document.activeElement) return;
  field.readOnly = true;
  afterThisTask(() => {
    field.readOnly = false;
  });
}

export { passWheelToPage };
