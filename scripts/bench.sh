#!/usr/bin/env bash
# The benchmarks: the parser and analysis benches, then start-up and memory of the real program
# against a bare window on the same engine, profile and scheme (both built first).
set -euo pipefail
cd "$(dirname "$0")/.."
npx vitest bench --run
npm run -s build
# The test build points the page's start-up update check at a closed local port, off the network.
SHELL_BUILD=build/shell-test
cmake -S shell -B "$SHELL_BUILD" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_TEST_BUILD=ON >/dev/null
cmake --build "$SHELL_BUILD" -j"$(nproc)" --target zembrola zembrola-bare-window
ZEMBROLA_BIN="$PWD/$SHELL_BUILD/zembrola" npx vitest run -c shell/tools/startup-bench.config.ts
