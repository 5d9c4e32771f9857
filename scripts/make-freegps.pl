#!/usr/bin/perl
# Puts a drive's positions into an MP4 the way many cameras store GPS: one "freeGPS " block a
# second in "free" boxes at the end of the media data, listed by a "gps " box, the first box in
# "moov". Then
# rewrites the drive's truth files with what the blocks hold, since the block's 32-bit floats
# are coarser than the sentences the route came from.
#
# usage: make-freegps.pl --mp4 FILE --truth BASE --start YYMMDDhhmmss [--zone H] [--void N]
#                        [--layout binary|time-first|split|status-first|sentence]
#
#   --mp4    the recording, changed in place; its "moov" must follow its "mdat" (ffmpeg's
#            default), so no sample offset moves
#   --truth  BASE.route.csv (second, latitude, longitude, km/h) is read and rewritten with the
#            positions as stored; BASE.route.txt gets the distance along them
#   --start  local wall-clock time of the first second, as in the camera's file names
#   --zone   local time minus UTC in hours (default 9)
#   --void   the first N seconds have no fix yet: status V, no position (default 2)
#   --layout which of the block layouts below (default binary)
#
# Every block: bytes 0-3 box size (big-endian), 4-11 "freeGPS ", 12-15 the record's length; the
# rest little-endian. Times are UTC; angles ddmm.mmmm (dddmm.mmmm) as 32-bit floats.
#   binary        48-71 hour, minute, second, year - 2000, month, day as 32-bit integers, 72
#                 status "A" or "V", 73 "N"/"S", 74 "E"/"W", 76-91 latitude, longitude, knots and
#                 course as floats
#   time-first    16-39 hour, minute, second, year - 2000, month, day; 40 status, 41 "N"/"S",
#                 42 "E"/"W"; 44 latitude, 48 longitude, 52 knots
#   split         48-59 hour, minute, second; 60 status, 64 latitude, 68 "N"/"S", 72 longitude,
#                 76 "E"/"W" (each letter in a word of its own), 80 km/h, 84 course; 88-99 year,
#                 month, day
#   status-first  64 status, 65 "N"/"S", 66 "E"/"W"; 68-91 year - 2000, month, day, hour,
#                 minute, second; 92 longitude, 96 latitude, 100 knots
#   sentence      the camera's local date and time as 14 ASCII digits "YYYYMMDDhhmmss" at 52,
#                 three 32-bit accelerometer words at 68-79, and at 128 the receiver's $GPRMC
#                 sentence (four decimals of minutes, knots, checksum), CR LF and zeros

use strict;
use warnings;
use Getopt::Long qw(GetOptions);
use POSIX qw(floor);
use Time::Local qw(timegm);

my %opt = (zone => 9, void => 2, layout => 'binary');
GetOptions(\%opt, 'mp4=s', 'truth=s', 'start=s', 'zone=i', 'void=i', 'layout=s')
    or die "make-freegps: bad arguments\n";
for my $k (qw(mp4 truth start)) {
    die "make-freegps: --$k is required\n" unless defined $opt{$k};
}
die "make-freegps: --start must be YYMMDDhhmmss\n"
    unless $opt{start} =~ /^(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)(\d\d)$/;
my $utc0 = timegm($6, $5, $4, $3, $2 - 1, 2000 + $1) - $opt{zone} * 3600;

use constant {
    BLOCK_SIZE => 0x8000,
    RECORD_LEN => 0x4c,
    KNOT_KMH   => 1.852,
    EARTH_R    => 6371008.8,
    PI         => 3.141592653589793,
};

# --- the route --------------------------------------------------------------
my $csv = "$opt{truth}.route.csv";
open my $in, '<', $csv or die "make-freegps: $csv: $!\n";
my $header = <$in>;
my @route;
while (my $line = <$in>) {
    chomp $line;
    next unless length $line;
    my ($s, $lat, $lon, $kmh) = split /,/, $line;
    push @route, [$s, $lat, $lon, $kmh];
}
close $in;

sub as_float { unpack 'f<', pack 'f<', $_[0] }

# ddmm.mmmm of an angle's magnitude, rounded to a float as the block stores it.
sub nmea_float {
    my $deg = abs $_[0];
    my $d = floor($deg);
    return as_float($d * 100 + ($deg - $d) * 60);
}

# What a reader makes of the stored float: degrees and minutes split at the hundreds.
sub float_degrees {
    my $v = $_[0];
    my $d = floor($v / 100);
    return $d + ($v - $d * 100) / 60;
}

