#!/usr/bin/env bash
# Generates the recordings the playback, telemetry and benchmark tests run on.
#
#   scripts/make-media.sh OUTDIR
#
# Reproducible (same bytes on every run with the same ffmpeg and x264) and
# idempotent: when OUTDIR/.stamp matches the generator scripts and every
# output exists, nothing is done. OUTDIR/README-media.txt describes the files.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=media-lib.sh
. "$here/media-lib.sh"

[ $# -eq 1 ] || media_fail "usage: $0 OUTDIR"
out=$1
media_require ffmpeg perl sha256sum

# name            front      rear      fps secs sound telemetry start (local), drive offset and
#                                                       receiver (gps: $GPRMC; gnss: $GNGGA + $GNRMC;
#                                                       sidecar: a .nmea file beside the recording;
#                                                       freegps: binary blocks inside the MP4,
#                                                       freegps-LAYOUT: blocks of that layout;
#                                                       fixline: a line of fields, no NMEA),
#                                                       then the video codec (h264 when left out)
recordings=(
    "bench_1080p.mp4  1920x1080 1280x720  30  60   aac   260115101500 0  gps"
    "drive.mp4        640x360   320x240   30  30   aac   260114083012 0  gps"
    "one_camera.mp4   640x360   -         30  10   none  260114091500 40 gps"
    "pcm.avi          640x360   -         30  10   pcm   -            -  -"
    "long_10min.mp4   320x180   256x144   5   600  aac   260116073000 0  gps"
    "gnss.mp4         320x180   -         10  20   none  260114084000 10 gnss"
    "sidecar.avi      320x180   -         10  15   none  260114085000 30 sidecar"
    "freegps.mp4      320x180   -         10  20   none  260114085500 50 freegps"
    "freegps_10min.mp4 320x180  -         1   600  none  260116080000 0  freegps"
    "freegps_sentence.mp4 320x180 -       10  20   none  260114085700 50 freegps-sentence"
    "freegps_sentence_10min.mp4 320x180 - 1   600  none  260116083000 0  freegps-sentence"
    "freegps_time_first.mp4 320x180 -     10  20   none  260114090500 50 freegps-time-first"
    "freegps_time_first_10min.mp4 320x180 - 1 600  none  260116090000 0  freegps-time-first"
    "freegps_split.mp4 320x180 -          10  20   none  260114091000 50 freegps-split"
    "freegps_split_10min.mp4 320x180 -    1   600  none  260116093000 0  freegps-split"
    "freegps_status_first.mp4 320x180 -   10  20   none  260114091500 50 freegps-status-first"
    "freegps_status_first_10min.mp4 320x180 - 1 600 none 260116100000 0  freegps-status-first"
    "fixline.mp4      320x180   -         10  20   none  260114092000 50 fixline"
    "fixline_10min.mp4 320x180  -         1   600  none  260116103000 0  fixline"
    "hevc.mp4         640x360   320x240   30  6    aac   -            -  -  hevc"
    "cameras/sidecars/20260114_084500_NF.mp4 640x360 - 30 12 aac 260114084500 60 camera-sidecars"
    "cameras/sidecars/20260116_090000_NF.mp4 320x180 - 1 600 none 260116090000 0 camera-sidecars"
    "trip/H260114_090000_N.mp4 1280x720 640x360 30 10 aac 260114090000 30 gps"
    "trip/H260114_090010_N.mp4 1280x720 640x360 30 10 aac 260114090010 40 gps"
    "trip/H260114_090020_N.mp4 1280x720 640x360 30 10 aac 260114090020 50 gps"
)

outputs=(README-media.txt)
for row in "${recordings[@]}"; do
    read -r name _ _ _ _ _ start _ <<<"$row"
    outputs+=("$name")
    [ "$start" = - ] || outputs+=("${name%.*}.route.csv" "${name%.*}.route.txt" "${name%.*}.gsensor.csv")
    case $row in *sidecar) outputs+=("${name%.*}.nmea") ;; esac
    case $row in *camera-sidecars) outputs+=("${name%F.*}.gps" "${name%F.*}.3gf") ;; esac
done

# Cameras that write a file per camera: drive.mp4 split into its front file (picture, sound, text)
# and its rear file (picture), under each such layout's names.
#   front name | rear name
camera_files=(
    "cameras/20260114_083012_NF.mp4|cameras/20260114_083012_NR.mp4"
    "cameras/DCIM/Movie/2026_0114_083012_0001F.MP4|cameras/DCIM/Movie/2026_0114_083012_0001R.MP4"
    "cameras/numbered/260114_083012_001_FH.MP4|cameras/numbered/260114_083012_001_RH.MP4"
)
for pair in "${camera_files[@]}"; do outputs+=("${pair%%|*}" "${pair#*|}"); done

stamp=$(media_stamp "$here/make-media.sh" "$here/media-lib.sh" "$here/make-telemetry.pl" "$here/make-freegps.pl")
if media_up_to_date "$out" "$stamp" "${outputs[@]}"; then
    echo "make-media: $out is up to date"
    exit 0
