#!/usr/bin/env bash
# Runs every test layer that exists, then prints one line "N passed, N failed" summing them all.
# A layer that cannot even build counts as one failure, so a broken build never reads as green.
set -uo pipefail
cd "$(dirname "$0")/.."
R=build/results
rm -rf "$R"; mkdir -p "$R"
broken() { echo "$1" >> "$R/broken.txt"; echo "test-all: $1" >&2; }

echo "== page units (vitest)"
npx vitest run --reporter=default --reporter=json --outputFile.json="$R/unit.json" || true
[ -s "$R/unit.json" ] || broken "page units produced no results"

if compgen -G "tests/e2e/*.spec.ts" >/dev/null; then
  echo "== page end to end (playwright, chromium)"
  if npm run -s build; then
    PLAYWRIGHT_JSON_OUTPUT_NAME="$R/e2e.json" npx playwright test --reporter=list,json || true
    [ -s "$R/e2e.json" ] || broken "page end-to-end tests produced no results"
  else
    broken "page build failed"
  fi
fi

if [ -f shell/CMakeLists.txt ]; then
  echo "== shell units (ctest)"
  [ -d dist ] || npm run -s build || broken "page build failed (needed by the shell)"
  # The test build, in a folder of its own: its program takes the test variables the end-to-end
  # layer sets. build/shell holds the release build of `make run`.
  SHELL_BUILD=build/shell-test
  if cmake -S shell -B "$SHELL_BUILD" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_TEST_BUILD=ON >/dev/null \
     && cmake --build "$SHELL_BUILD" -j"$(nproc)"; then
    (cd "$SHELL_BUILD" && ctest --output-on-failure --output-junit "$PWD/../results/ctest.xml") || true
    [ -s "$R/ctest.xml" ] || broken "shell unit tests produced no results"
    if compgen -G "shell/tests/e2e/*.test.ts" >/dev/null; then
      echo "== shell end to end (real window under Xvfb)"
      ZEMBROLA_BIN="$PWD/$SHELL_BUILD/zembrola" npx vitest run -c shell/tests/e2e/vitest.config.ts \
        --reporter=default --reporter=json --outputFile.json="$R/shell-e2e.json" || true
      [ -s "$R/shell-e2e.json" ] || broken "shell end-to-end tests produced no results"
    fi
  else
    broken "shell build failed"
  fi
fi

node scripts/summarize.mjs "$R"
