# Shared helpers of make-media.sh, make-4k-media.sh and make-demo-card.sh;
# sourced, not run.
#
# Every recording is rendered by media_render from synthetic sources only, so
# the same inputs give byte-identical files: fixed encoder settings and thread
# count, bit-exact muxing, no metadata carried over, no wall-clock time.
#
# Frame index: each picture carries its frame number (0 = first frame of the
# stream) in a strip of 16 blocks of 16x16 pixels at the top-left corner, block
# i covering x = 16i .. 16i+15, y = 0 .. 15. Block i is white (luma 235) when
# bit i of the frame number is set and black (luma 16) otherwise, so the least
# significant bit is leftmost. Read a block at its centre (16i+8, 8) and
# compare with the mid-grey: the blocks sit on the codec's macroblock grid, so
# the centres survive compression. Below the strip, x = 0 .. 31, y = 16 .. 31
# is a solid swatch naming the camera: pure red (ff0000) on the front camera,
# pure blue (0000ff) on the rear one; both test cards are dark under it. The front picture is the colourful moving test card, the
# rear one a grey (night-vision looking) card with a scrolling gradient.
#
# Pictures must be at least 256 pixels wide and 32 high to hold the strip.

media_fail() {
    echo "$*" >&2
    exit 1
}

media_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || media_fail "media: $tool is not installed"
    done
}

# media_stamp FILE...: what the generated outputs depend on.
media_stamp() {
    sha256sum "$@" | awk '{ print $1 }'
}

# media_up_to_date DIR STAMP FILE...: true when DIR/.stamp holds STAMP and
# every FILE (relative to DIR) exists.
media_up_to_date() {
    local dir=$1 stamp=$2 f
    shift 2
    [ -f "$dir/.stamp" ] || return 1
    [ "$(cat "$dir/.stamp")" = "$stamp" ] || return 1
    for f in "$@"; do
        [ -e "$dir/$f" ] || return 1
    done
}

# media_camera LABEL SIZE FPS SECONDS front|rear: filtergraph text of one
# camera, ending in the pad [LABEL].
media_camera() {
    local label=$1 size=$2 fps=$3 secs=$4 which=$5 card swatch
    case $which in
        front) card="testsrc2=s=$size:r=$fps:d=$secs,format=yuv420p"; swatch=0xFF0000 ;;
        rear)  card="testsrc=s=$size:r=$fps:d=$secs,format=gray,format=yuv420p"; swatch=0x0000FF ;;
        *)     media_fail "media: camera must be front or rear, not $which" ;;
    esac
    # geq's N is the frame number and pixel X of a 16x2 picture stands for bit X;
    # evaluating it on 16 pixels and scaling up by 16 is far cheaper than on 256.
    printf '%s' "$card[${label}bg];" \
        "color=c=black:s=16x2:r=$fps:d=$secs,format=yuv420p," \
        "geq=lum='if(mod(floor(N/pow(2,X)),2),235,16)':cb=128:cr=128," \
        "scale=256:16:flags=neighbor[${label}ix];" \
        "[${label}bg][${label}ix]overlay=0:0," \
        "drawbox=x=0:y=16:w=32:h=16:color=$swatch:t=fill[$label]"
}

# media_render OUT FRONT REAR FPS SECONDS AUDIO SRT [CODEC]
#   OUT     file to write; its extension, in any case, picks MP4 or AVI
#   FRONT   front picture size, WxH
#   REAR    rear picture size, or - for a one-camera recording
#   FPS     constant frame rate of both cameras
#   SECONDS length
#   AUDIO   aac, pcm (s16le) or none; a 440 Hz tone with a beep every second
#   SRT     telemetry cues for the timed text track (MP4 only), or -
#   CODEC   h264 (x264 veryfast, the default) or hevc (x265 ultrafast, MP4
#           only, tagged hvc1 as the cameras write it)
# Streams are written front, rear, sound, text: the viewer takes the first
# video stream for the front camera.
media_render() {
    local out=$1 front=$2 rear=$3 fps=$4 secs=$5 audio=$6 srt=$7 codec=${8:-h264}
    local fmt graph
    local -a inputs=() maps=() codecs=()
    local ext=${out##*.}
    case ${ext,,} in
        mp4) fmt=mp4 ;;
        avi) fmt=avi ;;
        *)   media_fail "media: $out: container must be .mp4 or .avi" ;;
    esac

    graph=$(media_camera vf "$front" "$fps" "$secs" front)
    maps+=(-map '[vf]')
    if [ "$rear" != - ]; then
        graph+=";$(media_camera vr "$rear" "$fps" "$secs" rear)"
        maps+=(-map '[vr]')
    fi
    # One keyframe a second and no B-frames, like the cameras write; the
    # thread counts are fixed because the encoders' output depends on them.
    case $codec in
        h264)
            codecs+=(-c:v libx264 -preset veryfast -crf 26 -pix_fmt yuv420p -threads 2
                     -x264-params "keyint=$fps:min-keyint=$fps:scenecut=0:bframes=0") ;;
        hevc)
            [ "$fmt" = mp4 ] || media_fail "media: $out: only MP4 carries HEVC"
            local x265="keyint=$fps:min-keyint=$fps:scenecut=0:bframes=0"
            # Without info=0 x265 writes its settings, the CPU's features among
            # them, into the stream.
            x265+=":pools=2:frame-threads=2:lookahead-slices=0:info=0:log-level=error"
            codecs+=(-c:v libx265 -preset ultrafast -crf 26 -pix_fmt yuv420p -tag:v hvc1
                     -x265-params "$x265") ;;
        *)  media_fail "media: codec must be h264 or hevc, not $codec" ;;
    esac

    if [ "$audio" != none ]; then
        graph+=";sine=f=440:beep_factor=2:sample_rate=22050:d=$secs[snd]"
        maps+=(-map '[snd]')
        case $audio in
            aac) codecs+=(-c:a aac -b:a 48k -ac 1) ;;
            pcm) codecs+=(-c:a pcm_s16le -ac 1) ;;
            *)   media_fail "media: sound must be aac, pcm or none, not $audio" ;;
        esac
    fi

    if [ "$srt" != - ]; then
        [ "$fmt" = mp4 ] || media_fail "media: $out: only MP4 carries a text track"
        inputs+=(-f srt -i "$srt")
        maps+=(-map 0:s)
        codecs+=(-c:s mov_text)
    fi

    ffmpeg -nostdin -hide_banner -loglevel error -y \
        "${inputs[@]}" -filter_complex "$graph" "${maps[@]}" "${codecs[@]}" \
        -map_metadata -1 -map_chapters -1 -fflags +bitexact -flags +bitexact \
        -f "$fmt" "$out.part" || media_fail "media: ffmpeg failed on $out"
    mv -f "$out.part" "$out"
}

# media_telemetry SRT SECONDS START [make-telemetry options...]
media_telemetry() {
    local srt=$1 secs=$2 start=$3
    shift 3
    perl "$MEDIA_LIB_DIR/make-telemetry.pl" --duration "$secs" --start "$start" \
        --srt "$srt" "$@" || media_fail "media: telemetry for $srt failed"
}

MEDIA_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