fi

mkdir -p "$out"
rm -f "$out/.stamp"
work=$(mktemp -d "$out/.work.XXXXXX")
trap 'wait; rm -rf "$work"' EXIT

make_one() {
    local name=$1 front=$2 rear=$3 fps=$4 secs=$5 sound=$6 start=$7 offset=$8 receiver=$9 codec=${10:-h264}
    local srt=- receiver_args=() layout
    mkdir -p "$(dirname "$out/$name")" "$(dirname "$work/$name")"
    case $receiver in
        gnss) receiver_args=(--talker GN --gga) ;;
        fixline) receiver_args=(--form fixline) ;;
        sidecar) receiver_args=(--nmea "$out/${name%.*}.nmea") ;;
        # The sidecars share the stem less the camera letter.
        camera-sidecars) receiver_args=(--camera-sidecars "$out/${name%F.*}") ;;
    esac
    if [ "$start" != - ]; then
        srt="$work/${name%.*}.srt"
        media_telemetry "$srt" "$secs" "$start" --offset "$offset" --truth "$out/${name%.*}" \
            "${receiver_args[@]}"
        # These recordings have no text track: their positions are beside or inside them.
        case $receiver in sidecar | freegps* | camera-sidecars) srt=- ;; esac
    fi
    media_render "$out/$name" "$front" "$rear" "$fps" "$secs" "$sound" "$srt" "$codec"
    if [ "$receiver" = fixline ]; then
        # A QuickTime text track ("text" sample entries), as such cameras write.
        ffmpeg -nostdin -hide_banner -loglevel error -y -i "$out/$name" -map 0 -c copy -tag:s:0 text \
            -map_metadata -1 -fflags +bitexact -f mov "$out/$name.part" &&
            mv -f "$out/$name.part" "$out/$name" || media_fail "make-media: $name failed"
    fi
    case $receiver in
        freegps) layout=binary ;;
        freegps-*) layout=${receiver#freegps-} ;;
        *) return 0 ;;
    esac
    perl "$here/make-freegps.pl" --mp4 "$out/$name" --truth "$out/${name%.*}" --start "$start" --layout "$layout"
}

# The 1080p file, first in the table, takes most of the time and its encoder
# leaves a core idle now and then; the small ones fill those gaps.
bench_pid=
for row in "${recordings[@]}"; do
    read -r name front rear fps secs sound start offset receiver codec <<<"$row"
    if [ "$name" = bench_1080p.mp4 ]; then
        make_one "$name" "$front" "$rear" "$fps" "$secs" "$sound" "$start" "$offset" "$receiver" "$codec" &
        bench_pid=$!
    else
        make_one "$name" "$front" "$rear" "$fps" "$secs" "$sound" "$start" "$offset" "$receiver" "$codec"
    fi
done
wait "$bench_pid" || media_fail "make-media: bench_1080p.mp4 failed"

for pair in "${camera_files[@]}"; do
    front_file="$out/${pair%%|*}" rear_file="$out/${pair#*|}"
    mkdir -p "$(dirname "$front_file")"
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$out/drive.mp4" -map 0:v:0 -map 0:a -map 0:s \
        -c copy -map_metadata -1 -fflags +bitexact -f mp4 "$front_file.part" &&
        mv -f "$front_file.part" "$front_file" || media_fail "make-media: $front_file failed"
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$out/drive.mp4" -map 0:v:1 \
        -c copy -map_metadata -1 -fflags +bitexact -f mp4 "$rear_file.part" &&
        mv -f "$rear_file.part" "$rear_file" || media_fail "make-media: $rear_file failed"
done

cat >"$out/README-media.txt.part" <<'EOF'
Test recordings made by scripts/make-media.sh. Regenerate rather than edit.

file             front      rear      fps  seconds  sound            text track
drive.mp4        640x360    320x240   30   30       AAC mono 22 kHz  yes
one_camera.mp4   640x360    -         30   10       -                yes
pcm.avi          640x360    -         30   10       PCM s16le mono   - (AVI)
bench_1080p.mp4  1920x1080  1280x720  30   60       AAC mono 22 kHz  yes
long_10min.mp4   320x180    256x144   5    600      AAC mono 22 kHz  yes
gnss.mp4         320x180    -         10   20       -                yes ($GNGGA + $GNRMC)
sidecar.avi      320x180    -         10   15       -                - (sidecar.nmea beside it)
freegps.mp4      320x180    -         10   20       -                - (freeGPS blocks inside)
freegps_10min.mp4 320x180   -         1    600      -                - (freeGPS blocks inside)
freegps_sentence.mp4 320x180 -        10   20       -                - (freeGPS blocks, sentence layout)
freegps_sentence_10min.mp4 320x180 -  1    600      -                - (the same, ten minutes)
freegps_time_first(_10min).mp4, freegps_split(_10min).mp4,
freegps_status_first(_10min).mp4: as freegps*.mp4 in the other block layouts
fixline(_10min).mp4 320x180 -        10/1 20/600  -                yes (one line of fields a second)
hevc.mp4         640x360    320x240   30   6        AAC mono 22 kHz  -
trip/H260114_0900{00,10,20}_N.mp4
                 1280x720   640x360   30   10 each  AAC mono 22 kHz  yes

