#!/usr/bin/env bash
# Checks the generated test media (scripts/make-media.sh) and, when given, the
# demo card (scripts/make-demo-card.sh): the stream layout as both ffprobe and
# gst-discoverer-1.0 sees it, the frame-index strip on every
# picture, and the telemetry text track against the generator's truth files.
#
#   tests/media/check-media.sh MEDIADIR [CARDDIR]
#
# Prints one line per failed check and exits 1 when anything failed.
set -uo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 MEDIADIR [CARDDIR]" >&2; exit 2; }
media=$1
card=${2:-}

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for tool in ffmpeg ffprobe gst-discoverer-1.0 perl timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed"; exit 1; }
done

# file | streams in file order | seconds | frames to read back (all or key) |
# local start of the telemetry (- for none) | what the drive must show
media_table=(
    "drive.mp4|video/h264/640x360/30 video/h264/320x240/30 audio/aac subtitle/mov_text|30|all|260114083012|demo-drive"
    "one_camera.mp4|video/h264/640x360/30 subtitle/mov_text|10|all|260114091500|moving"
    "pcm.avi|video/h264/640x360/30 audio/pcm_s16le|10|all|-|-"
    "bench_1080p.mp4|video/h264/1920x1080/30 video/h264/1280x720/30 audio/aac subtitle/mov_text|60|key|260115101500|demo-drive"
    "long_10min.mp4|video/h264/320x180/5 video/h264/256x144/5 audio/aac subtitle/mov_text|600|all|260116073000|demo-drive"
    "hevc.mp4|video/hevc/640x360/30 video/hevc/320x240/30 audio/aac|6|all|-|-"
)

