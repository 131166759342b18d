// Runs a function in a task of its own right after the current one: after the engine's default
// handling of the event being dispatched and after the page has drawn what that event changed.
// A message, not a timer: it waits for nothing but the current task.

let channel: MessageChannel | null = null;
const queue: (() => void)[] = [];

function runQueue(): void {
  for (const run of queue.splice(0)) run();
}

function afterThisTask(run: () => void): void {
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = runQueue;
  }
  queue.push(run);
  channel.port2.postMessage(null);
}

export { afterThisTask };
