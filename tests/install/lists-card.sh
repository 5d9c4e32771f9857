#!/usr/bin/env bash
# Starts an installed viewer as a user would: a home of its own, from a folder that is neither the
# build nor the install, with a copy of a card as its argument, on the display given. Passes when
# the window appears, opened the card (stored it as its folder) and lists its recordings; the
# window's picture goes to SCREENSHOT either way.
#   lists-card.sh PROGRAM CARD SCREENSHOT
set -euo pipefail
program=$1 card=$2 screenshot=$3

fail() {
    echo "lists-card: $*" >&2
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "needs a display (run under xvfb-run)"
[ -x "$program" ] || fail "no program at $program"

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

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$work/elsewhere" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The browser control will not start as root with its sandbox on.
if [ "$(id -u)" = 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
cp -r "$card" "$work/card"
cd "$work/elsewhere"
"$program" "$work/card" >"$work/viewer.log" 2>&1 &
pid=$!

# The folder is stored as the viewer's folder once it is opened.
for _ in $(seq 1 120); do
    grep -rqs "DIR=$work/card/" "$XDG_DATA_HOME" && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/viewer.log" >&2; fail "$program ended"; }
    sleep 0.5
done
grep -rqs "DIR=$work/card/" "$XDG_DATA_HOME" || fail "$program did not open $work/card"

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
echo "lists-card: $program opened the card ($lit light pixels in its list)"