Video: H.264 (x264 veryfast, CRF 26), constant frame rate, a keyframe every
second, no B-frames. Stream order: front video, rear video, sound, text.
hevc.mp4 is HEVC instead (x265 ultrafast, CRF 26, tagged hvc1), as the
cameras that record 4K write it, with the same keyframes and pictures.
The sound is a 440 Hz tone with a short beep at each whole second.

Frame index: every picture shows its frame number (0 = first frame) in a strip
of 16 blocks of 16x16 pixels at the top-left: block i covers x = 16i..16i+15,
y = 0..15 and is white (luma 235) when bit i of the frame number is set, black
(luma 16) when not; least significant bit leftmost. Read each block at its
centre (16i+8, 8) against mid-grey. Frame n is shown from n / fps seconds.
Under the strip, x = 0..31, y = 16..31, a swatch names the camera: red
(ff0000) on the front, blue (0000ff) on the rear. The front is a colourful moving test card, the rear a
grey test card.

Text track (MP4, mov_text): per second s, three contiguous samples
  s.000-s.100  $GPRMC sentence (UTC time and date, status A, ddmm.mmmm
               positions with 4 decimals of minutes, speed in knots, course,
               valid checksum); in gnss.mp4 a $GNGGA sentence, a line feed
               and a $GNRMC sentence, as a multi-constellation receiver
               writes them
  s.100-s.600  G-sensor line "x %c%03d[%04x] y %c%03d[%04x] z %c%03d[%04x]"
  s.600-s+1    G-sensor line
G-sensor values are in 1/64 g with gravity removed; x along the car (forward
+, braking -), y across it (right +), z up +; the bracket holds the 16-bit
two's complement in hex (-128 -> ff80). The simulated drive starts near
37.50169 N 126.78933 E: standstill, pull-away, right turn, acceleration to
110 km/h, a curve, a hard stop with an x spike of -150 at 23.6 s, standstill
from 27 s (drive.mp4); the longer files continue through town and motorway
with more hard brakes. The sentences carry UTC, the camera's local time
being UTC+9 (drive.mp4 starts 2026-01-14 08:30:12 local).

Truth written beside each file with a text track, <name> without extension:
  <name>.route.csv    second,lat_deg,lon_deg,speed_kmh per second, the values
                      as written into the sentence (lat/lon decoded as
                      trunc(ddmm.mmmm * 10000); speed = knots * 1.852, never
                      within 0.01 of a whole km/h)
  <name>.route.txt    total distance in metres, haversine over consecutive
                      fixes with R = 6371008.8 m
  <name>.gsensor.csv  time_ms,x,y,z of every G-sensor line, raw values

cameras/: drive.mp4 as a camera that writes a file per camera stores it: the
front file (front picture, sound, text track) and the rear file (rear picture)
under layout E names (20260114_083012_NF.mp4 / _NR.mp4) and layout F names
(DCIM/Movie/2026_0114_083012_0001F.MP4 / ...R.MP4) and layout G names
(numbered/260114_083012_001_FH.MP4 / ..._RH.MP4); same frames as drive.mp4.
cameras/sidecars/20260114_084500_NF.mp4: a front file without a text track, its
positions in 20260114_084500_N.gps (each $GPRMC after its Unix time in ms in
brackets, a blank line after each, CR LF) and its G-sensor readings in
20260114_084500_N.3gf (10-byte big-endian records: u32 ms, s16 x, y, z, the raw
values of gsensor.csv); the truth files as for the others.

trip/: one drive cut into three consecutive recordings, as a camera writes
them: named by their start (09:00:00, 09:00:10, 09:00:20 local), each 10 s,
the route going on from one to the next (drive offsets 30, 40 and 50 s).
Frame numbers start again at 0 in each file.

freeGPS blocks (freegps*.mp4, by make-freegps.pl): one 32 KiB "free" box a
second at the end of the media data, listed by a "gps " box first in moov;
time, status, hemispheres, ddmm.mmmm angles and the speed as little-endian
32-bit numbers, placed as each layout has them (see the script). The first two seconds have no fix (status V). Their
route.csv holds the positions as the blocks store them (32-bit floats), the
speed in whole km/h as the reader truncates it, and 0,0,0 for the seconds without a fix.
EOF
mv -f "$out/README-media.txt.part" "$out/README-media.txt"

printf '%s\n' "$stamp" >"$out/.stamp"
echo "make-media: wrote ${#recordings[@]} recordings to $out"
