#!/usr/bin/env bash
# Builds a demo memory card: the camera's folders with short two-camera
# recordings under every name layout the viewer accepts, a few files and
# folders it must pass over, and the camera's settings file. TRIP/ holds one
# drive cut into three consecutive recordings (an event in the middle), which
# the viewer plays as one trip. CAM2/ and CAM3/ hold the cards of cameras that
# write each camera to a file of its own.
#
#   scripts/make-demo-card.sh OUTDIR
#
# OUTDIR/MANIFEST.txt says what the recording list must show and what it must
# not. Idempotent like make-media.sh; OUTDIR is replaced as a whole, so it must
# be missing, empty or a card made earlier by this script. Viewers write info
# databases into the card: tests that play with it should work on a copy.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=media-lib.sh
. "$here/media-lib.sh"

[ $# -eq 1 ] || media_fail "usage: $0 OUTDIR"
out=${1%/}
[ -n "$out" ] || media_fail "make-demo-card: OUTDIR must not be the file-system root"
media_require ffmpeg perl sha256sum

# Picture sizes and rate of every recording on the card.
front=640x360 rear=320x240 fps=15

# path                                     layout kind     secs telemetry (mode offset bump)
listed=(
    "H260112_074501_N.mp4                      A Constant 15 drive  60  -"
    "260112_075103_I0.MP4                      B Constant 12 drive  300 -"
    "20260112_080007_E0.mp4                    C Event    15 drive  200 -"
    "DCIM/H260113_181520_E.mp4                 A Event    20 drive  435 -"
    "DCIM/NORMAL/H260113_180010_N.mp4          A Constant 15 drive  120 -"
    "DCIM/NORMAL/H260113_180510_N.mp4          A Constant 20 drive  520 -"
    "DCIM/NORMAL/260113_181010_I1.mp4          B Constant 10 drive  600 -"
    "DCIM/EVENT/260114_083512_E0.mp4           B Event    12 drive  18  -"
    "DCIM/EVENT/20260114_084230_E1.MP4         C Event    15 drive  700 -"
    "DCIM/PARKING/260114_221530_P0.mp4         B Parking  10 parked 140 4"
    "DCIM/PARKING/260115_031245_M0.mp4         B Parking  10 nofix  0   6"
    "DCIM/PARKING/H260115_064000_P.mp4         A Parking  12 parked 800 3"
    "DCIM/2026/JAN/20260116_120000_P1.mp4      C Parking  10 parked 670 5"
    "AVI/20260117_090000_N0.avi                D Constant 10 -      -   -"
    "AVI/20260117_091500_E0.avi                D Event    10 -      -   -"
    "AVI/20260117_093000_P0.avi                D Parking  10 -      -   -"
    "AVI/20260117_094500_E0.AVI                D Constant 10 -      -   -"
    "ARCHIVE_2026_JAN/H260118_101010_N.mp4     A Constant 10 drive  380 -"
    "TRIP/H260116_173000_N.mp4                 A Constant 10 drive  10  -"
    "TRIP/H260116_173010_E.mp4                 A Event    10 drive  20  -"
    "TRIP/H260116_173020_N.mp4                 A Constant 10 drive  30  -"
)

# Cameras that write a file per camera: one moment's front and rear files, one
# line in the list (the front's), the GPS where such a camera keeps it
# (sidecars: .gps and .3gf beside the files; blocks: GPS blocks in the front
# file, the layout with each letter in a word of its own).
#   front path | rear path | layout kind secs gps offset
paired=(
    "CAM2/20260119_080000_NF.mp4|CAM2/20260119_080000_NR.mp4|E Constant 12 sidecars 900"
    "CAM3/DCIM/Event/2026_0119_081500_0001F.MP4|CAM3/DCIM/Event/2026_0119_081500_0001R.MP4|F Event 12 blocks 960"
)

# path | reason (recordings the catalogue must pass over)
unlisted=(
    "DCIM/2026/JAN/DEEP/H260116_123000_N.mp4|folder four levels below the root is not scanned"
    "BACKUP_2026_01_17/H260117_170000_N.mp4|folder name of 17 characters is not entered"
    "H260119_080000_N.avi|20-character name without .mp4 or .MP4"
    "H260119_081500_N.Mp4|.Mp4 is not an accepted extension text"
)

# Settings file, English keys layout: key, value in file order.
settings=(
    "Product Name|KESTRA LAB"
    "H/W Version|REV-C"
    "S/W Version|1.08.2601"
    "Acc Trigger Level X|4"
    "Acc Trigger Level Y|5"
    "Acc Trigger Level Z|6"
    "REC Video Resolution|3"
    "REC Video FPS|5"
    "REC Video Bitrate|2"
    "Display|0"
    "REC Audio Enable|1"
    "SPK Vol|3"
    "Event Beep|1"
    "Video Channles|2"
)

outputs=(MANIFEST.txt SETUP/setup.cfg)
for row in "${listed[@]}"; do outputs+=("${row%% *}"); done
for row in "${unlisted[@]}"; do outputs+=("${row%%|*}"); done
for row in "${paired[@]}"; do
    IFS='|' read -r front_path rear_path _ <<<"$row"
    outputs+=("$front_path" "$rear_path")
done

stamp=$(media_stamp "$here/make-demo-card.sh" "$here/media-lib.sh" "$here/make-telemetry.pl" \
    "$here/make-freegps.pl")
if media_up_to_date "$out" "$stamp" "${outputs[@]}"; then
    echo "make-demo-card: $out is up to date"
    exit 0
fi
if [ -e "$out" ] && [ ! -e "$out/.stamp" ] && [ -n "$(ls -A "$out" 2>/dev/null)" ]; then
    media_fail "make-demo-card: $out exists and was not made by this script; not replacing it"
fi

new="$out.new.$$"
work=$(mktemp -d "${TMPDIR:-/tmp}/demo-card.XXXXXX")
trap 'wait; rm -rf "$work" "$new"' EXIT
mkdir -p "$new/SETUP"

# The RecId, and so the local start time, of a file name in any layout.
recid_of() {
    local base=${1##*/}
    case ${#base} in
        26) echo "${base:2:2}${base:5:4}${base:10:6}" ;;
        20) if [ "${base:0:1}" = H ]; then echo "${base:1:6}${base:8:6}"; else echo "${base:0:6}${base:7:6}"; fi ;;
        *)  echo "${base:2:6}${base:9:6}" ;;
    esac
}

