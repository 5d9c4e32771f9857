#!/usr/bin/env bash
# Checks the Debian package as CI does: lintian (no errors), the desktop entry and the software
# centre's description through their validators, nothing outside /usr and no test or benchmark
# program in it; then installs it with apt-get and starts the installed /usr/bin/talvo-viewer on
# a virtual display with the demo card: its window must list the card's recordings.
# Installs the package on this machine (as root, or through sudo).
#   scripts/check-package.sh PACKAGE.deb CARD [SCREENSHOT]
set -euo pipefail
deb=$(realpath "$1") card=$(realpath "$2")
screenshot=$(realpath -m "${3:-$(dirname "$deb")/package-screenshot.png}")
cd "$(dirname "$0")/.."

fail() {
    echo "check-package: $*" >&2
    exit 1
}
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    SUDO=(sudo)
fi

# lintian prints E: for errors; warnings and notes are shown but do not fail.
report=$(lintian --info "$deb" 2>&1 || true)
[ -z "$report" ] || echo "$report"
if grep -q '^E: ' <<<"$report"; then
    fail "lintian found errors"
fi

files=$(dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }')
outside=$(grep -v -e '^/usr/$' -e '^/usr/' -e '^/$' <<<"$files" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
binaries=$(grep -E '/(test_|bench_)[^/]*$|/fuzz_' <<<"$files" || true)
[ -z "$binaries" ] || fail "test or benchmark programs in the package: $binaries"

"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb"
listed=$(dpkg -L talvo-viewer)
outside=$(grep -v -e '^/usr$' -e '^/usr/' -e '^/\.$' <<<"$listed" || true)
[ -z "$outside" ] || fail "dpkg -L lists files outside /usr: $outside"
desktop-file-validate /usr/share/applications/talvo-viewer.desktop || fail "the desktop entry does not validate"
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' <<<"$listed") || fail "no software centre description"
appstreamcli validate --no-net "$metainfo" || fail "$metainfo does not validate"

version=$(dpkg-deb -f "$deb" Version)
[ "$(/usr/bin/talvo-viewer --version)" = "talvo-viewer $version" ] || fail "--version does not say $version"
/usr/bin/talvo-viewer --help | grep -q '^Usage: talvo-viewer' || fail "--help"
if /usr/bin/talvo-viewer "$deb" 2>/dev/null; then
    fail "a file argument was not refused"
fi

xvfb-run -a --server-args="-screen 0 1280x800x24" bash tests/install/lists-card.sh /usr/bin/talvo-viewer "$card" "$screenshot"
echo "check-package: $(basename "$deb") is clean, installs, and its program lists the card ($screenshot)"
