#!/usr/bin/env bash
# Installs what the arm64 cross build and its tests under emulation need: the
# cross compiler, the user-mode emulator and the arm64 builds of the libraries
# the engine and its tests link (Debian multiarch). Benchmarks are not built
# for arm64, so their library is not installed.
set -euo pipefail
. "$(dirname "$0")/apt_missing.sh"
FORCE_UPDATE=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  if [ "$(id -u)" -ne 0 ]; then sudo dpkg --add-architecture arm64; else dpkg --add-architecture arm64; fi
  FORCE_UPDATE=1
fi
install_missing --no-install-recommends -- cmake make pkg-config xz-utils g++-aarch64-linux-gnu \
  qemu-user libjsoncpp-dev:arm64 libgtest-dev:arm64