# make_recording PATH SECONDS MODE OFFSET BUMP
make_recording() {
    local path=$1 secs=$2 mode=$3 offset=$4 bump=$5
    local key=${path//\//_} srt=- sound=aac
    mkdir -p "$new/$(dirname "$path")"
    case $path in
        *.avi|*.AVI) sound=pcm ;;
    esac
    if [ "$mode" != - ]; then
        srt="$work/$key.srt"
        local -a extra=(--mode "$mode" --offset "$offset" --truth "$work/$key")
        [ "$bump" = - ] || extra+=(--bump "$bump")
        media_telemetry "$srt" "$secs" "$(recid_of "$path")" "${extra[@]}"
    fi
    media_render "$new/$path" "$front" "$rear" "$fps" "$secs" "$sound" "$srt"
}

# make_pair FRONT REAR SECONDS GPS OFFSET: a two-camera recording split into
# its front file (picture, sound) and its rear file (picture).
make_pair() {
    local front_path=$1 rear_path=$2 secs=$3 gps=$4 offset=$5
    local key=${front_path//\//_} start
    start=$(recid_of "$front_path")
    local -a extra=(--mode drive --offset "$offset" --truth "$work/$key")
    [ "$gps" = sidecars ] && extra+=(--camera-sidecars "$new/${front_path%F.*}")
    mkdir -p "$new/$(dirname "$front_path")" "$new/$(dirname "$rear_path")"
    media_telemetry "$work/$key.srt" "$secs" "$start" "${extra[@]}"
    media_render "$work/$key.both.mp4" "$front" "$rear" "$fps" "$secs" aac -
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$work/$key.both.mp4" -map 0:v:0 -map 0:a \
        -c copy -map_metadata -1 -fflags +bitexact -f mp4 "$new/$front_path" || return 1
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$work/$key.both.mp4" -map 0:v:1 \
        -c copy -map_metadata -1 -fflags +bitexact -f mp4 "$new/$rear_path" || return 1
    if [ "$gps" = blocks ]; then
        perl "$here/make-freegps.pl" --mp4 "$new/$front_path" --truth "$work/$key" --start "$start" \
            --layout split --void 0
    fi
}

# Two recordings at a time keep both cores busy; each ffmpeg run is short and
# spends part of its time starting up.
jobs_running=0
spawn() {
    if [ "$jobs_running" -ge 2 ]; then
        wait -n || media_fail "make-demo-card: a recording failed"
        jobs_running=$((jobs_running - 1))
    fi
    make_recording "$@" &
    jobs_running=$((jobs_running + 1))
}

for row in "${listed[@]}"; do
    read -r path _ _ secs mode offset bump <<<"$row"
    spawn "$path" "$secs" "$mode" "$offset" "$bump"
done
for row in "${paired[@]}"; do
    IFS='|' read -r front_path rear_path rest <<<"$row"
    read -r _ _ secs gps offset <<<"$rest"
    if [ "$jobs_running" -ge 2 ]; then
        wait -n || media_fail "make-demo-card: a recording failed"
        jobs_running=$((jobs_running - 1))
    fi
    make_pair "$front_path" "$rear_path" "$secs" "$gps" "$offset" &
    jobs_running=$((jobs_running + 1))
done
for row in "${unlisted[@]}"; do
    path=${row%%|*}
    case $path in
        *.avi|*.AVI) spawn "$path" 10 - - - ;;
        *)           spawn "$path" 10 drive 250 - ;;
    esac
