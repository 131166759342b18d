import { it, vi } from 'vitest';
vi.spyOn(console, 'log').mockImplementation(() => {});
import { isolatedParser, stakesOf } from './testing/stakes';
it('probe', async () => {
  const p = isolatedParser();
  for (const s of (process.env.PROBE ?? '').split('|')) {
    const r = await p.parseBets(s.replace(/\\n/g, '\n').replace(/\\r/g, '\r'));
    console.error(JSON.stringify(s), stakesOf(r).join(' '), JSON.stringify(r.errors.map((e) => e.message)));
  }
});
