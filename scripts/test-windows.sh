#!/usr/bin/env bash
# Cross-builds the classification library KAVEL-TC.dll and classify-demo.exe
# for 64-bit Windows and runs their checks under wine (see
# scripts/install-windows-deps.sh for what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build-windows}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DKAVEL_CLASSIFIER_ONLY=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# A fresh wine prefix per run, removed afterwards; wine's messages off.
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/kavel-wine.XXXXXX")
trap 'wineserver_kill; rm -rf "$WINEPREFIX"' EXIT
wineserver_kill() {
  local server
  server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  [ -x "$server" ] && WINEPREFIX=$WINEPREFIX "$server" -k 2>/dev/null || true
}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
ctest --test-dir "$BUILD" --output-on-failure
