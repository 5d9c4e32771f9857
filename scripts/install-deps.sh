#!/usr/bin/env bash
# Installs every Debian package needed to build, run, test and benchmark the viewer.
# Safe to run again: apt-get skips what is already there. Run as root (or through sudo).
set -euo pipefail

packages=(
    # toolchain; clang and its runtimes for the sanitizer build and the fuzz targets
    build-essential cmake ninja-build pkg-config clang-format clang libclang-rt-14-dev
    # Qt 6: widgets, printing, SVG, the browser control
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev qt6-webengine-dev-tools
    libqt6svg6 libqt6webenginecore6-bin
    # playback graph
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    gstreamer1.0-libav gstreamer1.0-tools gstreamer1.0-plugins-base-apps gstreamer1.0-x
    # clip export: the H.264 encoder
    gstreamer1.0-plugins-ugly
    # telemetry track reader
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
    # info database
    libsqlite3-dev sqlite3
    # fonts: Arial metrics and Korean
    fonts-liberation2 fonts-nanum
    # tests, media generation, benchmarks, headless display
    libgtest-dev libgmock-dev libgeographiclib-dev libimage-exiftool-perl libxcb1-dev
    ffmpeg xvfb xauth x11-utils imagemagick poppler-utils findutils desktop-file-utils
    # track export: the GPX schema check, reading the files back, time zones for the local times
    libxml2-utils gpsbabel tzdata
    # the Debian package: dependencies from the binaries, and the checks of the package, its
    # desktop entry (desktop-file-utils, above) and its software centre description
    dpkg-dev file lintian appstream
)

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    SUDO=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
