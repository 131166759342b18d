import { defineConfig } from 'vitest/config';

// The parser's measurements: run on demand, never by `make test` (the unit tests' include is
// `src/**/*.test.{ts,tsx}`). `npx vitest run -c src/parser/testing/measure.config.ts`
export default defineConfig({
  test: {
    include: ['src/parser/**/*.measure.ts'],
    environment: 'node',
    testTimeout: 1_800_000,
  },
});
