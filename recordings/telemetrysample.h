#pragma once
// The telemetry samples a recording carries beside its video, one at a time: which form a sample
// has and what each form says. The per-second tables are filled from these (telemetry.h).

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace talvo {

// Every sample arrives in a zero-filled buffer of this size; a text sample is NUL-terminated
// unless it fills the whole buffer.
constexpr int kTelemetrySampleSize = 1024;

enum class SampleForm
{
    GpsText,      // contains "$GPRMC" or "$GNRMC" anywhere in its text
    GSensorText,  // starts with "x": "x -128[ff80] y +016[0010] z +004[0004]"
    GSensorBytes, // starts with "M", then x, y, z as signed bytes
    FixLine,      // "A," or "V," and a date "DDMMYY,": one line of fields (DecodeFixLine)
    Other,        // ignored
};

// buffer is a whole sample buffer (kTelemetrySampleSize bytes). The forms are tested in the
// order of the enum, so a G-sensor line that happens to carry "$GPRMC" counts as GPS text.
SampleForm ClassifySample(QByteArrayView buffer);

// Whether every byte of `text` is an ASCII digit (true for none).
bool AllAsciiDigits(QByteArrayView text);

// The sample's text: its bytes up to the first NUL, never past the buffer.
QByteArrayView SampleText(QByteArrayView buffer);

// The C library's text-to-double for decimal text: leading blanks, a sign, digits, a point and
// an exponent, up to the first other character ("12.5N" is 12.5, "N" is 0). Hexadecimal, "inf"
// and "nan" read as 0, as do values out of the double range.
double TextToDouble(QStringView text);

// trunc(value); 0 when the result does not fit in 32 bits or the value is NaN. The camera's
// fields are never that large, so such a value is garbage and reads like any malformed field.
qint32 TruncToInt32(double value);

// An NMEA angle ddmm.mmmm or dddmm.mmmm held as trunc(value × 10000); 0 means no position.
qint32 NmeaAngleUnits(QStringView field);
// Decimal degrees of such an angle, minutes and degrees split with truncating div and mod.
double NmeaAngleDegrees(qint32 units);
// km/h from a speed field in knots, truncated.
int KnotsToKmh(QStringView field);
int KnotsToKmh(double knots);

// What one accepted $GPRMC sentence puts in the tables.
struct GprmcFix
{
    double latitude = 0;      // decimal degrees, south negative
    double longitude = 0;     // west negative
    qint32 latitudeUnits = 0; // the angles as read; 0 means that angle is missing
    qint32 longitudeUnits = 0;
    int speedKmh = 0;
};

// The position sentence among a GPS sample's lines: the first line whose first field holds
// "$GPRMC" or "$GNRMC" (a multi-constellation receiver's talker), so that "$GPGGA" and other
// sentences written with it in the same sample are passed over. The whole text when no line does.
QStringView RmcSentence(QStringView text);

// A $GPRMC (or $GNRMC) sentence, already UTF-16. nullopt when the sentence is to be ignored: its
// first field lacks both tags, its status sorts below "A" (an empty status does; "V" does not,
// so void sentences still count), or it carries a checksum that does not match. Missing fields
// read as empty ones. A latitude or longitude off the globe (beyond 90 or 180 degrees) gives a
// fix without a position, like a void sentence's.
std::optional<GprmcFix> DecodeGprmc(QStringView sentence);

// An NMEA sentence's checksum, "*hh" at its end after the exclusive or of every character between
// its "$" and the "*". Blanks and line ends around the sentence do not count; a "*" without two
// hex digits and the end after it, or a character outside ASCII in the summed part, fails.
enum class NmeaChecksum
{
    Absent,
    Holds,
    Fails,
};
NmeaChecksum CheckNmeaChecksum(QByteArrayView sentence);
NmeaChecksum CheckNmeaChecksum(QStringView sentence);

// Calls take(line) for each line of `text`, without its end: CR, LF and CR LF all end one.
template<typename Take>
void ForEachTextLine(QByteArrayView text, Take take)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != '\n' && text[end] != '\r')
            ++end;
        take(text.sliced(start, end - start));
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// A line of comma-separated fields that some cameras write in their text track instead of NMEA
// sentences: "A,DDMMYY,hhmmss.sss,ddmm.mmmm,N,dddmm.mmmm,E,km/h,altitudeM,x,y,z;", with "V" and
// empty position fields before the receiver has a fix. A "V" line, or an "A" line whose angles
// read as none or off the globe, gives a fix without a position, as a void sentence does; nullopt
// when the line is not of this form (its status, date or hemispheres are not as above).
std::optional<GprmcFix> DecodeFixLine(QByteArrayView line);

// The UTC date and time of an RMC sentence in seconds since 1970, from its time field
// ("hhmmss[.sss]") and its date field ("ddmmyy", a year of this century); nothing when either is
// not that.
std::optional<qint64> RmcUtcSeconds(QByteArrayView time, QByteArrayView date);

// One G-sensor reading, in the units of the tables.
struct GSensorAxes
{
    int x = 0;
    int y = 0;
    int z = 0;
};

// A G-sensor text line read with the camera's scan format: per axis a sign character, three
// decimal digits and a bracketed hex word that is not used. Fields that do not scan stay 0 and a
// missing sign counts as positive; each value is divided by 4, truncated.
GSensorAxes DecodeGSensorText(QByteArrayView text);
// A byte sample: bytes 1 to 3 as signed 8-bit x, y, z. buffer holds at least 4 bytes.
GSensorAxes DecodeGSensorBytes(QByteArrayView buffer);

// |x| + |y| + |z|.
int ImpactOf(const GSensorAxes& axes);
// Text samples limit their impact to this; byte samples are scaled after the load instead.
constexpr int kTextImpactLimit = 32;

} // namespace talvo
