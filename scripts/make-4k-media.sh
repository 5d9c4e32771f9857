#!/usr/bin/env bash
# Generates the recording of the 4K playback benchmark (bench/bench_play_4k.cpp): what today's
# cameras write, a 4K HEVC front camera and a 1080p HEVC rear one with AAC sound.
#
#   scripts/make-4k-media.sh OUTDIR
#
# Encoding 4K takes minutes here, so only the benchmark asks for it, once: like make-media.sh
# it is reproducible and idempotent (OUTDIR/.stamp). The pictures are make-media.sh's moving
# test cards with the frame-number strip and camera swatch (see media-lib.sh).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=media-lib.sh
. "$here/media-lib.sh"

[ $# -eq 1 ] || media_fail "usage: $0 OUTDIR"
out=$1
media_require ffmpeg sha256sum

name=bench_4k.mp4
stamp=$(media_stamp "$here/make-4k-media.sh" "$here/media-lib.sh")
if media_up_to_date "$out" "$stamp" "$name"; then
    echo "make-4k-media: $out is up to date"
    exit 0
fi

mkdir -p "$out"
rm -f "$out/.stamp"
echo "make-4k-media: encoding $out/$name (a few minutes)"
media_render "$out/$name" 3840x2160 1920x1080 30 20 aac - hevc
printf '%s\n' "$stamp" >"$out/.stamp"
echo "make-4k-media: wrote $out/$name"
