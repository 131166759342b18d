// Reads the scripts the fake shell injects: the fake transport, then the shell's own page scripts
// in the order the contract gives, so tests run the real shim.
import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { FakeShellMarkers } from './types';

// Paths, not URL objects: under jsdom the global URL is jsdom's, which node:fs does not take.
const here = dirname(fileURLToPath(import.meta.url));
const shimDir = resolve(here, '../../shell/shim');

function read(path: string): string {
  return readFileSync(path, 'utf8');
}

// Read, not imported: Playwright's loader takes no JSON import without an import attribute.
type Contract = typeof import('../../src/services/bridge-contract.json');
const contract = JSON.parse(read(resolve(here, '../../src/services/bridge-contract.json'))) as Contract;

/** The fake day store, then the fake transport that answers its commands with it. */
export function fakeTransportSource(): string {
  return [fakeDayStoreSource(), read(resolve(here, 'fake-transport.js'))].join('\n;\n');
}

export function fakeDayStoreSource(): string {
  return read(resolve(here, 'fake-day-store.js'));
}

export function shimSources(): string[] {
  return contract.shimScripts.files.map((file) => read(resolve(shimDir, file)));
}

export function markerRemovalSource(markers: FakeShellMarkers = {}): string {
  const names: string[] = [];
  if (markers.api === false) names.push(contract.markers.apiObject);
  if (markers.invokeFunction === false) names.push(contract.markers.invokeFunction);
  if (markers.metadata === false) names.push(contract.markers.metadataObject);
  if (markers.flag === false) names.push(contract.markers.globalFlag);
  return `(function (w) { ${JSON.stringify(names)}.forEach(function (n) { delete w[n]; }); })(window);`;
}

export { contract, shimDir };
