// A progress channel: a receiver registered with the shim under a numeric id. The shell may
// deliver its messages out of order; they are handed on strictly by index.
import { servicesText } from '../strings/services';
import { CHANNEL_ARG_PREFIX } from './contract';
import { shimInternals, type ChannelDelivery } from './bridge';

let localIds = 0;

export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;
  private nextIndex = 0;
  private endIndex: number | undefined;
  private held = new Map<number, T>();
  private closed = false;

  constructor(onmessage?: (message: T) => void) {
    this.onmessage = onmessage ?? (() => {});
    const internals = shimInternals();
    this.id = internals
      ? internals.transformCallback((payload) => this.receive(payload as ChannelDelivery<T>))
      : --localIds; // outside the shell nothing will ever deliver to it
  }

  /** Takes one delivery: {index, message} or the end marker {index, end: true}. Anything else is skipped. */
  receive(delivery: ChannelDelivery<T>): void {
    if (this.closed) return;
    const d = (delivery && typeof delivery === 'object' ? delivery : {}) as { index?: unknown; end?: unknown; message?: unknown };
    const { index } = d;
    if (typeof index !== 'number' || !Number.isInteger(index) || index < 0 || (d.end !== true && !('message' in d))) {
      console.warn(servicesText.channel.malformed, delivery);
      return;
    }
    if (d.end === true) {
      this.endIndex = index;
    } else {
      if (index < this.nextIndex) return; // already handed on
      this.held.set(index, d.message as T);
    }
    while (this.held.has(this.nextIndex)) {
      const message = this.held.get(this.nextIndex) as T;
      this.held.delete(this.nextIndex);
      this.nextIndex += 1;
      try {
        this.onmessage(message);
      } catch (failure) {
        // A throwing handler must not hold back the messages after it; report it apart.
        queueMicrotask(() => {
          throw failure;
        });
      }
    }
    if (this.endIndex !== undefined && this.nextIndex >= this.endIndex) this.close();
  }

  private close(): void {
    this.closed = true;
    this.held.clear();
    shimInternals()?.unregisterCallback(this.id);
  }

  /** How the channel travels as an argument. */
  toJSON(): string {
    return `${CHANNEL_ARG_PREFIX}${this.id}`;
  }
}
