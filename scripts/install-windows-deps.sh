#!/usr/bin/env bash
# Installs what the 64-bit Windows build and its test need on Debian: the
# mingw-w64 cross compiler (POSIX thread model) and the 64-bit wine loader.
# Kept apart from install-deps.sh so the native build stays light.
set -euo pipefail
. "$(dirname "$0")/apt_missing.sh"
install_missing --no-install-recommends -- g++-mingw-w64-x86-64-posix wine64 cmake make xz-utils
