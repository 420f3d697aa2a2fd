#!/bin/sh
# Installs the build into a temporary prefix, builds the C sample against the
# installed Kavel library through pkg-config and runs it, then runs the
# installed Python package, which must find the library from the prefix.
# Usage: install_check.sh <build dir> <sample source> <directory holding Data> <python>
set -eu
BUILD=$1
SAMPLE=$2
DATA_ROOT=$3
PYTHON=$4
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
PKG_CONFIG_PATH=$(dirname "$(find "$PREFIX" -name kavel.pc)")
export PKG_CONFIG_PATH
test -f "$PREFIX/include/kavel/kavel.h"
cc -std=c99 -Wall -Wextra -Werror -o "$PREFIX/kavel_sample" "$SAMPLE" $(pkg-config --cflags --libs kavel)
LIBDIR=$(pkg-config --variable=libdir kavel)
cd "$PREFIX"
LD_LIBRARY_PATH="$LIBDIR" ./kavel_sample "$DATA_ROOT" >/dev/null
# With no folder named, the library starts on the data set installed with it.
LD_LIBRARY_PATH="$LIBDIR" ./kavel_sample "" >/dev/null
PACKAGE=$(dirname "$(find "$PREFIX" -path '*/kavel/__init__.py')")
unset KAVEL_LIB_DIR
KAVEL_DATA="$DATA_ROOT" PYTHONPATH=$(dirname "$PACKAGE") "$PYTHON" -c '
import sys, kavel, kavel._library as library
found = library.find_library()
assert found.startswith(sys.argv[1]), found
assert kavel.cut("今天天气很好")[0] == "今天"
' "$PREFIX"
