#!/usr/bin/env bash
# Installs what the arm64 cross build and its tests under emulation need: the
# cross compiler, the user-mode emulator and the arm64 builds of the libraries
# the engine and its tests link (Debian multiarch). Benchmarks are not built
# for arm64, so their library is not installed.
set -euo pipefail
PACKAGES=(cmake make pkg-config xz-utils g++-aarch64-linux-gnu qemu-user
          libjsoncpp-dev:arm64 libgtest-dev:arm64)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
added=0
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  $SUDO dpkg --add-architecture arm64
  added=1
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ $added -eq 1 ]; then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