# Stream layout as ffprobe reports it, in the table's notation, and the
# container's duration, rounded to whole seconds.
probe() {
    ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,r_frame_rate:format=duration \
        -of compact=p=0:nk=0 "$1" | perl -ne '
            my %f = map { split /=/, $_, 2 } split /\|/, $_ =~ s/\s+$//r;
            if (exists $f{duration}) { $secs = sprintf "%.0f", $f{duration}; next }
            my $s = "$f{codec_type}/$f{codec_name}";
            $s .= "/$f{width}x$f{height}/" . ($f{r_frame_rate} =~ s{/1$}{}r) if $f{codec_type} eq "video";
            push @s, $s;
            END { print join(" ", @s), "|", $secs // "?" }'
}

check_layout() {
    local file=$1 want=$2 secs=$3 got
    got=$(probe "$file")
    [ "${got%|*}" = "$want" ] || fail "$file: streams are '${got%|*}', expected '$want'"
    [ "${got#*|}" = "$secs" ] || fail "$file: lasts ${got#*|} s, expected $secs s"
}

# What GStreamer's own discoverer lists: the same streams in the same order, video with the
# same size and rate, sound of the same kind, and the text track.
check_discoverer() {
    local file=$1 want=$2 got
    got=$(timeout 60 gst-discoverer-1.0 "$file" 2>&1 | perl -ne '
        if (/^\s*(video|audio|subtitles) #\d+: (.*)$/) { push @s, [$1, $2]; next }
        $s[-1][2] = $1 if @s && /^\s*Width: (\d+)/;
        $s[-1][3] = $1 if @s && /^\s*Height: (\d+)/;
        $s[-1][4] = $1 if @s && /^\s*Frame rate: (\d+)\/1$/;
        END {
            print join " ", map {
                my ($kind, $desc, $w, $h, $fps) = @$_;
                $kind eq "video"     ? "video/" . ($desc =~ /H\.264/ ? "h264" : $desc =~ /H\.265/ ? "hevc" : $desc) . "/${w}x$h/$fps"
              : $kind eq "audio"     ? "audio/" . ($desc =~ /AAC/ ? "aac" : $desc =~ /Raw/i ? "pcm_s16le" : $desc)
              :                        "subtitle/" . ($desc =~ /Timed Text/ ? "mov_text" : $desc)
            } @s;
        }')
    [ "$got" = "$want" ] || fail "$file: gst-discoverer-1.0 lists '$got', expected '$want'"
}

# Reads every picture (or every keyframe) of every video stream back and
# checks its frame-index strip and camera swatch: the first stream is the front
# camera's (red) unless FIRST_SWATCH says otherwise, the others the rear's.
check_frames() {
    local file=$1 want=$2 secs=$3 which=$4 item kind size fps v=0 problems
    local -a skip=()
    [ "$which" = key ] && skip=(-skip_frame nokey)
    for item in $want; do
        IFS=/ read -r kind _ size fps <<<"$item"
        [ "$kind" = video ] || continue
        problems=$(ffmpeg -nostdin -v error "${skip[@]}" -i "$file" -map "0:v:$v" \
                       -vf crop=256:32:0:0 -fps_mode passthrough -f rawvideo -pix_fmt rgb24 - |
                   perl -e "$frame_check" "$((fps * secs))" "$([ "$which" = key ] && echo "$fps" || echo 1)" \
                       "$([ "$v" = 0 ] && echo "${FIRST_SWATCH:-red}" || echo blue)" 2>&1)
        [ -z "$problems" ] || fail "$file video $v: $problems"
        v=$((v + 1))
    done
}

frame_check='
    my ($total, $step, $swatch) = @ARGV;
    my $size = 256 * 32 * 3;
    binmode STDIN;
    my ($n, @bad) = (0);
    while ((my $got = read(STDIN, my $buf, $size)) > 0) {
        die "short picture\n" if $got != $size;
        my $index = 0;
        for my $bit (0 .. 15) {
            my ($r, $g, $b) = unpack "C3", substr($buf, (8 * 256 + 16 * $bit + 8) * 3, 3);
            $index |= 1 << $bit if $r + $g + $b > 3 * 128;
        }
        my ($r, $g, $b) = unpack "C3", substr($buf, (24 * 256 + 16) * 3, 3);
        my $colour = $r > 150 && $g < 100 && $b < 100 ? "red"
                   : $b > 150 && $r < 100 && $g < 100 ? "blue" : "($r,$g,$b)";
        push @bad, "picture $n shows index $index" if $index != $n * $step;
        push @bad, "picture $n has a $colour swatch, expected $swatch" if $colour ne $swatch;
        $n++;
    }
    push @bad, "$n pictures read, expected " . $total / $step if $n != $total / $step;
    print join("; ", @bad[0 .. ($#bad < 4 ? $#bad : 4)]), (@bad > 5 ? "; ..." : "") if @bad;
'

# Checks the telemetry track: perl -e "$text_check" SRT SECONDS START PROFILE
# DISTANCE TRUTHBASE, on the cues as ffmpeg reads them back from the file.
text_check='
    use strict;
    use warnings;
    use Time::Local qw(timegm);
    my ($srt, $secs, $start, $profile, $want_dist, $truth) = @ARGV;
    my @bad;
    my $PI = 3.141592653589793;

    open my $fh, "<", $srt or die "$srt: $!\n";
    local $/ = "";
    my @cues;
    while (my $block = <$fh>) {
        my @l = split /\r?\n/, $block;
        shift @l;
        my ($t1, $t2) = shift(@l) =~ /^(\S+) --> (\S+)$/ or do { push @bad, "malformed cue"; next };
        my $ms = sub { my ($h, $m, $s, $f) = $_[0] =~ /(\d+):(\d+):(\d+),(\d+)/; (($h * 60 + $m) * 60 + $s) * 1000 + $f };
        push @cues, [$ms->($t1), $ms->($t2), join("\n", @l)];
    }

    my (%rmc, %gs, @g);
    my $prev_end = 0;
    for my $c (@cues) {
        my ($from, $to, $text) = @$c;
        push @bad, "cue at $from ms overlaps the one before" if $from < $prev_end;
        $prev_end = $to;
        my $s = int($from / 1000);
        if ($text =~ /^\$(GPRMC,[^*]*)\*([0-9A-F]{2})$/) {
            my ($body, $sum) = ($1, $2);
            my $x = 0;
            $x ^= ord($_) for split //, $body;
            push @bad, "bad checksum at $from ms" if sprintf("%02X", $x) ne $sum;
            push @bad, "second $s has two GPRMC sentences" if $rmc{$s};
            push @bad, "GPRMC at $from ms does not start its second" if $from % 1000;
            $rmc{$s} = [split /,/, $body, -1];
        } elsif ($text =~ /^x ([+-])(\d{3})\[([0-9a-f]{4})\] y ([+-])(\d{3})\[([0-9a-f]{4})\] z ([+-])(\d{3})\[([0-9a-f]{4})\]$/) {
            my @v = ($1 . $2, $4 . $5, $7 . $8);
            my @h = ($3, $6, $9);
            for my $i (0 .. 2) {
                push @bad, "G-sensor hex $h[$i] does not match $v[$i] at $from ms"
                    if hex($h[$i]) != ($v[$i] & 0xffff);
            }
            $gs{$s}++;
            push @g, [$from, map { $_ + 0 } @v];
        } else {
            push @bad, "unrecognised sample at $from ms: $text";
        }
    }
    push @bad, "last cue ends at $prev_end ms, after the recording" if $prev_end > $secs * 1000;

    my ($Y, $M, $D, $h, $m, $s0) = $start =~ /^(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)$/;
    my $utc0 = timegm($s0, $m, $h, $D, $M - 1, 2000 + $Y) - 9 * 3600;
    my (@fix, @kmh, @course);
    for my $s (0 .. $secs - 1) {
        push @bad, "second $s has no G-sensor line" unless $gs{$s};
        my $f = $rmc{$s} or do { push @bad, "second $s has no GPRMC sentence"; next };
        my @t = gmtime($utc0 + $s);
        my $when = sprintf("%02d%02d%02d.000 %02d%02d%02d", @t[2, 1, 0], $t[3], $t[4] + 1, $t[5] % 100);
        push @bad, "second $s: sentence time $f->[1] $f->[9], expected $when" if "$f->[1] $f->[9]" ne $when;
        # Degrees as the viewer decodes them: trunc(ddmm.mmmm * 10000).
        my $deg = sub { my $v = int($_[0] * 10000); $v ? ($v % 1000000) / 60 / 10000 + int($v / 1000000) : 0 };
        my ($lat, $lon) = ($deg->($f->[3] || 0), $deg->($f->[5] || 0));
        $lat = -$lat if $f->[4] eq "S";
        $lon = -$lon if $f->[6] eq "W";
        push @fix, [$lat, $lon];
        push @kmh, ($f->[7] || 0) * 1.852;
        push @course, $f->[8] || 0;
    }

    my $dist = 0;
    for my $i (1 .. $#fix) {
        my ($la1, $lo1, $la2, $lo2) = map { $_ * $PI / 180 } @{$fix[$i - 1]}, @{$fix[$i]};
        next unless $la1 && $lo1 && $la2 && $lo2;
        my $a = sin(($la2 - $la1) / 2)**2 + cos($la1) * cos($la2) * sin(($lo2 - $lo1) / 2)**2;
        $dist += 2 * 6371008.8 * atan2(sqrt($a), sqrt(1 - $a));
    }
    push @bad, sprintf("distance along the sentences is %.3f m, truth says %s m", $dist, $want_dist)
        if $want_dist ne "-" && abs($dist - $want_dist) > 0.01;

    if ($truth ne "-") {
        open my $csv, "<", "$truth.route.csv" or die "$truth.route.csv: $!\n";
        local $/ = "\n";
        my @rows = grep { /^\d/ } <$csv>;
        push @bad, scalar(@rows) . " route rows for $secs seconds" if @rows != $secs;
        for my $r (@rows) {
            my ($s, $lat, $lon, $kmh) = split /,/, $r;
            next unless $fix[$s];
            push @bad, "second $s: position in the sentence differs from the route truth"
                if abs($lat - $fix[$s][0]) > 1e-9 || abs($lon - $fix[$s][1]) > 1e-9;
            push @bad, "second $s: speed in the sentence differs from the route truth"
                if abs($kmh - $kmh[$s]) > 1e-3 || int($kmh) != int($kmh[$s]);
        }
        open my $gcsv, "<", "$truth.gsensor.csv" or die "$truth.gsensor.csv: $!\n";
        my @grows = map { chomp; [split /,/] } grep { /^\d/ } <$gcsv>;
        push @bad, "G-sensor lines differ from the G-sensor truth"
            if join(";", map { join ",", @$_ } @g) ne join(";", map { join ",", @$_ } @grows);
    }

    my ($vmax) = sort { $b <=> $a } @kmh;
    my $spike = grep { $_->[1] <= -100 } @g;
    my %rule = (
        "demo-drive" => sub {
            push @bad, "the drive does not start at a standstill" if $kmh[0] != 0;
            push @bad, "the drive does not reach 100 km/h" if $vmax < 100 || $vmax > 120;
            push @bad, "the drive has no hard-braking spike" unless $spike;
            my @moving = map { $course[$_] } grep { $kmh[$_] > 0 } 0 .. $#kmh;
            my ($lo, $hi) = (sort { $a <=> $b } @moving)[0, -1];
            push @bad, "the drive never turns" if $hi - $lo < 60;
        },
        "moving" => sub { push @bad, "the car never moves" unless $vmax > 0 },
        "Constant" => sub {
            push @bad, "a constant recording with the car standing" unless $vmax > 0;
            push @bad, "a constant recording with a braking spike" if $spike;
        },
        "Event" => sub { push @bad, "an event recording without a braking spike" unless $spike },
        "Parking" => sub {
            push @bad, "a parking recording with the car moving" if $vmax > 0;
            my %at = map { join(",", @$_) => 1 } @fix;
            push @bad, "a parking recording whose position changes" if keys(%at) > 1;
        },
    );
    $rule{$profile}->() if $rule{$profile};
    push @bad, "the drive ends moving" if $profile eq "demo-drive" && $secs <= 30 && $kmh[-1] != 0;
    my %seen;
    @bad = grep { !$seen{$_}++ } @bad;
    print join("; ", @bad[0 .. ($#bad < 5 ? $#bad : 5)]), (@bad > 6 ? "; ..." : "") if @bad;
'

# check_text FILE SECONDS START PROFILE DISTANCE TRUTHBASE
check_text() {
    local file=$1 srt problems
    srt=$(mktemp)
    if ! ffmpeg -nostdin -v error -i "$file" -map 0:s:0 -f srt "$srt" -y; then
        fail "$file: no readable text track"
    else
        problems=$(perl -e "$text_check" "$srt" "${@:2}" 2>&1)
        [ -z "$problems" ] || fail "$file telemetry: $problems"
    fi
    rm -f "$srt"
}

# check_recording FILE STREAMS SECONDS FRAMES START PROFILE DISTANCE TRUTHBASE
check_recording() {
    local file=$1 want=$2 secs=$3 frames=$4 start=$5
    [ -f "$file" ] || { fail "$file is missing"; return; }
    check_layout "$file" "$want" "$secs"
    check_discoverer "$file" "$want"
    check_frames "$file" "$want" "$secs" "$frames"
    [ "$start" = - ] || check_text "$file" "$secs" "$start" "${@:6}"
}

for row in "${media_table[@]}"; do
    IFS='|' read -r name want secs frames start profile <<<"$row"
    base="$media/${name%.*}"
    if [ "$start" = - ]; then
        check_recording "$media/$name" "$want" "$secs" "$frames" -
    else
        dist=$(cat "$base.route.txt" 2>/dev/null) || { fail "$base.route.txt is missing"; dist=-; }
        check_recording "$media/$name" "$want" "$secs" "$frames" "$start" "$profile" "$dist" "$base"
    fi
done

# The card: its tree is walked with the catalogue's own rules (names of 20 or
# 22 characters and the names of cameras with a file per camera, a rear file
# beside its front file being part of that recording; folders of at most 16
# characters, three levels deep), and what that finds must be exactly what
# MANIFEST.txt lists.
card_check='
    use strict;
    use warnings;
    my ($root) = @ARGV;
    my @bad;
    open my $mf, "<", "$root/MANIFEST.txt" or do { print "MANIFEST.txt is missing"; exit };
    my (@listed, @unlisted, @settings, @paired);
    while (<$mf>) {
        chomp;
        next if /^#/;
        my @f = split /\t/;
        push @listed, [@f[1 .. 6]] if $f[0] eq "listed";
        push @unlisted, [@f[1 .. 2]] if $f[0] eq "unlisted";
        push @settings, [@f[1 .. 2]] if $f[0] eq "setting";
        push @paired, [@f[1 .. 2]] if $f[0] eq "paired";
    }
    # Cameras with a file per camera: "YYYYMMDD_HHMMSS_KC" and "YYYY_MMDD_HHMMSS_NNNNC", C the
    # camera (F front, R rear, I interior).
    my $per_camera_e = qr/^\d{8}_\d{6}_[A-Z]([FRI])\.(mp4|MP4)$/;
    my $per_camera_f = qr/^\d{4}_\d{4}_\d{6}_\d{4}([FRI])\.(mp4|MP4)$/;

    sub accepted {
        my ($n) = @_;
        my $l = length $n;
        return 1 if $n =~ $per_camera_f;
        return $l == 20 ? $n =~ /\.mp4|\.MP4/ : $l == 22 ? $n =~ /\.mp4|\.MP4|\.avi|\.AVI/ : 0;
    }
    sub parse {
        my ($n, $folder) = @_;
        my %b = (I => "Constant", E => "Event", P => "Parking", M => "Parking");
        if ($n =~ $per_camera_f) {
            my $k = $folder =~ /event/i ? "Event" : $folder =~ /park/i ? "Parking" : "Constant";
            return ("F", $k, substr($n, 2, 2) . substr($n, 5, 4) . substr($n, 10, 6));
        }
        return ("E", $b{substr $n, 16, 1} // "Constant", substr($n, 2, 6) . substr($n, 9, 6)) if $n =~ $per_camera_e;
        if (length $n == 20 && $n =~ /^H/) {
            my %a = (N => "Constant", E => "Event", P => "Parking");
            return ("A", $a{substr $n, 15, 1} // "Constant", substr($n, 1, 6) . substr($n, 8, 6));
        }
        return ("B", $b{substr $n, 14, 1} // "Constant", substr($n, 0, 6) . substr($n, 7, 6)) if length $n == 20;
        my $id = substr($n, 2, 6) . substr($n, 9, 6);
        return ("C", $b{substr $n, 16, 1} // "Constant", $id) if $n =~ /\.mp4|\.MP4/;
        my $k = $n =~ /I/ ? "Constant" : $n =~ /E/ ? "Event" : $n =~ /P/ ? "Parking" : "Constant";
        return ("D", $k, $id);
    }
    my %found;
    sub walk {
        my ($rel, $depth) = @_;
        opendir my $dh, $rel eq "" ? $root : "$root/$rel" or return;
        for my $e (sort grep { !/^\.\.?$/ } readdir $dh) {
            my $path = $rel eq "" ? $e : "$rel/$e";
            if (-d "$root/$path") {
                walk($path, $depth + 1) if length $e <= 16 && $depth < 3;
            } elsif (accepted($e)) {
                # A rear or interior file whose front file is beside it is that recording'"'"'s.
                my $front = $e;
                my $camera = $e =~ $per_camera_e || $e =~ $per_camera_f ? $1 : "";
                $front =~ s/[RI](\.(mp4|MP4))$/F$1/;
                $found{$path} = 1 unless $camera =~ /^[RI]$/ && -f ($rel eq "" ? "$root/$front" : "$root/$rel/$front");
            }
        }
    }
    walk("", 0);

    my %in = map { $_->[0] => $_ } @listed;
    push @bad, "the catalogue rules find $_, which MANIFEST.txt does not list" for grep { !$in{$_} } sort keys %found;
    push @bad, "MANIFEST.txt lists $_, which the catalogue rules do not find" for grep { !$found{$_} } sort keys %in;
    my (%layouts, %kinds, %depths, %ids);
    my $prev = "";
    for my $r (@listed) {
        my ($path, $layout, $kind, $id) = @$r;
        my @parts = split m{/}, $path;
        my $name = pop @parts;
        my @p = parse($name, @parts ? $parts[-1] : "");
        push @bad, "$path is layout $p[0], kind $p[1], RecId $p[2]; MANIFEST.txt says $layout, $kind, $id"
            if "@p" ne "$layout $kind $id";
        push @bad, "MANIFEST.txt is not in RecId order at $path" if $id le $prev;
        push @bad, "RecId $id is not a plausible 2026 time"
            unless $id =~ /^26(0[1-9]|1[0-2])(0[1-9]|[12]\d|3[01])([01]\d|2[0-3])[0-5]\d[0-5]\d$/;
        $prev = $id;
        $layouts{$layout}++;
        $kinds{$kind}++;
        my $depth = () = $path =~ m{/}g;
        $depths{$depth}++;
    }
    push @bad, scalar(@listed) . " recordings listed, fewer than 14" if @listed < 14;
    push @bad, "no layout $_ recording" for grep { !$layouts{$_} } qw(A B C D E F);
    my %listed_paths = map { $_->[0] => 1 } @listed;
    for my $p (@paired) {
        push @bad, "$p->[0] is paired but not listed" unless $listed_paths{$p->[0]};
        push @bad, "$p->[1] is missing" unless -f "$root/$p->[1]";
    }
    push @bad, "no $_ recording" for grep { !$kinds{$_} } qw(Constant Event Parking);
    push @bad, "no listed recording at depth $_" for grep { !$depths{$_} } 0 .. 3;

    my (%why);
    for my $u (@unlisted) {
        my ($path) = @$u;
        push @bad, "$path is missing" unless -f "$root/$path";
        my @dirs = split m{/}, $path;
        my $name = pop @dirs;
        $why{deep} = 1 if @dirs >= 4;
        $why{long} = 1 if grep { length == 17 } @dirs;
        $why{name} = 1 if !@dirs && !accepted($name);
    }
    push @bad, "no recording four levels deep" unless $why{deep};
    push @bad, "no recording in a folder named with 17 characters" unless $why{long};
    push @bad, "no recording whose name the catalogue refuses" unless $why{name};

    opendir my $sd, "$root/SETUP" or push @bad, "SETUP is missing";
    my @in_setup = $sd ? grep { !/^\.\.?$/ } readdir $sd : ();
    push @bad, "SETUP holds @in_setup, not just setup.cfg" if "@in_setup" ne "setup.cfg";

    # The English keys layout exactly as the camera writes it.
    my @keys = ("Product Name            : ", "H/W Version             : ", "S/W Version             : ",
                "Acc Trigger Level X     : ", "Acc Trigger Level Y     : ", "Acc Trigger Level Z     : ",
                "REC Video Resolution    : ", "REC Video FPS           : ", "REC Video Bitrate       : ",
                "Display                 : ", "REC Audio Enable        : ", "SPK Vol                 : ",
                "Event Beep              : ", "Video Channles          : ");
    my %value = map { $_->[0] => $_->[1] } @settings;
    my $want = "";
    for my $k (@keys) {
        (my $name = $k) =~ s/\s*: $//;
        push @bad, "MANIFEST.txt has no value for $name" unless defined $value{$name};
        $want .= $k . ($value{$name} // "") . "\r\n";
    }
    $want .= "\r\n";
    push @bad, "the maker name is not KESTRA LAB" if ($value{"Product Name"} // "") ne "KESTRA LAB";
    for my $k ("Acc Trigger Level X", "Acc Trigger Level Y", "Acc Trigger Level Z") {
        push @bad, "$k is out of range" unless ($value{$k} // "") =~ /^([0-9]|10)$/;
    }
    if (open my $cfg, "<:raw", "$root/SETUP/setup.cfg") {
        local $/;
        my $got = <$cfg>;
        push @bad, "SETUP/setup.cfg is not the English keys layout of its values" if $got ne $want;
    } else {
        push @bad, "SETUP/setup.cfg is missing";
    }
    print join("; ", @bad);
    print "\n";
    print join("\n", map { join "|", @$_[0 .. 5] } @listed), "\n";
    print join("\n", map { "$_->[1]|rear|-|-|-|-" } @paired), "\n";
'

if [ -n "$card" ]; then
    out=$(perl -e "$card_check" "$card")
    problems=$(head -n 1 <<<"$out")
    [ -z "$problems" ] || fail "card: $problems"
    declare -A card_seconds=()
    while IFS='|' read -r path layout kind recid secs dist; do
        [ -n "$path" ] || continue
        case $layout in
            E | F)
                # A front file: picture and sound; its positions are beside it or in its blocks.
                card_seconds[${path%F.*}]=$secs
                check_recording "$card/$path" "video/h264/640x360/15 audio/aac" "$secs" all -
                continue ;;
            rear)
                FIRST_SWATCH=blue check_recording "$card/$path" "video/h264/320x240/15" \
                    "${card_seconds[${path%R.*}]}" all -
                continue ;;
        esac
        case $path in
            *.avi|*.AVI)
                check_recording "$card/$path" "video/h264/640x360/15 video/h264/320x240/15 audio/pcm_s16le" "$secs" all - ;;
            *)
                check_recording "$card/$path" "video/h264/640x360/15 video/h264/320x240/15 audio/aac subtitle/mov_text" \
                    "$secs" all "$recid" "$kind" "$dist" - ;;
        esac
    done < <(tail -n +2 <<<"$out")
fi

if [ "$failures" -gt 0 ]; then
    echo "check-media: $failures check(s) failed"
    exit 1
fi
echo "check-media: all checks passed"
