#!/bin/sh
# Installs the build into a temporary prefix, builds the C sample against the
# installed Orbisk through pkg-config and runs it over the built data set.
# Usage: install_check.sh <build dir> <sample source> <directory holding Data>
set -eu
BUILD=$1
SAMPLE=$2
DATA_ROOT=$3
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
PKG_CONFIG_PATH=$(dirname "$(find "$PREFIX" -name orbisk.pc)")
export PKG_CONFIG_PATH
test -f "$PREFIX/include/orbisk.h"
cc -std=c99 -Wall -Werror -o "$PREFIX/orbisk_sample" "$SAMPLE" $(pkg-config --cflags --libs orbisk)
LIBDIR=$(pkg-config --variable=libdir orbisk)
cd "$PREFIX"
LD_LIBRARY_PATH="$LIBDIR" ./orbisk_sample "$DATA_ROOT"
