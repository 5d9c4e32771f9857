#!/usr/bin/perl
# Writes the telemetry text track of a test recording as SubRip cues, plus the
# generator's own truth, so tests can compare what the viewer decodes against
# what was written.
#
# usage: make-telemetry.pl --duration S --start YYMMDDhhmmss --srt OUT.srt
#                          [--offset S] [--zone H] [--mode drive|parked|nofix]
#                          [--bump S] [--truth BASE] [--talker GP|GN] [--gga]
#                          [--form nmea|fixline]
#
#   --duration  length of the recording in whole seconds
#   --offset    where in the simulated drive the recording starts (seconds)
#   --start     local wall-clock time of the recording's first second, as in
#               the camera's file names; the sentences carry UTC
#   --zone      local time minus UTC in hours (default 9)
#   --mode      drive: follow the simulated drive from --offset
#               parked: standing still where the drive is at --offset
#               nofix: parked without a GPS fix (status V, empty fields)
#   --bump      parked modes: second of the recording that gets a knock
#   --truth     also write BASE.route.csv, BASE.route.txt, BASE.gsensor.csv
#   --talker    talker id of the sentences: GP (GPS only, default) or GN (a
#               multi-constellation receiver: $GNRMC, $GNGGA)
#   --gga       put a GGA sentence before the RMC one in each position cue,
#               as receivers that write several sentences per sample do
#   --form      nmea (default): the position cue holds NMEA sentences;
#               fixline: one line of comma-separated fields instead,
#               "A,DDMMYY,hhmmss.sss,ddmm.mmmm,N,dddmm.mmmm,E,km/h,altitudeM,
#               x,y,z;" ("V" and empty position fields without a fix), as some
#               cameras write their text track
#   --camera-sidecars BASE
#               also write BASE.gps (each position sentence after its Unix time
#               in milliseconds in square brackets, a blank line after each,
#               CR LF) and BASE.3gf (per G-sensor reading 10 bytes, big-endian:
#               u32 milliseconds from the start, s16 x, y, z in the raw units
#               of the G-sensor lines), as cameras with a file per camera do
#   --nmea OUT  also write the position sentences as a sidecar NMEA file, one
#               line each (CR LF), as cameras without a text track do
#
# Every second s gets three contiguous cues, so no two cues overlap and the
# muxer never has to insert empty filler samples:
#   s.000-s.100  $GPRMC sentence for the fix at second s
#   s.100-s.600  G-sensor line sampled at s.1
#   s.600-s+1    G-sensor line sampled at s.6
#
# G-sensor lines: "x %c%03d[%04x] y %c%03d[%04x] z %c%03d[%04x]", sign '+' or
# '-', magnitude in 1/64 g with gravity removed, and the 16-bit two's
# complement of the signed value in hex (-128 -> ff80). x is along the car
# (forward +, so braking is negative), y across it (right +, so a right turn
# is positive), z vertical (up +).
#
# No random source: the noise is a stateless hash of the absolute time, so the
# same arguments always give the same bytes, and a recording cut from the
# middle of the drive sees exactly the samples the long one sees there.

use strict;
use warnings;
use Getopt::Long qw(GetOptions);
use POSIX qw(floor);
use Time::Local qw(timegm);

my %opt = (offset => 0, zone => 9, mode => 'drive', talker => 'GP', form => 'nmea');
GetOptions(\%opt, 'duration=i', 'offset=i', 'start=s', 'zone=i', 'mode=s',
           'bump=i', 'srt=s', 'truth=s', 'talker=s', 'gga', 'nmea=s', 'camera-sidecars=s', 'form=s')
    or die "make-telemetry: bad arguments\n";
die "make-telemetry: --form must be nmea or fixline\n" unless $opt{form} =~ /^(nmea|fixline)$/;
die "make-telemetry: --talker must be GP or GN\n" unless $opt{talker} =~ /^(GP|GN)$/;
my $talker = $opt{talker};
for my $k (qw(duration start srt)) {
    die "make-telemetry: --$k is required\n" unless defined $opt{$k};
}
die "make-telemetry: --mode must be drive, parked or nofix\n"
    unless $opt{mode} =~ /^(drive|parked|nofix)$/;
die "make-telemetry: --start must be YYMMDDhhmmss\n"
    unless $opt{start} =~ /^(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)$/;
my $utc0 = timegm($6, $5, $4, $3, $2 - 1, 2000 + $1) - $opt{zone} * 3600;

use constant {
    PI        => 3.141592653589793,
    EARTH_R   => 6371008.8,      # mean radius, also used for the truth distance
    G         => 9.80665,
    RAW_PER_G => 64,
    KNOT_KMH  => 1.852,
    START_LAT => 37.5016902,
    START_LON => 126.789332,
    SUBSTEPS  => 20,
};

