#!/usr/bin/env bash
# Builds the page and the release program, then starts it (`--build-only` stops after building).
# The release build lives in build/shell and is always configured without test powers, whatever
# an earlier configuration of that folder held.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/shell
PROGRAM="$BUILD/zembrola"
npm run -s build
cmake -S shell -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_TEST_BUILD=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target zembrola
[ "${1:-}" = "--build-only" ] && exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zembrola: no display on this machine; run 'make screenshot' to start it under a virtual display and save a picture of its window."
  exit 0
fi
# Chromium refuses its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec "$PROGRAM"
