#!/usr/bin/env bash
# Installs what the viewer needs, builds it and runs the whole test suite under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_WERROR=ON
cmake --build build --parallel

# The browser control runs as root here and needs a private runtime folder.
export QTWEBENGINE_DISABLE_SANDBOX=1
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

xvfb-run -a --server-args="-screen 0 1280x800x24" ctest --test-dir build --output-on-failure
