#!/usr/bin/env bash
# Installs what the 64-bit Windows build and its test need on Debian: the
# mingw-w64 cross compiler (POSIX thread model) and the 64-bit wine loader.
# Kept apart from install-deps.sh so the native build stays light.
set -euo pipefail
PACKAGES=(g++-mingw-w64-x86-64-posix wine64 cmake make xz-utils)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
