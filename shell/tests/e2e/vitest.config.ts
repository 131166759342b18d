import { defineConfig } from 'vitest/config';

// The shell's end-to-end tests start the real program under a virtual display, one after another.
export default defineConfig({
  test: {
    include: ['shell/tests/e2e/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
    pool: 'forks',
  },
});
