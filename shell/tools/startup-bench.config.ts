import { defineConfig } from 'vitest/config';

// The start-up bench starts real programs under a virtual display, one at a time.
export default defineConfig({
  test: {
    include: ['shell/tools/startup-bench.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 900_000,
    hookTimeout: 120_000,
    pool: 'forks',
  },
});
