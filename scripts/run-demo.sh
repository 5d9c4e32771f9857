#!/usr/bin/env bash
# Installs what the viewer needs, builds it, makes the demo memory card and starts the viewer with
# that card as the folder its folder browser opens on.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel --target talvo-viewer talvo-settings

card="$PWD/build/demo-card"
bash scripts/make-demo-card.sh "$card"

# Only a first start is pointed at the card: a folder the user chose before is left alone.
if [ -z "$(build/core/talvo-settings get DIR)" ]; then
    build/core/talvo-settings set DIR "$card/"
fi

# The browser control will not start as root with its sandbox on (a container, a fresh machine
# logged in as root); a user's own account keeps the sandbox.
if [ "$(id -u)" = 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "run-demo: no display; starting under xvfb-run" >&2
    exec xvfb-run -a --server-args="-screen 0 1280x800x24" build/app/talvo-viewer
fi
exec build/app/talvo-viewer
