// Telemetry decoding: the sample forms, the per-second tables and the drive totals.
#include "recordings/geodesic.h"
#include "recordings/sidecarnmea.h"
#include "recordings/telemetry.h"
#include "recordings/telemetrysample.h"
#include "nmeasentences.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>

using namespace talvo;
using talvo::test::WithChecksum;

namespace {

// The sentence with another tag ("$GNRMC" for "$GPRMC"), its checksum made again.
QByteArray WithTag(const QByteArray& sentence, const char* tag)
{
    // The length runs from after the '$' up to the '*', so the old checksum is left out. The
    // sentence passed in must hold a '*'.
    QByteArray body = sentence.mid(1, sentence.indexOf('*') - 1);
    // Swaps the five letters of the tag. The added 1 skips the '$' of the new tag, because
    // WithChecksum takes the body without it and puts it in front itself.
    return WithChecksum(body.replace(0, 5, QByteArray(tag + 1)));
}

// A $GPRMC sentence with the fields that matter; the rest as a camera writes them.
QByteArray rmc(const char* status, const char* lat, const char* ns, const char* lon, const char* ew,
               const char* knots)
{
    // Time and date are the same in every sentence made here, so the decoder tests place a fix in
    // its second by the sample's timeMs alone. The line end is added after the checksum, which
    // does not cover it.
    return WithChecksum(QByteArray("GPRMC,233012.000,") + status + ',' + lat + ',' + ns + ',' + lon + ',' + ew +
                        ',' + knots + ",90.00,130126,,,A") +
           "\r\n";
}

// The default of 10 knots decodes to 18 km/h, a speed above zero, so tests that only care about
// the position still have a moving car.
QByteArray fixAt(const char* lat, const char* lon, const char* knots = "10.00")
{
    return rmc("A", lat, "N", lon, "E", knots);
}

// The bytes may be shorter than a sample buffer. Tests that hand a raw pointer to a decoder pad
// them to kTelemetrySampleSize themselves.
TelemetrySample sample(const QByteArray& bytes, quint32 timeMs)
{
    return {bytes, timeMs};
}

// TextToDouble takes the longest number at the start of the text and ignores what follows. Text
// that holds no number there gives 0, not an error, so callers cannot tell a missing field from a
// zero.
TEST(TelemetryText, DecimalFieldsReadLikeTheCLibrary)
{
    struct Case
    {
        const char16_t* text;
        double value;
    };
    // Leading blanks are skipped and trailing text is dropped, as in "12.5N". An exponent without
    // digits is given up, so "2e" is 2. Hex is not understood: "0x10" stops at the x and gives 0.
    // The words inf and nan give 0, and so does 1e999, which is too large for a double, so no
    // infinity reaches the later arithmetic.
    const Case cases[] = {
        {u"3730.0985", 3730.0985},
        {u"  12.5", 12.5},
        {u"12.5N", 12.5},
        {u"+4", 4},
        {u"-3.25", -3.25},
        {u".5", 0.5},
        {u"7.", 7},
        {u"1e3", 1000},
        {u"2e", 2},
        {u"", 0},
        {u"N", 0},
        {u"-", 0},
        {u".", 0},
        {u"0x10", 0},
        {u"inf", 0},
        {u"nan", 0},
        {u"1e999", 0},
    };
    // The comparison is exact, with no tolerance, so the conversion has to round to the same
    // double as the compiler does for the literal.
    for (const Case& c : cases)
        EXPECT_EQ(TextToDouble(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(TelemetryText, AnglesAndSpeeds)
{
    // An angle goes through a whole number of units, the field times 10000 and cut to 32 bits, and
    // only then becomes degrees. Both steps are checked, as a unit value of 0 is what marks a
    // missing position.
    struct AngleCase
    {
        const char16_t* field;
        qint32 units;
        double degrees;
    };
    // Worked for 3730.0985: the units are 37300985; divided by 1000000 they give 37 degrees, and
    // the remainder 300985 is ten-thousandths of a minute, so it is divided by 60 × 10000 =
    // 600000. For a negative field both parts must carry the minus sign, or the fraction would
    // pull the angle the wrong way.
    const AngleCase angles[] = {
        {u"3730.0985", 37300985, 37 + 300985.0 / 600000}, // the ×10000 product lands exactly on ...985
        {u"12647.3599", 126473599, 126 + 473599.0 / 600000},
        {u"-3730.0985", -37300985, -(37 + 300985.0 / 600000)}, // div and mod truncate toward zero
        {u"0000.0000", 0, 0},
        {u"0.00009", 0, 0}, // truncates to 0: no position
        {u"abc", 0, 0},
        {u"1e12", 0, 0}, // does not fit in 32 bits
    };
    for (const AngleCase& c : angles) {
        const QStringView field(c.field);
        EXPECT_EQ(NmeaAngleUnits(field), c.units) << field.toString().toStdString();
        // The degrees are taken from the units, not from the text, so digits lost in the cut to
        // units are missing here as well.
        EXPECT_DOUBLE_EQ(NmeaAngleDegrees(NmeaAngleUnits(field)), c.degrees)
            << field.toString().toStdString();
    }

    struct SpeedCase
    {
        const char16_t* knots;
        int kmh;
    };
    // A knot is 1.852 km/h and the product is cut toward zero: 0.53 knots is 0.98 km/h and gives
    // 0, and -5 knots is -9.26 and gives -9. A product too large for an int gives 0.
    const SpeedCase speeds[] = {
        {u"22.4", 41}, // 41.4848
        {u"10", 18},   {u"0.53", 0}, {u"", 0}, {u"0", 0}, {u"0.0", 0}, {u"-5", -9}, {u"1e300", 0},
    };
    for (const SpeedCase& c : speeds)
        EXPECT_EQ(KnotsToKmh(QStringView(c.knots)), c.kmh) << QString::fromUtf16(c.knots).toStdString();
}

// DecodeGprmc either refuses a sentence or returns a fix, and a fix may have no position. The
// difference matters to the decoder: a refused sentence is skipped, while a fix without a position
// breaks the distance chain.
TEST(TelemetryText, GprmcSentences)
{
    constexpr double kLat = 37 + 300985.0 / 600000;
    constexpr double kLon = 126 + 473599.0 / 600000;
    struct Case
    {
        const char* name;
        QByteArray sentence;
        bool accepted;
        double latitude;
        double longitude;
        int speed;
    };
    // A status is accepted when its first character does not sort below 'A', so 'V' and 'a' pass
    // while '@' and an empty field are refused. The tag has to be in the first field, and a
    // sentence with no '*' is taken without a checksum. The latitude 214748.3647 becomes
    // 2147483647 units, the largest 32-bit value, so it gets through the conversion and only the
    // range check turns it away. For 37#0.0985 just 37 is read: 370000 units, no whole degrees,
    // 370000 / 600000 of one.
    const Case cases[] = {
        {"active fix", rmc("A", "3730.0985", "N", "12647.3599", "E", "22.4"), true, kLat, kLon, 41},
        {"void status with fields", rmc("V", "3730.0985", "N", "12647.3599", "E", "22.4"), true, kLat, kLon,
         41},
        {"void status without fields", "$GPRMC,233012.000,V,,,,,,,130126,,,N*4B\r\n", true, 0, 0, 0},
        {"empty status", rmc("", "3730.0985", "N", "12647.3599", "E", "22.4"), false, 0, 0, 0},
        {"status sorting below A", rmc("@", "3730.0985", "N", "12647.3599", "E", "22.4"), false, 0, 0, 0},
        {"lower-case status", rmc("a", "3730.0985", "N", "12647.3599", "E", "22.4"), true, kLat, kLon, 41},
        {"southern", rmc("A", "3730.0985", "S", "12647.3599", "E", "0"), true, -kLat, kLon, 0},
        {"western", rmc("A", "3730.0985", "N", "12647.3599", "W", "0"), true, kLat, -kLon, 0},
        {"southern and western", rmc("A", "3730.0985", "S", "12647.3599", "W", "0"), true, -kLat, -kLon, 0},
        {"blanks around every field",
         " $GPRMC , 233012.000 , A , 3730.0985 , S , 12647.3599 , W , 22.4 ,,\r\n", true, -kLat, -kLon, 41},
        {"tag inside the first field", "xx$GPRMCyy,1,A,3730.0985,N,12647.3599,E,22.4", true, kLat, kLon, 41},
        {"other sentence", "$GPGGA,233012.000,A,3730.0985,N,12647.3599,E,22.4", false, 0, 0, 0},
        {"tag in a later field", "$GPGGA,$GPRMC,A,3730.0985,N,12647.3599,E", false, 0, 0, 0},
        {"multi-constellation talker", "$GNRMC,233012.000,A,3730.0985,N,12647.3599,E,22.4,,130126,,,A*6F",
         true, kLat, kLon, 41},
        {"other talker", "$GLRMC,233012.000,A,3730.0985,N,12647.3599,E,22.4", false, 0, 0, 0},
        {"cut before the status", "$GPRMC,233012.000", false, 0, 0, 0},
        {"cut after the latitude", "$GPRMC,233012.000,A,3730.0985", true, kLat, 0, 0},
        {"garbled latitude reads up to the #", rmc("A", "37#0.0985", "N", "12647.3599", "E", "1"), true,
         370000.0 / 600000, kLon, 1},
        // A checksum that fails: a digit changed after the receiver summed the sentence.
        {"checksum that fails", QByteArray(rmc("A", "3730.0985", "N", "12647.3599", "E", "22.4")).replace("3730", "3830"),
         false, 0, 0, 0},
        {"checksum of one hex digit", "$GPRMC,233012.000,A,3730.0985,N,12647.3599,E,22.4*6", false, 0, 0, 0},
        {"lower-case checksum", "$GPRMC,233012.000,A,3730.0985,N,12647.3599,E,22.4*" +
             QByteArray(WithChecksum("GPRMC,233012.000,A,3730.0985,N,12647.3599,E,22.4").right(2)).toLower(),
         true, kLat, kLon, 41},
        // Latitude or longitude off the globe: no position, as a void sentence; the speed kept.
        {"latitude 91", rmc("A", "9100.0000", "N", "12647.3599", "E", "22.4"), true, 0, 0, 41},
        {"latitude 2147", rmc("A", "214748.3647", "S", "12647.3599", "E", "22.4"), true, 0, 0, 41},
        {"longitude 190", rmc("A", "3730.0985", "N", "19000.0000", "W", "22.4"), true, 0, 0, 41},
        {"the poles and the date line are on it", rmc("A", "9000.0000", "S", "18000.0000", "W", "0"), true, -90,
         -180, 0},
    };
    for (const Case& c : cases) {
        const auto fix = DecodeGprmc(QString::fromUtf8(c.sentence));
        // Has to be an ASSERT: the checks below dereference the fix, and a wrongly refused
        // sentence would leave nothing to dereference.
        ASSERT_EQ(fix.has_value(), c.accepted) << c.name;
        // A sentence that was rightly refused has no values to compare.
        if (!fix)
            continue;
        EXPECT_DOUBLE_EQ(fix->latitude, c.latitude) << c.name;
        EXPECT_DOUBLE_EQ(fix->longitude, c.longitude) << c.name;
        EXPECT_EQ(fix->speedKmh, c.speed) << c.name;
    }
}

// A sample may carry several sentences, one to a line. The decoder has to find the position
// sentence among them and must not take fields from its neighbours.
TEST(TelemetryText, ThePositionSentenceAmongOthersInOneSample)
{
    constexpr double kLat = 37 + 300985.0 / 600000;
    const QByteArray gga = "$GNGGA,233012.000,3730.0985,N,12647.3599,E,1,08,0.9,12.3,M,0.0,M,,*41";
    const QByteArray rmc = "$GNRMC,233012.000,A,3730.0985,N,12647.3599,E,22.4,90.0,130126,,,A*78";
    const QByteArray vtg = "$GNVTG,90.0,T,,M,22.4,N,41.5,K,A*2E";
    struct Case
    {
        const char* name;
        QByteArray sample;
        double latitude; // 0: no position
    };
    // The tag counts only in the first field of a line, so the GGA line that ends in $GNRMC gives
    // no position. In the last case the first position sentence decides: its status '@' is
    // refused, and the good sentence after it is not tried.
    const Case cases[] = {
        {"GGA then RMC, CR LF", gga + "\r\n" + rmc + "\r\n", kLat},
        {"GGA then RMC, LF", gga + "\n" + rmc, kLat},
        {"RMC then VTG", rmc + "\r\n" + vtg + "\r\n", kLat},
        {"GPS talker after GGA", gga + "\r\n" + WithTag(rmc, "$GPRMC") + "\r\n", kLat},
        {"GGA only, RMC named in a later field", gga + ",$GNRMC", 0},
        {"RMC with a void status first, another RMC after", "$GNRMC,233012.000,@,,,,,,\r\n" + rmc, 0},
    };
    for (const Case& c : cases) {
        // The zero fill ends the text right after the copied bytes, which is how the decoder finds
        // the end of a short sample.
        std::array<char, kTelemetrySampleSize> buffer{};
        std::memcpy(buffer.data(), c.sample.constData(), static_cast<size_t>(c.sample.size()));
        // Even the samples that give no position count as GPS text. The form depends on the tag
        // being somewhere in the text, not on a sentence that decodes.
        EXPECT_EQ(ClassifySample(QByteArrayView(buffer.data(), buffer.size())), SampleForm::GpsText)
            << c.name;
        TelemetryDecoder decoder(2000);
        // Only a pointer and a time are passed, so the buffer must have the full
        // kTelemetrySampleSize bytes even when the text is short.
        decoder.addSample(buffer.data(), 0);
        const TelemetryTables t = decoder.finish();
        EXPECT_DOUBLE_EQ(t.gps[0].latitude, c.latitude) << c.name;
        // The speed comes from the same sentence as the position: 22.4 knots gives 41, and when no
        // sentence is taken the second keeps 0.
        EXPECT_EQ(t.speed[0], c.latitude != 0 ? 41 : 0) << c.name;
    }
}

// The scanner reads field by field and stores each axis as it goes. At the first mismatch it
// stops, keeping the axes read so far and leaving the others at 0; there is no error result.
TEST(TelemetryText, GSensorLines)
{
    struct Case
    {
        const char* line;
        int x, y, z;
    };
    // An axis is the decimal number divided by 4, so -128 gives -32, and 999 / 4 is cut to 249.
    // The bracketed hex word is not used for the value, but text that does not fit it ends the
    // scan, which is why y and z are 0 after [zzzz].
    const Case cases[] = {
        {"x -128[ff80] y +016[0010] z +004[0004]", -32, 4, 1},
        {"x -007[fff9] y +003[0003] z -004[fffc]", -1, 0, -1}, // divided by 4 toward zero
        {"x 032[0020] y -016[fff0] z +004[0004]", 8, -4, 1},   // no sign: "0" read as one, positive
        {"x +999[03e7] y+016[0010] z  +004[0004]", 249, 4, 1}, // blanks between fields are optional
        {"x +012[000c] y", 3, 0, 0},                           // cut short: the rest stays 0
        {"x +012[zzzz] y +016[0010] z +004[0004]", 3, 0, 0},   // the unused hex word still has to scan
        {"x +012 y +016[0010] z +004[0004]", 3, 0, 0},         // so does its bracket
        {"x", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const GSensorAxes axes = DecodeGSensorText(QByteArrayView(c.line));
        EXPECT_EQ(axes.x, c.x) << c.line;
        EXPECT_EQ(axes.y, c.y) << c.line;
        EXPECT_EQ(axes.z, c.z) << c.line;
    }

    // The length is given so that the two bytes after the axes go in as well; they must not change
    // the result. The byte form starts with 'M' and holds three signed bytes, x, y and z, which
    // are not divided by 4 as the text values are.
    const GSensorAxes bytes = DecodeGSensorBytes(QByteArrayView("M\x80\x7f\x05\x01\x02\x03", 7));
    EXPECT_EQ(bytes.x, -128);
    EXPECT_EQ(bytes.y, 127);
    EXPECT_EQ(bytes.z, 5);
    // The impact is the sum of the absolute values: 128 + 127 + 5 = 260. The sum has to be done in
    // int, since 128 does not fit in a signed byte.
    EXPECT_EQ(ImpactOf(bytes), 260);
}

// The line of fields some cameras write instead of sentences (the form ExifTool's QuickTime
// stream reader documents for their text tracks).
TEST(TelemetryText, FixLines)
{
    // The defaults let a case for a refused line name only the line and false. In the other cases
    // they stand for no position and no speed.
    struct Case
    {
        const char* line;
        bool decoded;
        bool position = false;
        double latitude = 0;
        double longitude = 0;
        int kmh = 0;
    };
    // These lines also write degrees and minutes run together: 3730.1892 is 37 degrees and 30.1892
    // minutes, hence the division by 60.
    const double lat = 37 + 30.1892 / 60;
    const double lon = 126 + 47.8857 / 60;
    // The speed field is already in km/h and is cut, not rounded: 7.9 gives 7. A negative speed
    // becomes 0 here, unlike one in knots. The first letter has to be A or V, and a hemisphere
    // that is wrong, or left out beside an angle, refuses the whole line. A line with all angle
    // fields empty still decodes, as a fix without a position. The ';' ends the line, so fields
    // after it are not seen.
    const Case cases[] = {
        {"A,140126,234502.000,3730.1892,N,12647.8857,E,50.02,21.5M,+01.84,-09.80,-00.61;", true, true, lat, lon, 50},
        {"A,140126,234502.000,3730.1892,S,12647.8857,W,7.9,21.5M,+00.00,+00.00,+00.00;\n", true, true, -lat, -lon, 7},
        {"A,140126,234502.000,3730.1892,N,12647.8857,E", true, true, lat, lon, 0}, // cut after the angles
        {"A,140126,234502.000,3730.1892,N,12647.8857,E,-3.0,0M;", true, true, lat, lon, 0},
        {"V,140126,234502.000,,,,,0.0,,+00.00,+00.00,+00.00;", true, false},
        {"A,140126,234502.000,,N,,E,0.0;", true, false}, // no angles: no position
        {"A,140126,234502.000,3730.1892,X,12647.8857,E,50.0;", false},
        {"A,140126,234502.000,3730.1892,N,12647.8857,;", false},
        {"A,140126;234502.000,3730.1892,N,12647.8857,E", false}, // the hemispheres after the ';'
        {"B,140126,234502.000,3730.1892,N,12647.8857,E,50.0;", false},
        // Off the globe: no position, the speed kept.
        {"A,140126,234502.000,9100.0000,N,12647.8857,E,50.0;", true, false, 0, 0, 50},
        {"A,140126,234502.000,3730.1892,N,19000.0000,W,50.0;", true, false, 0, 0, 50},
    };
    for (const Case& c : cases) {
        // Adds the line to the message of every failed check in this pass, the ASSERT included.
        SCOPED_TRACE(c.line);
        const auto fix = DecodeFixLine(QByteArrayView(c.line));
        ASSERT_EQ(fix.has_value(), c.decoded);
        if (!fix)
            continue;
        // A position needs both units to be other than 0. The units are tested rather than the
        // degrees, as they are exact integers.
        EXPECT_EQ(fix->latitudeUnits != 0 && fix->longitudeUnits != 0, c.position);
        // A tolerance is needed: the decoder goes through units and divides by 600000, while the
        // expected value divides minutes by 60, and the two may differ in the last bits.
        EXPECT_NEAR(fix->latitude, c.latitude, 1e-9);
        EXPECT_NEAR(fix->longitude, c.longitude, 1e-9);
        EXPECT_EQ(fix->speedKmh, c.kmh);
    }
}

// The form chosen here decides which of the decoding functions reads the sample, so the order of
// the tests and the strictness of each one matter.
TEST(TelemetryText, SampleForms)
{
    struct Case
    {
        QByteArray bytes;
        SampleForm form;
    };
    // Samples with a NUL inside need their length written out, or the constructor would stop at
    // it. The letters x and M must be the very first byte and in the right case. A fix line has to
    // show a six-digit date with a comma after it, so that other text starting with "A," is not
    // taken for one.
    const Case cases[] = {
        {rmc("A", "3730.0985", "N", "12647.3599", "E", "0"), SampleForm::GpsText},
        {"x -128[ff80] y +016[0010] z +004[0004]", SampleForm::GSensorText},
        {"x $GPRMC", SampleForm::GpsText}, // GPS is tested first
        {QByteArray("M\x00\x01\x02", 4), SampleForm::GSensorBytes},
        {QByteArray("M\x01\x00$GPRMC", 9), SampleForm::GSensorBytes}, // the text ends at the NUL
        {"A,140126,234502.000,3730.1892,N,12647.8857,E,50.02,21.5M,+00.00,+00.00,+00.00;", SampleForm::FixLine},
        {"V,140126,234502.000,,,,,,,+00.00,+00.00,+00.00;", SampleForm::FixLine},
        {"A,14012,234502.000,3730.1892,N", SampleForm::Other},   // a date of five digits
        {"A,14O126,234502.000,3730.1892,N", SampleForm::Other},  // a letter in the date
        {"A,140126", SampleForm::Other},                          // nothing after the date
        {"X -128[ff80]", SampleForm::Other},
        {" x -128[ff80]", SampleForm::Other},
        {"", SampleForm::Other},
    };
    for (const Case& c : cases) {
        std::array<char, kTelemetrySampleSize> buffer{};
        std::memcpy(buffer.data(), c.bytes.constData(), static_cast<size_t>(c.bytes.size()));
        EXPECT_EQ(ClassifySample(QByteArrayView(buffer.data(), buffer.size())), c.form)
            << c.bytes.toStdString();
    }
}

// Points of a short drive in Seoul, as the sentences write them and as decoded.
struct Point
{
    const char* lat;
    const char* lon;
    GeoPoint decoded;
};
// The fraction is the minutes in ten-thousandths over 600000, the same division the decoder does:
// 30.0985 minutes is 300985.
const Point kA{"3730.0985", "12647.3599", {37 + 300985.0 / 600000, 126 + 473599.0 / 600000}};
const Point kB{"3730.1020", "12647.3700", {37 + 301020.0 / 600000, 126 + 473700.0 / 600000}};
const Point kC{"3730.1100", "12647.3900", {37 + 301100.0 / 600000, 126 + 473900.0 / 600000}};

QByteArray fixAt(const Point& p)
{
    return fixAt(p.lat, p.lon);
}

// The expected length of one step of the chain, measured from the decoded values written down
// above. The tests add these up and compare the sum with the decoder's total.
double leg(const Point& from, const Point& to)
{
    return GeodesicDistance(from.decoded.latitude, from.decoded.longitude, to.decoded.latitude,
                            to.decoded.longitude);
}

// The decoder adds the distance from the last fix to each new one, whatever second they fall in.
// What resets that last fix, and what merely passes by, is the subject of these cases.
TEST(TelemetryDecoder, DistanceChain)
{
    struct Case
    {
        const char* name;
        qint64 durationMs;
        std::vector<TelemetrySample> samples;
        double metres;
    };
    // A fix with a latitude or a longitude of 0 gives no leg to it and none from it, so A, 0, C
    // totals 0 and not the leg from A to C. A refused sentence leaves the last fix in place, so
    // there the total is A to C. With a duration of 2 seconds, 2999 ms still belongs to second 2
    // and counts, while 3000 ms is second 3 and is dropped.
    const Case cases[] = {
        {"the first fix adds nothing", 5000, {sample(fixAt(kA), 0)}, 0},
        {"consecutive fixes",
         5000,
         {sample(fixAt(kA), 0), sample(fixAt(kB), 1000), sample(fixAt(kC), 2000)},
         leg(kA, kB) + leg(kB, kC)},
        {"two fixes in one second both count",
         5000,
         {sample(fixAt(kA), 0), sample(fixAt(kB), 1000), sample(fixAt(kC), 1500)},
         leg(kA, kB) + leg(kB, kC)},
        {"a latitude of exactly 0 breaks the chain",
         5000,
         {sample(fixAt(kA), 0), sample(fixAt("0000.0000", kB.lon), 1000), sample(fixAt(kC), 2000)},
         0},
        {"so does a longitude of exactly 0",
         5000,
         {sample(fixAt(kA), 0), sample(fixAt(kB.lat, "00000.0000"), 1000), sample(fixAt(kC), 2000)},
         0},
        {"so does a void sentence without fields",
         5000,
         {sample(fixAt(kA), 0), sample(rmc("V", "", "", "", "", ""), 1000), sample(fixAt(kC), 2000)},
         0},
        {"a void sentence with fields is a fix",
         5000,
         {sample(fixAt(kA), 0), sample(rmc("V", kB.lat, "N", kB.lon, "E", ""), 1000),
          sample(fixAt(kC), 2000)},
         leg(kA, kB) + leg(kB, kC)},
        {"an empty status is skipped, not a break",
         5000,
         {sample(fixAt(kA), 0), sample(rmc("", kB.lat, "N", kB.lon, "E", ""), 1000), sample(fixAt(kC), 2000)},
         leg(kA, kC)},
        {"G-sensor samples in between do not matter",
         5000,
         {sample(fixAt(kA), 0), sample("x +001[0001] y +001[0001] z +001[0001]", 500),
          sample(fixAt(kB), 1000)},
         leg(kA, kB)},
        {"a fix past the end is dropped",
         2000,
         {sample(fixAt(kA), 0), sample(fixAt(kB), 2999), sample(fixAt(kC), 3000)},
         leg(kA, kB)},
    };
    for (const Case& c : cases) {
        const TelemetryTables t = DecodeTelemetry(c.durationMs, c.samples);
        // The tolerance is a billionth of a metre, enough for rounding in the sum but far below
        // the length of any leg.
        EXPECT_NEAR(t.totals.distance, c.metres, 1e-9) << c.name;
    }

    // Hemispheres reach the chain: a leg in the south-west is as long as its mirror image.
    const TelemetryTables southWest =
        DecodeTelemetry(5000, {sample(rmc("A", kA.lat, "S", kA.lon, "W", ""), 0),
                               sample(rmc("A", kB.lat, "S", kB.lon, "W", ""), 1000)});
    // Checked before the distance: two legs of equal length would also come out if both signs had
    // been lost.
    EXPECT_DOUBLE_EQ(southWest.gps[0].latitude, -kA.decoded.latitude);
    EXPECT_DOUBLE_EQ(southWest.gps[0].longitude, -kA.decoded.longitude);
    EXPECT_NEAR(southWest.totals.distance, leg(kA, kB), 1e-9);
}

// The tables hold one entry a second, at timeMs / 1000, and a later sample overwrites an earlier
// one. The totals are gathered sample by sample instead, so they still include what was
// overwritten.
TEST(TelemetryDecoder, TheLastSampleOfASecondWins)
{
    const TelemetryTables t =
        DecodeTelemetry(3000, {
                                  sample(fixAt(kA.lat, kA.lon, "22.4"), 1000),
                                  sample("x -128[ff80] y +016[0010] z +004[0004]", 1100),
                                  sample(fixAt(kB.lat, kB.lon, "10.8"), 1500),
                                  sample("x +008[0008] y +000[0000] z -004[fffc]", 1600),
                                  sample(rmc("V", "", "", "", "", ""), 2000),
                              });
    // Three seconds make four entries, 0 to 3. An ASSERT, because the lines below index into the
    // tables.
    ASSERT_EQ(t.gps.size(), 4u);
    EXPECT_DOUBLE_EQ(t.gps[1].latitude, kB.decoded.latitude);
    EXPECT_DOUBLE_EQ(t.gps[1].longitude, kB.decoded.longitude);
    // 10.8 knots is 20.0016 km/h, cut to 20; the 41 from the sentence at 1000 ms is gone from the
    // table.
    EXPECT_EQ(t.speed[1], 20);
    EXPECT_EQ(t.gsensor[1].second, 1);
    EXPECT_EQ(t.gsensor[1].x, 2);
    EXPECT_EQ(t.gsensor[1].z, -1);
    // From the later line: x is 8 / 4 = 2, y is 0 and z is -4 / 4 = -1, so the impact is 2 + 0 + 1
    // = 3.
    EXPECT_EQ(t.impact[1], 3);
    // The void sentence without fields leaves second 2 without a position; second 0 had no sample.
    EXPECT_EQ(t.gps[2].latitude, 0);
    EXPECT_EQ(t.gps[0].latitude, 0);
    EXPECT_EQ(t.gsensor[0].second, 0);
    // Both sentences count toward the totals (41 and 20 km/h), before the gap after them is filled.
    EXPECT_EQ(t.totals.maximumSpeed, 41);
    // (41 + 20) / 2 is 30.5, cut to 30. The void sentence has speed 0 and is left out of the
    // average.
    EXPECT_EQ(t.totals.averageSpeed, 30);
}

TEST(TelemetryDecoder, SpeedTotalsAndGaps)
{
    // 16.2 knots is 30.0 km/h, 10.8 knots 20.0 km/h.
    const TelemetryTables t = DecodeTelemetry(6000, {
                                                        sample(fixAt(kA.lat, kA.lon, "16.2"), 0),
                                                        sample(fixAt(kA.lat, kA.lon, "10.8"), 1000),
                                                        sample(fixAt(kA.lat, kA.lon, "0.0"), 2000),
                                                        sample(fixAt(kA.lat, kA.lon, ""), 3000),
                                                        sample(fixAt(kA.lat, kA.lon, "0"), 4000),
                                                    });
    // As read, the speeds are 30, 20 and then zeros. Seconds 2 and 3 take over the 20, and second
    // 4 stays 0 because a gap is bridged for two seconds at most. Seconds 5 and 6 had no sample.
    EXPECT_EQ(t.speed, (std::vector<int>{30, 20, 20, 20, 0, 0, 0}));
    // Only speeds above 0 are averaged: (30 + 20) / 2 = 25. With the three zeros it would be 10,
    // and with the two filled seconds 22.
    EXPECT_EQ(t.totals.averageSpeed, 25); // the filled seconds do not count
    EXPECT_EQ(t.totals.maximumSpeed, 30);
}

// Short drops to 0 in the middle of a drive are treated as lost readings and get the speed before
// them. The cases pin down when a drop counts as one and when it is a real stop.
TEST(TelemetryDecoder, FillSpeedGaps)
{
    struct Case
    {
        const char* name;
        std::vector<int> speeds;
        int lastSecond;
        std::vector<int> filled;
    };
    // The speed just before the gap must be high enough (10 is carried on, 5 is not), and the
    // second before that must not be a standstill, so {0, 30, 0, 0} stays as it is. At the very
    // start there is no such second, and {10, 0, 0, 0} is filled. A new speed allows two more
    // filled seconds. Entries after lastSecond are not touched, even where the gap would go on.
    const Case cases[] = {
        {"two seconds at most", {30, 20, 0, 0, 0}, 4, {30, 20, 20, 20, 0}},
        {"from the very start", {10, 0, 0, 0}, 3, {10, 10, 10, 0}},
        {"5 km/h is not driving", {30, 5, 0, 0}, 3, {30, 5, 0, 0}},
        {"after one second of driving", {0, 30, 0, 0}, 3, {0, 30, 0, 0}},
        {"driving again resets the count", {30, 0, 0, 20, 0, 0, 0}, 6, {30, 30, 30, 20, 20, 20, 0}},
        {"a long stop stays a stop", {30, 30, 0, 0, 0, 0, 0}, 6, {30, 30, 30, 30, 0, 0, 0}},
        {"not past the last second", {30, 30, 0, 0}, 2, {30, 30, 30, 0}},
    };
    for (const Case& c : cases) {
        // A copy, because the gaps are filled in place and the case table is const.
        std::vector<int> speeds = c.speeds;
        FillSpeedGaps(speeds, c.lastSecond);
        EXPECT_EQ(speeds, c.filled) << c.name;
    }
}

// Impacts are scaled down for the whole load by one divisor, the largest byte-sample impact / 30
// in whole numbers. So 59 gives 1 and changes nothing, 60 and 89 give 2, 90 gives 3 and 384 gives
// 12.
TEST(TelemetryDecoder, ImpactScaling)
{
    struct Case
    {
        const char* name;
        QByteArray byteSample;
        std::vector<int> impacts;
    };
    // Second 0 has a byte sample, second 1 the text sample whose impact 37 is limited to 32.
    const Case cases[] = {
        {"maximum 59: unchanged", QByteArray("M\x14\x14\x13", 4), {59, 32, 0}},
        {"maximum 60: halved", QByteArray("M\x14\xec\x14", 4), {30, 16, 0}},
        {"maximum 89: halved", QByteArray("M\x1d\x1e\x1e", 4), {44, 16, 0}},
        {"maximum 90: a third", QByteArray("M\x1e\x1e\x1e", 4), {30, 10, 0}},
        {"maximum 384: a twelfth", QByteArray("M\x80\x80\x80", 4), {32, 2, 0}},
    };
    for (const Case& c : cases) {
        // The text sample has the impact 32 + 4 + 1 = 37, which is limited to 32 first and then
        // divided like the others: 32 / 3 gives 10 and 32 / 12 gives 2. The byte impacts are not
        // limited, as the 59 and the 44 show.
        const TelemetryTables t = DecodeTelemetry(
            2000, {sample(c.byteSample, 0), sample("x -128[ff80] y +016[0010] z +004[0004]", 1000)});
        EXPECT_EQ(t.impact, c.impacts) << c.name;
    }
    // The maximum is over the byte samples of the whole load, not the impact left in the table.
    const TelemetryTables overwritten = DecodeTelemetry(
        2000, {sample(QByteArray("M\x1e\x1e\x1e", 4), 0), sample(QByteArray("M\x01\x00\x00", 4), 500)});
    // The first sample has the impact 90 and sets the divisor to 3. The second overwrites it with
    // the impact 1, and 1 / 3 is 0; a divisor taken from the table would have left 1.
    EXPECT_EQ(overwritten.impact[0], 0);
}

// Milliseconds are cut to whole seconds, and a duration too large for 32 bits of milliseconds is
// held at the limit: 2147483647 / 1000 gives 2147483.
TEST(TelemetryDecoder, Durations)
{
    struct Case
    {
        qint64 durationMs;
        int duration;
    };
    // Shorter than a second: no tables, no totals, and a seek bar for 100 seconds.
    const Case cases[] = {{999, 0}, {0, 0}, {-1, 0}, {1000, 1}, {30999, 30}, {qint64(1) << 50, 2147483}};
    // All three samples lie in second 0, so they fit even the shortest duration that has tables,
    // and the same totals are expected for each of those.
    const std::vector<TelemetrySample> drive = {sample(fixAt(kA.lat, kA.lon, "22.4"), 0),
                                                sample(fixAt(kB.lat, kB.lon, "22.4"), 500),
                                                sample("x -128[ff80] y +016[0010] z +004[0004]", 600)};
    for (const Case& c : cases) {
        const TelemetryTables t = DecodeTelemetry(c.durationMs, drive);
        EXPECT_EQ(t.duration, c.duration) << c.durationMs;
        // One entry more than the duration, as both second 0 and the last second have one.
        const size_t entries = c.duration < 1 ? 0 : static_cast<size_t>(c.duration) + 1;
        EXPECT_EQ(t.hasTables(), entries > 0) << c.durationMs;
        EXPECT_EQ(t.gps.size(), entries) << c.durationMs;
        EXPECT_EQ(t.gsensor.size(), entries) << c.durationMs;
        EXPECT_EQ(t.impact.size(), entries) << c.durationMs;
        EXPECT_EQ(t.speed.size(), entries) << c.durationMs;
        // Without tables the seek bar still has entries for 0 to 100, which makes 101. Otherwise
        // it is as long as the tables.
        EXPECT_EQ(t.seekBar.size(), c.duration < 1 ? 101u : entries) << c.durationMs;
        EXPECT_EQ(t.totals.maximumSpeed, c.duration < 1 ? 0 : 41) << c.durationMs;
        // The two fixes are at different places, so the distance is above 0 wherever samples are
        // taken at all.
        EXPECT_EQ(t.totals.distance > 0, c.duration >= 1) << c.durationMs;
    }
}

TEST(TelemetryDecoder, SamplesPastTheEnd)
{
    // Duration 2 s: second 3 is dropped. The last sample read lies beyond the table, so the
    // post-processing runs to its end and the stop at second 2 is bridged.
    const TelemetryTables t =
        DecodeTelemetry(2500, {
                                  sample(fixAt(kA.lat, kA.lon, "16.2"), 0),
                                  sample(fixAt(kA.lat, kA.lon, "16.2"), 1000),
                                  sample("x -128[ff80] y +016[0010] z +004[0004]", 1500),
                                  sample(fixAt(kA.lat, kA.lon, "54.0"), 3000),
                                  sample(QByteArray("M\x7f\x7f\x7f", 4), 3500),
                              });
    // 16.2 knots gives 30. The 54.0 knots at 3000 ms would be 100 km/h; it shows up neither here
    // nor in the maximum below.
    EXPECT_EQ(t.speed, (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(t.totals.maximumSpeed, 30);
    // Had it counted, its impact of 3 × 127 = 381 would have set the divisor to 12 and turned the
    // 32 into 2.
    EXPECT_EQ(t.impact, (std::vector<int>{0, 32, 0})); // the big byte sample never counted
}

TEST(TelemetryDecoder, ReadsNoFurtherThanTheBuffer)
{
    // A buffer filled to the last byte has no terminator; what lies after it in memory must not
    // make it a GPS sentence.
    std::array<char, 2 * kTelemetrySampleSize> memory{};
    // Only the first half is filled. The second half stays zero, so a reader that ran past the
    // buffer would find a well-ended sentence there and this test would notice.
    std::memset(memory.data(), 'a', kTelemetrySampleSize);
    const QByteArray tail = "$GPRMC,233012.000,A,3730.0985,N,12647.3599,E,22.4";
    // The sentence starts four bytes before the end of the buffer: "$GPR" lies inside it and "MC"
    // with all the fields lies behind.
    std::memcpy(memory.data() + kTelemetrySampleSize - 4, tail.constData(), static_cast<size_t>(tail.size()));

    TelemetryDecoder decoder(2000);
    decoder.addSample(memory.data(), 0);
    const TelemetryTables t = decoder.finish();
    EXPECT_EQ(t.gps[0].latitude, 0);
    EXPECT_EQ(t.totals.maximumSpeed, 0);

    // The same through the sequence: bytes past the buffer size are not part of the sample.
    QByteArray longSample(kTelemetrySampleSize - 4, 'a');
    // The tag is split at the same place as above, but here the bytes after the limit belong to
    // the sample's own array, so DecodeTelemetry has to cut it.
    longSample += tail;
    EXPECT_EQ(DecodeTelemetry(2000, {sample(longSample, 0)}).totals.maximumSpeed, 0);

    // A G-sensor line filling the buffer is still read.
    std::array<char, kTelemetrySampleSize> full;
    // Blanks instead of zeros, so the buffer has no NUL anywhere and the line has to be read
    // without one.
    full.fill(' ');
    const char line[] = "x -128[ff80] y +016[0010] z +004[0004]";
    // Without the last byte of the array, which is the terminating NUL and would end the text
    // early.
    std::memcpy(full.data(), line, sizeof line - 1);
    TelemetryDecoder gsensor(2000);
    gsensor.addSample(full.data(), 0);
    EXPECT_EQ(gsensor.finish().gsensor[0].x, -32);
}

TEST(TelemetryDecoder, OneLoadPerDecoder)
{
    TelemetryDecoder decoder(3000);
    // Padded with NULs to the full buffer size, as addSample gets only the pointer. The padded
    // array is a temporary that dies at the end of the statement, so the decoder has to be done
    // with the bytes when the call returns.
    decoder.addSample(fixAt(kA).leftJustified(kTelemetrySampleSize, '\0').constData(), 0);
    decoder.addSample(fixAt(kB).leftJustified(kTelemetrySampleSize, '\0').constData(), 1000);
    // Takes the tables out and ends the use of this decoder; what is added to it afterwards is
    // ignored.
    const TelemetryTables first = decoder.finish();
    EXPECT_GT(first.totals.distance, 0);

    // A new load starts its chain afresh: its first fix adds nothing.
    const TelemetryTables second = DecodeTelemetry(3000, {sample(fixAt(kC), 0)});
    EXPECT_EQ(second.totals.distance, 0);

    // A spent decoder takes nothing more.
    decoder.addSample(fixAt(kC).leftJustified(kTelemetrySampleSize, '\0').constData(), 2000);
    // The second finish gives no tables at all, not even empty ones, although the duration was
    // long enough for them.
    EXPECT_FALSE(decoder.finish().hasTables());
}

} // namespace

namespace {

// LoadTelemetry calls the source for one sample after another, as long as the answer is 0. Any
// other answer ends the reading without failing the load: what came before is still decoded.
TEST(TelemetryLoad, StopsAtTheFirstAnswerThatIsNotASample)
{
    // After two samples the source answers the end (38), or a read error.
    for (const int stop : {38, static_cast<int>(0x80004005u)}) {
        const QList<QByteArray> samples = {fixAt("3730.0985", "12647.3599", "22.4"),
                                           "x -128[ff80] y +016[0010] z +004[0004]"};
        int calls = 0;
        int count = -1;
        // The source is a callback that fills the buffer and the time and answers 0 for a sample.
        // The loader owns the buffer; the source may only write into it during the call.
        const TelemetryTables t = LoadTelemetry(
            5000,
            [&](char* buffer, int* size, int* timeMs) {
                ++calls;
                // The third call gives the stop value. A fourth would answer 0 again, so a loader
                // that kept asking would show in the number of calls.
                if (calls > samples.size())
                    return calls == samples.size() + 1 ? stop : 0; // never asked again after the stop
                // On the way in, the size is the room in the buffer. This source leaves it
                // unchanged, so the end of the text comes from the zeros behind it.
                EXPECT_EQ(*size, kTelemetrySampleSize);
                // The samples differ in length. Without the zeroing, the tail of a longer sentence
                // would stay behind a shorter one.
                EXPECT_EQ(buffer[0], '\0') << "every read gets a zeroed buffer";
                const QByteArray& bytes = samples[calls - 1];
                std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
                *timeMs = 1000 * calls;
                return 0;
            },
            &count);
        // Two samples and the one answer that stopped the reading. The count below leaves that
        // last call out.
        EXPECT_EQ(calls, 3) << stop;
        EXPECT_EQ(count, 2);
        ASSERT_EQ(t.speed.size(), 6u);
        // The times are 1000 × calls, so the sentence lands in second 1 and the G-sensor line in
        // second 2.
        EXPECT_EQ(t.speed[1], 41);
        EXPECT_EQ(t.gsensor[2].x, -32);
    }
    // A recording without any sample ends on the first call, with empty but present tables.
    int calls = 0;
    // The comma operator counts the call and then answers 38. The buffer, size and time are left
    // alone, and the loader must not read them after such an answer.
    const TelemetryTables none = LoadTelemetry(3000, [&](char*, int*, int*) { return ++calls, 38; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(none.speed, std::vector<int>(4, 0));
}

} // namespace

namespace {

// Unlike rmc, this takes the time and the date, because a sidecar's sentences have no sample times
// and are placed by their own clock.
QByteArray SidecarRmc(const char* time, const char* status, const char* date,
                      const char* latitude = "3730.0985")
{
    return WithChecksum(QByteArray("GPRMC,") + time + ',' + status + ',' + latitude + ",N,12647.3599,E,22.4,90.0," +
                        date + ",,,A");
}

} // namespace

// SidecarSamples turns a text of sentences into samples whose time is counted from the first
// sentence with a valid position. That fix is second 0, so the text needs no link to the
// recording's clock.
TEST(SidecarNmea, SentencesGoToTheirSecondsFromTheFirstFix)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        std::vector<quint32> timesMs; // of the samples kept, in order
    };
    const QByteArray fix0 = SidecarRmc("120000.000", "A", "130126");
    // The difference to the first fix is cut to whole seconds: 12:00:02.5 gives 2000. The date is
    // part of it, so 23:59:59 to 00:00:01 on the next day is 2 seconds, and a sentence without a
    // date cannot be placed. The duration itself is still inside: 10 seconds after the fix is kept
    // and 11 is dropped. In the ignored sentences, mid(7) cuts off "$GPRMC," to put another tag in
    // front.
    const Case cases[] = {
        {"void lines and lines without a position before the first fix are dropped",
         SidecarRmc("115958.000", "V", "130126") + "\r\n" + SidecarRmc("115959.000", "A", "130126", "") +
             "\r\n" + fix0 + "\r\n" + SidecarRmc("120001.000", "A", "130126") + "\r\n",
         {0, 1000}},
        {"a void sentence after the first fix keeps its second",
         fix0 + "\n" + SidecarRmc("120002.500", "V", "130126") + "\n",
         {0, 2000}},
        {"across midnight",
         SidecarRmc("235959.000", "A", "130126") + "\n" + SidecarRmc("000001.000", "A", "140126") + "\n",
         {0, 2000}},
        {"other sentences, other talkers and junk are ignored",
         "$GPGGA,120000.000,3730.0985,N,12647.3599,E,1,08\r\nhello\r\n\r\n" + fix0 + "\r\n$GLRMC," +
             SidecarRmc("120001.000", "A", "130126").mid(7) + "\r\n" +
             WithTag(SidecarRmc("120001.000", "A", "130126"), "$GNRMC") + "\r\n",
         {0, 1000}},
        {"no date or a bad time: dropped",
         fix0 + "\n" + SidecarRmc("120001.000", "A", "") + "\n" + SidecarRmc("12x002.000", "A", "130126") +
             "\n" + SidecarRmc("120003.000", "A", "130126"),
         {0, 3000}},
        {"before the first fix's time, or past the duration: dropped",
         fix0 + "\n" + SidecarRmc("115959.000", "A", "130126") + "\n" +
             SidecarRmc("120010.000", "A", "130126") + "\n" + SidecarRmc("120011.000", "A", "130126"),
         {0, 10000}},
        {"empty", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        std::vector<quint32> times;
        // The second argument is in whole seconds, while LoadTelemetry takes milliseconds.
        for (const TelemetrySample& sample : SidecarSamples(c.text, 10))
            times.push_back(sample.timeMs);
        EXPECT_EQ(times, c.timesMs) << c.name;
    }
}

// The sidecar comes in as a fallback, a function that LoadTelemetry calls with the decoder it is
// already using. It must run only when the track has been read and gave no position, or two
// sources would be mixed in one drive.
TEST(SidecarNmea, UsedOnlyWhenTheTrackGivesNoPosition)
{
    const QByteArray track = "$GPRMC,120000.000,A,3730.0985,N,12647.3599,E,22.4,90.0,130126,,,A*64";
    const QByteArray voidTrack = "$GPRMC,120000.000,V,,,,,,,130126,,,N*49";
    // Two fixes a second apart, 0.0060 minutes of latitude from each other: 60 units, or 60 /
    // 600000 = 0.0001 degrees. They are far from the track's position, so the result shows which
    // source was used.
    const std::vector<TelemetrySample> sidecar =
        SidecarSamples("$GPRMC,120000.000,A,3600.0000,N,12700.0000,E,10.0,90.0,130126,,,A*63\r\n"
                       "$GPRMC,120001.000,A,3600.0060,N,12700.0000,E,10.0,90.0,130126,,,A*64\r\n",
                       3);
    ASSERT_EQ(sidecar.size(), 2u);
    struct Case
    {
        const char* name;
        QByteArray trackSample; // at 0 ms; empty: no track at all
        // The track has a sample at second 0 only, so second 1 is 0 when the sidecar is not used
        // and 36.0001 when it is.
        double latitude;        // at second 1
        bool asked;
    };
    const Case cases[] = {
        {"track with a position", track, 0, false},
        {"track with void sentences only", voidTrack, 36.0001, true},
        {"no track", QByteArray(), 36.0001, true},
    };
    for (const Case& c : cases) {
        bool asked = false;
        bool given = false;
        const TelemetryTables t = LoadTelemetry(3000,
                                                [&](char* buffer, int* size, int* timeMs) {
                                                    // Gives the track's one sample once. Any answer
                                                    // other than 0 ends the track; with an empty case
                                                    // that happens on the first call.
                                                    if (given || c.trackSample.isEmpty())
                                                        return 1;
                                                    given = true;
                                                    std::memcpy(buffer, c.trackSample.constData(),
                                                                static_cast<size_t>(c.trackSample.size()));
                                                    *size = static_cast<int>(c.trackSample.size());
                                                    *timeMs = 0;
                                                    return 0;
                                                },
                                                nullptr, {[&](TelemetryDecoder& decoder) {
                                                    asked = true;
                                                    // The samples go into the same decoder, after those
                                                    // of the track, and so overwrite the void sentence
                                                    // in second 0.
                                                    decoder.addSamples(sidecar);
                                                }});
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_NEAR(t.gps[1].latitude, c.latitude, 1e-9) << c.name;
        if (c.asked) {
            // 0.0001 degrees of latitude is about 11 metres, so the sidecar's fixes were chained
            // as well as put in the table.
            EXPECT_GT(t.totals.distance, 10) << c.name;
        }
    }
}

TEST(SidecarNmea, FoundBesideTheRecordingUnderEitherCase)
{
    // The folder and everything in it are removed when this object goes out of scope, so it must
    // outlive all the lookups.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A failed ASSERT in here leaves only the lambda, not the test. The file is closed, and empty,
    // when the lambda returns.
    const auto touch = [&dir](const char* name) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch("a.mp4");
    touch("a.nmea");
    touch("B.MP4");
    touch("B.NMEA");
    touch("c.mp4");
    touch("d.mp4");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d.nmea")));
    // The full path is compared, case included, so the result has to be spelled the way the file
    // is in the folder, even where the file system ignores case.
    EXPECT_EQ(SidecarNmeaPath(dir.filePath(QStringLiteral("a.mp4"))), dir.filePath(QStringLiteral("a.nmea")));
    EXPECT_EQ(SidecarNmeaPath(dir.filePath(QStringLiteral("B.MP4"))), dir.filePath(QStringLiteral("B.NMEA")));
    EXPECT_EQ(SidecarNmeaPath(dir.filePath(QStringLiteral("c.mp4"))), QString()) << "none";
    EXPECT_EQ(SidecarNmeaPath(dir.filePath(QStringLiteral("d.mp4"))), QString()) << "a folder is no file";
    // A recording without a sidecar gives an empty list, not an error, so a caller can pass the
    // result on without asking for the path first.
    EXPECT_TRUE(SidecarSamplesFor(dir.filePath(QStringLiteral("c.mp4")), 10).empty());
}
