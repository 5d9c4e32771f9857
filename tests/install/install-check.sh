#!/usr/bin/env bash
# Installs the viewer into a temporary prefix and runs the installed program as a user would.
# Passes when the install holds the program, a valid desktop entry, the software centre's
# description, the manual page and the icon at every size, and the installed program opened the
# card and shows its recording list.
#   install-check.sh BUILD_DIR CARD SCREENSHOT
set -euo pipefail
build=$1 card=$2 screenshot=$3
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "install-check: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/talvo-viewer" ] || fail "no program in $prefix/bin"
entry=$prefix/share/applications/talvo-viewer.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Categories=AudioVideo;Video;Player;' "$entry" || fail "the desktop entry's categories"
for size in 16 22 24 32 48 64 128; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/talvo-viewer.png
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size} px icon"
done
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no software centre description"
appstreamcli validate --no-net "${metainfo[0]}" || fail "the software centre description does not validate"
zcat "$prefix/share/man/man1/talvo-viewer.1.gz" | grep -q '^\.TH TALVO-VIEWER 1' || fail "no manual page"

bash "$here/lists-card.sh" "$prefix/bin/talvo-viewer" "$card" "$screenshot"
echo "install-check: installed, valid entry, description and icons"
