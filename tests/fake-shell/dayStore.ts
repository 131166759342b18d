// The fake day store for unit tests, as a bridge of its own: the same in-memory store the fake
// shell answers with, called directly, with failures and held replies under the test's control.
import { contract, fakeDayStoreSource } from './sources';
import type { FakeDaySeed, FakeDaySnapshot, FakeDayStore } from './types';

type Factory = (c: typeof contract, seed?: FakeDaySeed) => FakeDayStore;

function loadFactory(): Factory {
  const holder: { __ZEMBROLA_FAKE_DAY_STORE__?: Factory } = {};
  new Function('window', fakeDayStoreSource())(holder);
  return holder.__ZEMBROLA_FAKE_DAY_STORE__ as Factory;
}

export interface FakeDayCall {
  cmd: string;
  args: Record<string, unknown>;
}

export interface FakeDayBridge {
  /** Answers after the current task, or rejects with the failure text. */
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  calls: FakeDayCall[];
  callsTo(cmd: string): FakeDayCall[];
  snapshot(): FakeDaySnapshot;
  /** Every later call of `cmd` fails with `text` (null: answer again). */
  failWith(cmd: string, text: string | null): void;
  /** Calls of `cmd` wait, unhandled, until release(). */
  hold(cmd: string): void;
  /** Handles the held calls in order and stops holding. */
  release(): void;
  /** Resolves once no call is waiting for its answer and the page has done what follows. */
  settle(): Promise<void>;
}

export function createFakeDayBridge(seed?: FakeDaySeed): FakeDayBridge {
  const store = loadFactory()(contract, seed);
  const failures = new Map<string, string>();
  const held = new Set<string>();
  let waiting: (() => void)[] = [];
  let inFlight = 0;
  const calls: FakeDayCall[] = [];

  const answer = (call: FakeDayCall): unknown => {
    const failure = failures.get(call.cmd);
    if (failure !== undefined) throw { fail: failure };
    if (!store.handles(call.cmd)) throw { fail: `Command ${call.cmd} not found` };
    // Through JSON both ways, as over the web channel.
    return JSON.parse(JSON.stringify(store.handle(call.cmd, JSON.parse(JSON.stringify(call.args))) ?? null));
  };

  return {
    calls,
    callsTo: (cmd) => calls.filter((c) => c.cmd === cmd),
    snapshot: () => store.snapshot(),
    failWith(cmd, text) {
      if (text === null) failures.delete(cmd);
      else failures.set(cmd, text);
    },
    hold: (cmd) => void held.add(cmd),
    release() {
      held.clear();
      const go = waiting;
      waiting = [];
      for (const run of go) run();
    },
    invoke(cmd, args) {
      const call = { cmd, args };
      calls.push(call);
      inFlight += 1;
      return new Promise((resolve, reject) => {
        const run = () =>
          void Promise.resolve().then(() => {
            inFlight -= 1;
            try {
              resolve(answer(call));
            } catch (e) {
              reject(e && typeof e === 'object' && 'fail' in e ? (e as { fail: string }).fail : String(e));
            }
          });
        if (held.has(cmd)) waiting.push(run);
        else run();
      });
    },
    async settle() {
      // Promise jobs only: the tests' clocks stand still meanwhile.
      let quiet = 0;
      let seen = calls.length;
      while (quiet < 50) {
        await Promise.resolve();
        const busy = (inFlight > waiting.length) || calls.length !== seen;
        seen = calls.length;
        quiet = busy ? 0 : quiet + 1;
      }
    },
  };
}