# The drive: [seconds, speed at the end in km/h, yaw rate in degrees per
# second (clockwise +), optional x spike in raw units on the first second].
# Speed changes linearly inside a segment. The first 30 s are the short demo
# drive: standstill, pull-away, right turn, acceleration to 110 km/h, a curve,
# a hard stop with a braking spike, standstill. The rest is town and motorway
# driving with a few more hard brakes; it starts and ends at rest so the drive
# can repeat.
my @drive = (
    [2, 0, 0], [3, 20, 0], [3, 30, 30], [7, 110, 0], [6, 110, -2.5],
    [2, 95, 0], [4, 0, 0, -150], [3, 0, 0],
    [5, 35, 0], [25, 50, 0], [20, 50, 0.8], [4, 25, 0], [4, 20, 22.5],
    [6, 45, 0], [30, 45, 0], [5, 0, 0], [20, 0, 0], [6, 40, 0],
    [3, 20, -30], [8, 60, 0], [40, 60, -0.5], [3, 60, 0], [3, 20, 0, -120],
    [4, 40, 0], [30, 40, 0], [6, 80, 0], [10, 100, 1.5], [90, 100, 0],
    [30, 110, -0.8], [60, 110, 0], [4, 70, 0, -135], [20, 70, 0],
    [20, 100, 0], [120, 100, 0.3], [10, 60, 0], [5, 40, -6], [30, 40, 0],
    [5, 0, 0], [25, 0, 0], [5, 30, 0], [3, 20, 25], [20, 50, 0],
    [3, 0, 0, -170], [10, 0, 0], [6, 45, 0], [60, 45, -0.4], [6, 0, 0],
    [15, 0, 0],
);
my @seg_start;
my $drive_len = 0;
for my $s (@drive) { push @seg_start, $drive_len; $drive_len += $s->[0]; }

