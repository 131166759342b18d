// The fake shell for Vitest (jsdom): runs the fake transport and the shell's real page scripts in
// the given window, so page code under test talks to the actual shim.
import { contract, fakeTransportSource, markerRemovalSource, shimSources } from './sources';
import type { FakeShellControl, FakeShellOptions } from './types';

export interface FakeShellHandle extends FakeShellControl {
  /** Removes the markers and the transport (the page scripts stay, idle without a bridge). */
  uninstall(): void;
}

type AnyWindow = Window & Record<string, unknown>;

const scripted = new WeakSet<Window>();

function run(win: Window, source: string): void {
  // Evaluated in this realm (not jsdom's), so the shim's Uint8Array and Promise are the tests' own.
  new Function('window', 'document', source)(win, win.document);
}

export function installFakeShell(win: Window = window, options: FakeShellOptions = {}): FakeShellHandle {
  const w = win as AnyWindow;
  const { markers, ...config } = options;
  w.__ZEMBROLA_FAKE_SHELL_CONFIG__ = { ...config, contract };
  run(win, fakeTransportSource());
  const [shim, ...pageScripts] = shimSources();
  run(win, shim);
  // The page scripts put listeners on the document and look the bridge up at each use, so they
  // run once per window; a later install in the same window reuses them.
  if (!scripted.has(win)) {
    for (const source of pageScripts) run(win, source);
    scripted.add(win);
  }
  run(win, markerRemovalSource(markers ?? {}));
  const control = w.__ZEMBROLA_FAKE_SHELL__ as FakeShellControl;
  return Object.assign(control, {
    uninstall(): void {
      const m = contract.markers;
      for (const name of [m.apiObject, m.internalsObject, m.metadataObject, m.invokeFunction, m.globalFlag]) {
        delete w[name];
      }
      delete w.qt;
      delete w.QWebChannel;
      delete w.__ZEMBROLA_FAKE_SHELL__;
      delete w.__ZEMBROLA_FAKE_SHELL_CONFIG__;
    },
  });
}

export type {
  FakeShellCall,
  FakeShellConfig,
  FakeShellControl,
  FakeShellMarkers,
  FakeShellOptions,
  FakeUpdateMetadata,
  UpdateDownloadEventLike,
  FakeAnswer,
} from './types';
