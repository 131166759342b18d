// Runs tasks one at a time in the order given. A task that answers at once runs to its end before
// the call returns; one that answers with a promise holds the queue until the promise settles.
import type { Maybe } from './dayBackend';

export class TaskQueue {
  private readonly tasks: (() => Maybe<void>)[] = [];
  private running = false;

  constructor(private readonly onFault: (error: unknown) => void = (error) => console.error(error)) {}

  run(task: () => Maybe<void>): void {
    this.tasks.push(task);
    this.drain();
  }

  private drain(): void {
    if (this.running) return;
    this.running = true;
    while (this.tasks.length > 0) {
      const task = this.tasks.shift() as () => Maybe<void>;
      let result: Maybe<void>;
      try {
        result = task();
      } catch (error) {
        // A fault in one task must not stop the ones after it.
        this.onFault(error);
        continue;
      }
      if (result instanceof Promise) {
        const resume = () => {
          this.running = false;
          this.drain();
        };
        result.then(resume, (error: unknown) => {
          this.onFault(error);
          resume();
        });
        return;
      }
    }
    this.running = false;
  }
}