# Segment and the speed at its start, for a time inside the repeating drive.
sub segment_at {
    my ($t) = @_;
    my $u = $t - $drive_len * floor($t / $drive_len);
    my $i = 0;
    $i++ while $i < $#drive && $u >= $seg_start[$i + 1];
    my $v0 = $drive[$i - 1 >= 0 ? $i - 1 : $#drive][1];
    return ($drive[$i], $u - $seg_start[$i], $v0);
}

sub speed_ms {
    my ($t) = @_;
    my ($seg, $into, $v0) = segment_at($t);
    return ($v0 + ($seg->[1] - $v0) * $into / $seg->[0]) / 3.6;
}

sub accel_ms2 {
    my ($t) = @_;
    my ($seg, undef, $v0) = segment_at($t);
    return ($seg->[1] - $v0) / 3.6 / $seg->[0];
}

sub yaw_rad_s { my ($seg) = segment_at($_[0]); return $seg->[2] * PI / 180; }

# Position and heading at whole seconds, integrated from the start of the
# drive (flat-earth steps, fine at these distances).
my ($lat, $lon, $heading) = (START_LAT, START_LON, 0);
my @state;    # [lat, lon, heading degrees] at each whole second
my $last = $opt{offset} + $opt{duration};
for my $sec (0 .. $last) {
    push @state, [$lat, $lon, $heading * 180 / PI];
    for my $k (0 .. SUBSTEPS - 1) {
        my $t = $sec + ($k + 0.5) / SUBSTEPS;
        my $v = speed_ms($t);
        $heading += yaw_rad_s($t) / SUBSTEPS;
        my $d = $v / SUBSTEPS;
        $lat += $d * cos($heading) / EARTH_R * 180 / PI;
        $lon += $d * sin($heading) / (EARTH_R * cos($lat * PI / 180)) * 180 / PI;
    }
}

# Stateless noise in [-amp, amp] for an absolute time slot and axis.
sub mix32 {
    my ($x) = @_;
    $x = (($x ^ ($x >> 16)) * 0x45d9f3b) & 0xffffffff;
    $x = (($x ^ ($x >> 16)) * 0x45d9f3b) & 0xffffffff;
    return $x ^ ($x >> 16);
}
sub noise {
    my ($slot, $axis, $amp) = @_;
    return mix32(($slot * 4 + $axis + 0x5eed) & 0xffffffff) % (2 * $amp + 1) - $amp;
}

# The viewer reads ddmm.mmmm as trunc(value * 10000) in doubles. Pick the
# ten-thousandth of a minute whose text reads back to itself that way, so the
# truth file and the decoder agree exactly instead of within one last digit.
sub nmea_angle {
    my ($deg, $degw) = @_;
    my $whole = floor($deg);
    my $n = floor(($deg - $whole) * 60 * 10000 + 0.5);
    for my $try (0 .. 3) {
        my $m = $n + $try;
        my ($d, $mm) = ($whole, $m);
        if ($mm >= 600000) { $d += 1; $mm -= 600000; }
        my $text = sprintf("%0*d%02d.%04d", $degw, $d, int($mm / 10000), $mm % 10000);
        my $v = int($text * 10000);
        next unless $v == $d * 1000000 + $mm;
        my $back = ($v % 1000000) / 60 / 10000 + int($v / 1000000);
        return ($text, $back);
    }
    die "make-telemetry: no stable text for $deg\n";
}

# Knots with two decimals, nudged so that knots * 1.852 never sits within
# 0.01 of a whole km/h: truncating it then gives the same integer whether a
# test starts from the text or from the truth file.
sub nmea_speed {
    my ($kmh) = @_;
    return ('0.00', 0) if $kmh < 0.5;
    my $c = floor($kmh / KNOT_KMH * 100 + 0.5);
    for (;;) {
        my $text = sprintf("%d.%02d", int($c / 100), $c % 100);
        my $back = $text * KNOT_KMH;
        my $frac = $back - floor($back);
        return ($text, $back) if $frac > 0.01 && $frac < 0.99;
        $c++;
    }
}

sub with_checksum {
    my ($body) = @_;
    my $sum = 0;
    $sum ^= ord($_) for split //, $body;
    return sprintf('$%s*%02X', $body, $sum);
}

sub gsensor_line {
    my @v = @_;
    my @axis = qw(x y z);
    return join ' ', map {
        my $n = $v[$_];
        $n = 999 if $n > 999;
        $n = -999 if $n < -999;
        sprintf('%s %s%03d[%04x]', $axis[$_], $n < 0 ? '-' : '+', abs($n), $n & 0xffff);
    } 0 .. 2;
}

sub srt_time {
    my ($ms) = @_;
    return sprintf('%02d:%02d:%02d,%03d', int($ms / 3600000), int($ms / 60000) % 60,
                   int($ms / 1000) % 60, $ms % 1000);
}

my $parked = $opt{mode} ne 'drive';
my (@cues, @route, @gs);
for my $s (0 .. $opt{duration} - 1) {
    my $abs = $opt{offset} + ($parked ? 0 : $s);
    my ($plat, $plon, $course) = @{$state[$abs]};
    my @tm = gmtime($utc0 + $s);
    my $hms = sprintf('%02d%02d%02d.000', $tm[2], $tm[1], $tm[0]);
    my $dmy = sprintf('%02d%02d%02d', $tm[3], $tm[4] + 1, $tm[5] % 100);

    my $sentence;
    if ($opt{mode} eq 'nofix') {
        $sentence = with_checksum("${talker}RMC,$hms,V,,,,,,,$dmy,,,N");
        $sentence = with_checksum("${talker}GGA,$hms,,,,,0,00,,,M,,M,,") . "\n" . $sentence if $opt{gga};
        push @route, [$s, 0, 0, 0];
    } else {
        my ($lat_t, $lat_d) = nmea_angle($plat, 2);
        my ($lon_t, $lon_d) = nmea_angle($plon, 3);
        my ($kn_t, $kmh) = nmea_speed($parked ? 0 : speed_ms($abs) * 3.6);
        $sentence = with_checksum(sprintf('%sRMC,%s,A,%s,N,%s,E,%s,%.2f,%s,,,A', $talker,
                                          $hms, $lat_t, $lon_t, $kn_t, $course - 360 * floor($course / 360), $dmy));
        push @route, [$s, $lat_d, $lon_d, $kmh];
        $sentence = with_checksum(sprintf('%sGGA,%s,%s,N,%s,E,1,12,0.8,21.5,M,18.9,M,,', $talker, $hms,
                                          $lat_t, $lon_t)) . "\n" . $sentence if $opt{gga};
    }
    if ($opt{form} eq 'fixline') {
        my $dmy_hms = sprintf('%02d%02d%02d,%s', $tm[3], $tm[4] + 1, $tm[5] % 100, $hms);
        my $kmh = $route[-1][3];
        if ($opt{mode} eq 'nofix') {
            $sentence = "V,$dmy_hms,,,,,,,,+00.00,+00.00,+00.00;";
        } else {
            my ($lat_t) = nmea_angle($plat, 2);
            my ($lon_t) = nmea_angle($plon, 3);
            $sentence = sprintf('A,%s,%s,N,%s,E,%.2f,21.5M,+00.00,+00.00,+00.00;', $dmy_hms, $lat_t, $lon_t, $kmh);
        }
    }
    push @cues, [$s * 1000, $s * 1000 + 100, $sentence];

    for my $half (0, 1) {
        my $ms = $s * 1000 + ($half ? 600 : 100);
        my $slot = 2 * ($opt{offset} + $s) + $half;
        my ($x, $y, $z);
        if ($parked) {
            ($x, $y, $z) = (noise($slot, 0, 1), noise($slot, 1, 1), noise($slot, 2, 1));
            if (defined $opt{bump} && $opt{bump} == $s && $half) {
                ($x, $y, $z) = ($x + 22, $y + 96, $z + 41);
            }
        } else {
            my $t = $abs + ($half ? 0.6 : 0.1);
            my $v = speed_ms($t);
            my $rough = 1 + int($v / 10);
            $x = floor(accel_ms2($t) / G * RAW_PER_G + 0.5) + noise($slot, 0, 2);
            $y = floor($v * yaw_rad_s($t) / G * RAW_PER_G + 0.5) + noise($slot, 1, 2);
            $z = noise($slot, 2, $rough);
            my ($seg, $into) = segment_at($abs);
            if (defined $seg->[3] && $into == 0 && $half) {
                ($x, $y, $z) = ($seg->[3], $y + noise($slot, 3, 9), $z + 14);
            }
        }
        push @gs, [$ms, $x, $y, $z];
        push @cues, [$ms, $s * 1000 + ($half ? 1000 : 600), gsensor_line($x, $y, $z)];
    }
}

sub write_file {
    my ($path, $text) = @_;
    open(my $fh, '>', "$path.tmp") or die "make-telemetry: $path: $!\n";
    binmode $fh;
    print $fh $text;
    close($fh) or die "make-telemetry: $path: $!\n";
    rename("$path.tmp", $path) or die "make-telemetry: $path: $!\n";
}

my $n = 0;
write_file($opt{srt}, join '', map {
    $n++;
    "$n\n" . srt_time($_->[0]) . ' --> ' . srt_time($_->[1]) . "\n$_->[2]\n\n"
} @cues);

if (defined $opt{nmea}) {
    # A receiver logs from power-on: a void sentence from before the recording's first fix leads.
    my @tm = gmtime($utc0 - 1);
    my @lines = (with_checksum(sprintf('%sRMC,%02d%02d%02d.000,V,,,,,,,%02d%02d%02d,,,N', $talker,
                                       @tm[2, 1, 0], $tm[3], $tm[4] + 1, $tm[5] % 100)));
    push @lines, split /\n/, $_->[2] for grep { $_->[2] =~ /^\$/ } @cues;
    write_file($opt{nmea}, join '', map { "$_\r\n" } @lines);
}

if (defined $opt{'camera-sidecars'}) {
    my $base = $opt{'camera-sidecars'};
    my @gps;
    for my $cue (grep { $_->[2] =~ /^\$/ } @cues) {
        my $unix_ms = ($utc0 * 1000) + $cue->[0] + 40; # logged a moment into its second
        push @gps, "[$unix_ms]$_\r\n\r\n" for grep { /RMC,/ } split /\n/, $cue->[2];
    }
    write_file("$base.gps", join '', @gps);
    write_file("$base.3gf", join '', map { pack('Nn3', $_->[0], map { $_ & 0xffff } @$_[1 .. 3]) } @gs);
}

exit 0 unless defined $opt{truth};

sub haversine {
    my ($la1, $lo1, $la2, $lo2) = map { $_ * PI / 180 } @_;
    my $a = sin(($la2 - $la1) / 2)**2 + cos($la1) * cos($la2) * sin(($lo2 - $lo1) / 2)**2;
    return 2 * EARTH_R * atan2(sqrt($a), sqrt(1 - $a));
}

# Distance over consecutive fixes; a second without a fix breaks the chain,
# as it does in the viewer.
my $dist = 0;
for my $i (1 .. $#route) {
    my ($p, $q) = ($route[$i - 1], $route[$i]);
    next if !$p->[1] || !$p->[2] || !$q->[1] || !$q->[2];
    $dist += haversine($p->[1], $p->[2], $q->[1], $q->[2]);
}

write_file("$opt{truth}.route.csv", join '', "second,lat_deg,lon_deg,speed_kmh\n",
           map { sprintf("%d,%.10f,%.10f,%.4f\n", @$_) } @route);
write_file("$opt{truth}.route.txt", sprintf("%.3f\n", $dist));
write_file("$opt{truth}.gsensor.csv", join '', "time_ms,x,y,z\n",
           map { sprintf("%d,%d,%d,%d\n", @$_) } @gs);
