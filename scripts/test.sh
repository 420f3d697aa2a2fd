#!/usr/bin/env bash
# Builds the engine, its data set and every test, then runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# Tests are switched on explicitly: the directory may come from scripts/build.sh,
# whose cache has them off. The build type matches that script's, so the
# engine built there is reused.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" -DKAVEL_BUILD_TESTS=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j "$JOBS"
# An empty test list is a failure, never a silent pass.
ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure --no-tests=error
