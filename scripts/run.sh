#!/usr/bin/env bash
# Builds the page and the desktop shell, then starts the program (`--build-only` stops after building).
set -euo pipefail
cd "$(dirname "$0")/.."
npm run -s build
cmake -S shell -B build/shell -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/shell -j"$(nproc)" --target zembrola zembrola-window-shot
[ "${1:-}" = "--build-only" ] && exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Zembrola: no display on this machine; run 'make screenshot' to start it under a virtual display and save a picture of its window."
  exit 0
fi
# Chromium refuses its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec build/shell/zembrola