sub haversine {
    my ($lat1, $lon1, $lat2, $lon2) = map { $_ * PI / 180 } @_;
    my $a = sin(($lat2 - $lat1) / 2)**2 + cos($lat1) * cos($lat2) * sin(($lon2 - $lon1) / 2)**2;
    return 2 * EARTH_R * atan2(sqrt($a), sqrt(1 - $a));
}

my ($blocks, @truth) = ('');
my ($distance, $previous) = (0, undef);
# The fixed fields of each binary layout: offsets of hour, minute, second, year, month, day; of
# status, north/south, east/west; of latitude and longitude; of the speed, in knots or km/h.
my %fixed = (
    'binary'       => {time => [48, 52, 56, 60, 64, 68], marks => [72, 73, 74], angles => [76, 80],
                       speed => 84, knots => 1},
    'time-first'   => {time => [16, 20, 24, 28, 32, 36], marks => [40, 41, 42], angles => [44, 48],
                       speed => 52, knots => 1},
    'split'        => {time => [48, 52, 56, 88, 92, 96], marks => [60, 68, 76], angles => [64, 72],
                       speed => 80, knots => 0, full_year => 1},
    'status-first' => {time => [80, 84, 88, 68, 72, 76], marks => [64, 65, 66], angles => [96, 92],
                       speed => 100, knots => 1},
);
die "make-freegps: unknown --layout $opt{layout}\n" unless $fixed{$opt{layout}} || $opt{layout} eq 'sentence';

sub with_checksum {
    my $body = shift;
    my $sum = 0;
    $sum ^= ord($_) for split //, $body;
    return sprintf('$%s*%02X', $body, $sum);
}

# ddmm.mmmm with four decimals of minutes, as a receiver writes it, and what a reader makes of it.
sub nmea_text {
    my ($deg, $width) = @_;
    my $d = floor(abs $deg);
    my $units = floor((abs($deg) - $d) * 60 * 10000 + 0.5);
    ($d, $units) = ($d + 1, $units - 600000) if $units >= 600000;
    return (sprintf("%0${width}d%02d.%04d", $d, int($units / 10000), $units % 10000), $d + $units / 600000);
}

sub sentence_block {
    my ($s, $lat, $lon, $kmh) = @_;
    my @t = gmtime($utc0 + $s);
    my @local = gmtime($utc0 + $opt{zone} * 3600 + $s);
    my $block = pack 'N a8 V', BLOCK_SIZE, 'freeGPS ', RECORD_LEN;
    $block .= "\0" x (52 - length $block);
    $block .= sprintf('%04d%02d%02d%02d%02d%02d', $local[5] + 1900, $local[4] + 1, @local[3, 2, 1, 0]);
    $block .= "\0" x (68 - length $block);
    $block .= pack 'V3', 1, 2, 64;
    $block .= "\0" x (128 - length $block);
    my $hms = sprintf('%02d%02d%02d.000', @t[2, 1, 0]);
    my $dmy = sprintf('%02d%02d%02d', $t[3], $t[4] + 1, $t[5] % 100);
    if ($s < $opt{void}) {
        $block .= with_checksum("GPRMC,$hms,V,,,,,,,$dmy,,,N") . "\r\n";
        return ($block, "$s,0,0,0", undef);
    }
    my ($tlat_text, $tlat) = nmea_text($lat, 2);
    my ($tlon_text, $tlon) = nmea_text($lon, 3);
    my $knots = sprintf('%.2f', $kmh / KNOT_KMH);
    $block .= with_checksum(sprintf('GPRMC,%s,A,%s,%s,%s,%s,%s,0.0,%s,,,A', $hms, $tlat_text, $lat < 0 ? 'S' : 'N',
                                    $tlon_text, $lon < 0 ? 'W' : 'E', $knots, $dmy)) . "\r\n";
    $tlat = -$tlat if $lat < 0;
    $tlon = -$tlon if $lon < 0;
    return ($block, sprintf('%d,%.12f,%.12f,%d', $s, $tlat, $tlon, int($knots * KNOT_KMH + 1e-9)), [$tlat, $tlon]);
}

