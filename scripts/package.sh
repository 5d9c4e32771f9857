#!/usr/bin/env bash
# Builds the Debian package, build/talvo-viewer_<version>_<arch>.deb, from the install rules:
# installs what building needs, builds the program and what it installs, and runs cpack.
#   scripts/package.sh [build-folder]
# Install the package with:  sudo apt-get install ./build/talvo-viewer_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

bash scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
    cmake -S . -B "$build" >/dev/null
fi
cmake --build "$build" --parallel --target talvo-viewer talvo_icon_theme talvo_manual talvo_package_docs
rm -f "$build"/talvo-viewer_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/talvo-viewer_*.deb
