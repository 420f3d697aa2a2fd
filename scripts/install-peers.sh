#!/usr/bin/env bash
# Installs the open-source segmenters that bench/side_by_side.py compares
# kavel-segment with: Node.js and npm from Debian, then from npm a C++
# segmenter with a Node binding (built from source here, hence the compiler)
# and a Rust one shipped as a prebuilt module. They go into PEERS_DIR
# (default build/peers), never into the checkout's sources. Kept apart from
# install-deps.sh: neither the build nor the tests need them.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/apt_missing.sh
# Node.js and npm only where the commands are missing: a Node.js installed from
# elsewhere may bring its own npm, which Debian's npm package conflicts with.
node_packages=()
command -v node >/dev/null 2>&1 || node_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || node_packages+=(npm)
install_missing --no-install-recommends -- "${node_packages[@]}" python3 make g++
PEERS_DIR=${PEERS_DIR:-build/peers}
mkdir -p "$PEERS_DIR"
cd "$PEERS_DIR"
[ -f package.json ] || echo '{"name": "kavel-peers", "private": true}' > package.json
# The C++ binding's install step runs its build tool through npx: install the
# tool first so that npx finds it without asking.
npm install --no-audit --no-fund --loglevel=error @mapbox/node-pre-gyp node-gyp
npm install --no-audit --no-fund --loglevel=error nodejieba @node-rs/jieba
node -e 'require("nodejieba"); require("@node-rs/jieba"); console.log("peers installed in " + process.cwd())'