for my $row (@route) {
    my ($s, $lat, $lon, $kmh) = @$row;
    if ($opt{layout} eq 'sentence') {
        my ($block, $truth, $point) = sentence_block($s, $lat, $lon, $kmh);
        push @truth, $truth;
        $distance += haversine(@$previous, @$point) if $previous && $point;
        $previous = $point;
        $blocks .= $block . "\0" x (BLOCK_SIZE - length $block);
        next;
    }
    my $f = $fixed{$opt{layout}};
    my @t = gmtime($utc0 + $s);
    my $block = pack('N a8 V', BLOCK_SIZE, 'freeGPS ', RECORD_LEN) . "\0" x 116;
    my @time = ($t[2], $t[1], $t[0], $t[5] + 1900 - ($f->{full_year} ? 0 : 2000), $t[4] + 1, $t[3]);
    substr($block, $f->{time}[$_], 4) = pack 'V', $time[$_] for 0 .. 5;
    if ($s < $opt{void}) {
        substr($block, $f->{marks}[0], 1) = 'V';
        push @truth, "$s,0,0,0";
        $previous = undef;
    } else {
        my ($flat, $flon) = (nmea_float($lat), nmea_float($lon));
        my $speed = as_float($f->{knots} ? $kmh / KNOT_KMH : $kmh);
        substr($block, $f->{marks}[0], 1) = 'A';
        substr($block, $f->{marks}[1], 1) = $lat < 0 ? 'S' : 'N';
        substr($block, $f->{marks}[2], 1) = $lon < 0 ? 'W' : 'E';
        substr($block, $f->{angles}[0], 4) = pack 'f<', $flat;
        substr($block, $f->{angles}[1], 4) = pack 'f<', $flon;
        substr($block, $f->{speed}, 4) = pack 'f<', $speed;
        my $tlat = float_degrees($flat) * ($lat < 0 ? -1 : 1);
        my $tlon = float_degrees($flon) * ($lon < 0 ? -1 : 1);
        # The reader truncates the speed (knots x 1.852) to whole km/h; the truth says the same.
        push @truth, sprintf('%d,%.12f,%.12f,%d', $s, $tlat, $tlon, int($f->{knots} ? $speed * KNOT_KMH : $speed));
        $distance += haversine(@$previous, $tlat, $tlon) if $previous;
        $previous = [$tlat, $tlon];
    }
    $blocks .= $block . "\0" x (BLOCK_SIZE - length $block);
}

# --- the file ---------------------------------------------------------------
open my $fh, '<:raw', $opt{mp4} or die "make-freegps: $opt{mp4}: $!\n";
my $data = do { local $/; <$fh> };
close $fh;

my (%box, $pos);
for ($pos = 0; $pos + 8 <= length $data;) {
    my ($size, $type) = unpack 'N a4', substr($data, $pos, 8);
    my $head = 8;
    ($size, $head) = (unpack('Q>', substr($data, $pos + 8, 8)), 16) if $size == 1;
    $size = length($data) - $pos if $size == 0;
    die "make-freegps: bad box at $pos\n" if $size < $head;
    $box{$type} = [$pos, $size, $head];
    $pos += $size;
}
my ($mdat, $moov) = @box{qw(mdat moov)};
die "make-freegps: no mdat or moov\n" unless $mdat && $moov;
die "make-freegps: moov must follow mdat\n" unless $moov->[0] == $mdat->[0] + $mdat->[1];
die "make-freegps: mdat too large\n" if $mdat->[2] == 8 && $mdat->[1] + length($blocks) >= 2**32;

my $first = $moov->[0];
my $list = pack 'N N', 0, scalar @route;
$list .= pack 'N N', $first + $_ * BLOCK_SIZE, BLOCK_SIZE for 0 .. $#route;
my $gps = pack('N a4', 8 + length $list, 'gps ') . $list;

# The list goes first in moov, before the tracks, as cameras write it.
my $out = substr($data, 0, $first) . $blocks . substr($data, $first, 8) . $gps
    . substr($data, $first + 8, $moov->[1] - 8) . substr($data, $first + $moov->[1]);
# mdat now also holds the blocks; moov also the list.
if ($mdat->[2] == 8) {
    substr($out, $mdat->[0], 4) = pack 'N', $mdat->[1] + length $blocks;
} else {
    substr($out, $mdat->[0] + 8, 8) = pack 'Q>', $mdat->[1] + length $blocks;
}
my $moovAt = $first + length $blocks;
die "make-freegps: moov has a 64-bit size\n" if $moov->[2] != 8;
substr($out, $moovAt, 4) = pack 'N', $moov->[1] + length $gps;

open $fh, '>:raw', "$opt{mp4}.tmp" or die "make-freegps: $opt{mp4}.tmp: $!\n";
print $fh $out;
close $fh or die "make-freegps: $opt{mp4}.tmp: $!\n";
rename "$opt{mp4}.tmp", $opt{mp4} or die "make-freegps: $opt{mp4}: $!\n";

open my $t, '>', $csv or die "make-freegps: $csv: $!\n";
print $t $header, map { "$_\n" } @truth;
close $t;
open $t, '>', "$opt{truth}.route.txt" or die "make-freegps: $opt{truth}.route.txt: $!\n";
printf $t "%.3f\n", $distance;
close $t;
