#!/usr/bin/env bash
# Installs the Debian packages the build, the data set and the tests need.
set -euo pipefail
. "$(dirname "$0")/apt_missing.sh"
install_missing -- cmake g++ make libjsoncpp-dev libgtest-dev googletest libbenchmark-dev xz-utils