done
while [ "$jobs_running" -gt 0 ]; do
    wait -n || media_fail "make-demo-card: a recording failed"
    jobs_running=$((jobs_running - 1))
done

# The camera's own writer pads each key to 24 characters and ends lines with
# CR LF, and the file ends with an empty line.
{
    for row in "${settings[@]}"; do
        printf '%-24s: %s\r\n' "${row%%|*}" "${row#*|}"
    done
    printf '\r\n'
} >"$new/SETUP/setup.cfg"

{
    echo "# Demo card made by scripts/make-demo-card.sh; paths relative to the card root."
    echo "# Tab-separated. Listed recordings in RecId order, as the recording list shows them:"
    echo "# listed	path	layout	kind	recid	seconds	distance_m (- without a text track)"
    {
    for row in "${listed[@]}"; do
        read -r path layout kind secs mode _ <<<"$row"
        dist=-
        [ "$mode" = - ] || dist=$(cat "$work/${path//\//_}.route.txt")
        printf 'listed\t%s\t%s\t%s\t%s\t%s\t%s\n' "$path" "$layout" "$kind" "$(recid_of "$path")" "$secs" "$dist"
    done
    for row in "${paired[@]}"; do
        IFS='|' read -r front_path _ rest <<<"$row"
        read -r layout kind secs _ <<<"$rest"
        printf 'listed\t%s\t%s\t%s\t%s\t%s\t%s\n' "$front_path" "$layout" "$kind" "$(recid_of "$front_path")" \
            "$secs" "$(cat "$work/${front_path//\//_}.route.txt")"
    done
    } | sort -t "$(printf '\t')" -k5,5
    echo "# The rear file of each listed front file of a camera that writes a file per camera:"
    echo "# paired	front path	rear path"
    for row in "${paired[@]}"; do
        IFS='|' read -r front_path rear_path _ <<<"$row"
        printf 'paired\t%s\t%s\n' "$front_path" "$rear_path"
    done
    echo "# Present on the card but never listed:"
    echo "# unlisted	path	reason"
    for row in "${unlisted[@]}"; do
        printf 'unlisted\t%s\t%s\n' "${row%%|*}" "${row#*|}"
    done
    echo "# SETUP holds nothing but the settings file (English keys layout); its values:"
    echo "# setting	key	value"
    for row in "${settings[@]}"; do
        printf 'setting\t%s\t%s\n' "${row%%|*}" "${row#*|}"
    done
} >"$new/MANIFEST.txt"

printf '%s\n' "$stamp" >"$new/.stamp"
rm -rf "$out"
mv "$new" "$out"
echo "make-demo-card: wrote ${#listed[@]} listed and ${#unlisted[@]} unlisted recordings to $out"
