#!/usr/bin/env bash
# Installs the Debian packages the build, the data set and the tests need.
set -euo pipefail
. "$(dirname "$0")/apt_missing.sh"
# pkg-config and the python3 packages: the Python package kavel, its install
# check and its tests (pytest, a local Dask cluster).
install_missing -- cmake g++ make libjsoncpp-dev libgtest-dev googletest libbenchmark-dev xz-utils \
  pkg-config python3 python3-pytest python3-distributed python3-venv python3-setuptools python3-wheel
