#!/bin/sh
# Installs the package offline into a new virtual environment (Debian's venv,
# setuptools and wheel, nothing downloaded) from a copy of its source, and
# runs it there against the build's library and data set.
# Usage: pip_install_check.sh <package source> <python>
set -eu
SOURCE=$1
PYTHON=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp -r "$SOURCE" "$WORK/src"
rm -rf "$WORK/src/build" "$WORK/src"/*.egg-info
"$PYTHON" -m venv --system-site-packages "$WORK/venv"
"$WORK/venv/bin/pip" install --quiet --no-build-isolation --no-index "$WORK/src"
cd "$WORK"
"$WORK/venv/bin/python" -c '
import sys, kavel
assert kavel.__file__.startswith(sys.argv[1]), kavel.__file__
assert "".join(kavel.cut("今天天气很好😀")) == "今天天气很好😀"
' "$WORK/venv"
