#!/usr/bin/env bash
# Cross-builds the engine, its data set and every test for Linux on 64-bit ARM
# and runs the tests under user-mode emulation (scripts/install-arm64-deps.sh
# installs what this needs). The arm64 data set and segmenter output must
# equal those of the native build in REFERENCE_DIR (default build, as
# scripts/test.sh leaves it), so build that first.
set -euo pipefail
cd "$(dirname "$0")/.."
REFERENCE=${REFERENCE_DIR:-build}
if [ ! -f "$REFERENCE/Data/Configure.xml" ]; then
  echo "no native build in $REFERENCE to compare with: run scripts/test.sh first" >&2
  exit 1
fi
CMAKE_ARGS="${CMAKE_ARGS:-} -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DKAVEL_BUILD_BENCH=OFF
  -DKAVEL_REFERENCE_BUILD=$REFERENCE" BUILD_DIR=${BUILD_DIR:-build-arm64} bash scripts/test.sh
