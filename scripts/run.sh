#!/usr/bin/env bash
# Builds the page and serves it on 127.0.0.1 (the desktop shell replaces this once it exists).
set -euo pipefail
cd "$(dirname "$0")/.."
npm run -s build
echo "Zembrola: http://127.0.0.1:4173/"
exec npx vite preview --host 127.0.0.1 --port 4173 --strictPort
