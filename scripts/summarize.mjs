// Sums the result files of every test layer into the one closing line; exits 1 on any failure.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
let passed = 0;
let failed = 0;

const read = (name) => (existsSync(join(dir, name)) ? readFileSync(join(dir, name), 'utf8') : null);

for (const name of ['unit.json', 'shell-e2e.json']) {
  const text = read(name);
  if (!text) continue;
  const r = JSON.parse(text);
  passed += r.numPassedTests;
  failed += r.numFailedTests;
  // A file that fails to load has no tests to count but is still a failure.
  failed += (r.testResults ?? []).filter((f) => f.status === 'failed' && f.assertionResults.length === 0).length;
}

const e2e = read('e2e.json');
if (e2e) {
  const s = JSON.parse(e2e).stats;
  passed += s.expected + (s.flaky ?? 0);
  failed += s.unexpected;
  if ((JSON.parse(e2e).errors ?? []).length > 0) failed += 1;
}

const junit = read('ctest.xml');
if (junit) {
  for (const m of junit.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)) {
    const body = m[2] ?? '';
    const status = /status="(\w+)"/.exec(m[0])?.[1];
    if (/<failure\b/.test(body) || status === 'fail') failed += 1;
    else if (status === 'notrun' || /<skipped\b/.test(body)) continue;
    else passed += 1;
  }
}

const broken = read('broken.txt');
if (broken) failed += broken.trim().split('\n').length;

console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
