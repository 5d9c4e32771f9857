#!/usr/bin/env bash
# Installs the viewer into a temporary prefix and runs the installed program as a user would:
# from another folder, with a card as its argument, on the display the tests run on. Passes when
# the install holds the program, a valid desktop entry and the icon at every size, and the
# installed program opened the card (stored it as its folder) and shows its recording list.
#   install-check.sh BUILD_DIR CARD SCREENSHOT
set -euo pipefail
build=$1 card=$2 screenshot=$3

fail() {
    echo "install-check: $*" >&2
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "needs a display (run the tests under xvfb-run)"

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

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

# A user of its own, and a folder that is neither the build nor the install.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$work/elsewhere" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$card" "$work/card"
cd "$work/elsewhere"
"$prefix/bin/talvo-viewer" "$work/card" >"$work/viewer.log" 2>&1 &
pid=$!

# The folder is stored as the viewer's folder once it is opened.
for _ in $(seq 1 120); do
    grep -rqs "DIR=$work/card/" "$XDG_DATA_HOME" && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/viewer.log" >&2; fail "the installed program ended"; }
    sleep 0.5
done
grep -rqs "DIR=$work/card/" "$XDG_DATA_HOME" || fail "the installed program did not open $work/card"

# The recording list (right of the video, 822..1000 x 72..300 in the window) fills with lines of
# light text on its dark ground.
lit=0
for _ in $(seq 1 60); do
    geometry=$(xwininfo -name Corvane 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { if (x != "") print x, y }')
    if [ -n "$geometry" ]; then
        read -r x y <<<"$geometry"
        import -window root "$work/screen.png"
        lit=$(convert "$work/screen.png" -crop "178x228+$((x + 822))+$((y + 72))" +repage -colorspace Gray \
                  -threshold 40% -format '%[fx:int(mean * w * h)]' info:)
        [ "$lit" -gt 800 ] && break
    fi
    sleep 0.5
done
[ -n "${geometry:-}" ] || fail "no window named Corvane"
convert "$work/screen.png" -crop "1024x600+$x+$y" "$screenshot"
[ "$lit" -gt 800 ] || fail "the recording list stays empty ($lit light pixels; see $screenshot)"
echo "install-check: installed, valid entry and icons; the installed program opened the card ($lit light pixels in its list)"
