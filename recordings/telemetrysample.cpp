/*
 * Reads one telemetry sample at a time and keeps no state between calls. ClassifySample names the
 * form, which tells which decoder suits the buffer: RmcSentence and DecodeGprmc for GPS text,
 * DecodeFixLine for a fix line, and one G-sensor decoder each for text and bytes. Both GPS
 * decoders read angles as integer units, turn those into degrees and drop positions off the globe.
 * From them nullopt means the text is to be ignored, while a fix with zero units is a reading
 * without a position.
 */
#include "recordings/telemetrysample.h"

#include "core/cnumbers.h"

#include <QDate>
#include <QList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace talvo {
namespace {

// The position sentence of a GPS-only receiver and of a multi-constellation one.
constexpr char kGprmcTag[] = "$GPRMC";
constexpr char kGnrmcTag[] = "$GNRMC";
// UTF-16 twins of the tags: samples are classified as bytes, but sentences are split and compared
// as UTF-16.
constexpr char16_t kGprmcTag16[] = u"$GPRMC";
constexpr char16_t kGnrmcTag16[] = u"$GNRMC";
constexpr char16_t kStatusActive[] = u"A";
constexpr char16_t kSouth[] = u"S";
constexpr char16_t kWest[] = u"W";
constexpr char kGSensorTextFirst = 'x';
constexpr char kGSensorBytesFirst = 'M';
// As the camera writes it. scanf reads "%03d" as width 3: the 0 is part of the width.
constexpr char kGSensorScanFormat[] = "x %1c%03d[%04x] y %1c%03d[%04x] z %1c%03d[%04x]";

constexpr double kKmhPerKnot = 1.852;
// A degree counts 100 in ddmm.mmmm, hence 1000000 once scaled: 3723.2475 is held as 37232475,
// which is 37 degrees and 232475 ten-thousandths of a minute.
constexpr int kUnitsPerDegree = 1000000; // ddmm.mmmm × 10000
constexpr double kUnitsPerMinute = 10000;
constexpr double kMinutesPerDegree = 60;

// Field numbers of $GPRMC.
constexpr int kFieldTag = 0;
constexpr int kFieldStatus = 2;
constexpr int kFieldLatitude = 3;
constexpr int kFieldNorthSouth = 4;
constexpr int kFieldLongitude = 5;
constexpr int kFieldEastWest = 6;
constexpr int kFieldSpeed = 7;

// Field numbers of a fix line.
constexpr int kLineStatus = 0;
constexpr int kLineLatitude = 3;
constexpr int kLineNorthSouth = 4;
constexpr int kLineLongitude = 5;
constexpr int kLineEastWest = 6;
// Already in km/h, whereas the RMC speed at the same index is in knots.
constexpr int kLineSpeed = 7;

// Degrees of a position on the globe.
constexpr double kMaxLatitudeDegrees = 90;
constexpr double kMaxLongitudeDegrees = 180;

// A receiver's damaged field can read as a latitude of 2147 degrees: that is no position, and must
// go neither to the map nor into the distance.
void DropPositionOffTheGlobe(GprmcFix& fix)
{
    // Both angles go when either is out, and the units are cleared too because zero units mark an
    // angle as missing. The speed stays. A latitude field of 9500.0000 reads as 95 degrees and is
    // dropped this way.
    if (std::abs(fix.latitude) <= kMaxLatitudeDegrees && std::abs(fix.longitude) <= kMaxLongitudeDegrees)
        return;
    fix.latitude = 0;
    fix.longitude = 0;
    fix.latitudeUnits = 0;
    fix.longitudeUnits = 0;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool isBlankOrLineEnd(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

template<typename Char>
NmeaChecksum checkNmeaChecksum(const Char* text, qsizetype size)
{
    // Trailing blanks go first, so that the star's place can be measured from the real end.
    while (size > 0 && isBlankOrLineEnd(static_cast<char16_t>(text[size - 1])))
        --size;
    qsizetype star = size - 1;
    while (star >= 0 && text[star] != Char('*'))
        --star;
    if (star < 0)
        return NmeaChecksum::Absent;
    // Exactly two characters must follow the star: in a sentence of 40 characters it has to stand
    // at index 37.
    if (star + 3 != size)
        return NmeaChecksum::Fails;
    const int high = hexDigit(static_cast<char16_t>(text[star + 1]));
    const int low = hexDigit(static_cast<char16_t>(text[star + 2]));
    qsizetype dollar = 0;
    // The search ends at the star, so dollar == star stands for no dollar sign ahead of it.
    while (dollar < star && text[dollar] != Char('$'))
        ++dollar;
    if (high < 0 || low < 0 || dollar == star)
        return NmeaChecksum::Fails;
    unsigned sum = 0;
    for (qsizetype i = dollar + 1; i < star; ++i) {
        const auto c = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        if (c > 0x7f)
            return NmeaChecksum::Fails;
        sum ^= c;
    }
    return sum == unsigned(high * 16 + low) ? NmeaChecksum::Holds : NmeaChecksum::Fails;
}

// "A," or "V," and six digits of a date, then a comma.
bool IsFixLine(QByteArrayView text)
{
    // The size test comes first because index 8 is read: "A,010124," has nine characters, the
    // shortest text that passes.
    if (text.size() < 9 || (text[0] != 'A' && text[0] != 'V') || text[1] != ',' || text[8] != ',')
        return false;
    return AllAsciiDigits(text.sliced(2, 6));
}

} // namespace

NmeaChecksum CheckNmeaChecksum(QByteArrayView sentence)
{
    return checkNmeaChecksum(sentence.data(), sentence.size());
}

NmeaChecksum CheckNmeaChecksum(QStringView sentence)
{
    return checkNmeaChecksum(sentence.utf16(), sentence.size());
}

bool AllAsciiDigits(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QByteArrayView SampleText(QByteArrayView buffer)
{
    return buffer.first(qstrnlen(buffer.data(), buffer.size()));
}

SampleForm ClassifySample(QByteArrayView buffer)
{
    // The tags are looked for up to the first NUL, while the first-byte tests read the buffer
    // itself and so need the check for emptiness before them.
    const QByteArrayView text = SampleText(buffer);
    if (text.contains(QByteArrayView(kGprmcTag)) || text.contains(QByteArrayView(kGnrmcTag)))
        return SampleForm::GpsText;
    if (buffer.isEmpty())
        return SampleForm::Other;
    if (buffer.front() == kGSensorTextFirst)
        return SampleForm::GSensorText;
    if (buffer.front() == kGSensorBytesFirst)
        return SampleForm::GSensorBytes;
    if (IsFixLine(text))
        return SampleForm::FixLine;
    return SampleForm::Other;
}

double TextToDouble(QStringView text)
{
    // The C-style reading without its infinities: fields are skipped past any blank first.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // A field with no number at its start counts as 0, which the angle code takes for a missing
    // angle.
    const double value = LeadingDecimal(text.mid(i)).value_or(0);
    return std::isfinite(value) ? value : 0;
}

qint32 TruncToInt32(double value)
{
    const double whole = std::trunc(value);
    // Written as a negated range test so that NaN, which fails both comparisons, also gives 0. It
    // has to precede the cast, since casting a double outside the int range is undefined.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
        return 0;
    return static_cast<qint32>(whole);
}

qint32 NmeaAngleUnits(QStringView field)
{
    return TruncToInt32(TextToDouble(field) * kUnitsPerMinute);
}

double NmeaAngleDegrees(qint32 units)
{
    if (units == 0)
        return 0;
    // The remainder is the minutes and the quotient the degrees: 37232475 gives 232475 / 60 /
    // 10000 = 0.3874583 plus 37. Integer division truncates toward zero, so both parts of a
    // negative angle keep its sign.
    return static_cast<double>(units % kUnitsPerDegree) / kMinutesPerDegree / kUnitsPerMinute +
           static_cast<double>(units / kUnitsPerDegree);
}

int KnotsToKmh(QStringView field)
{
    return KnotsToKmh(TextToDouble(field));
}

int KnotsToKmh(double knots)
{
    // 22.4 knots is 41.4848 km/h and becomes 41.
    return TruncToInt32(knots * kKmhPerKnot);
}

namespace {

bool IsRmcTag(QStringView field)
{
    return field.contains(QStringView(kGprmcTag16)) || field.contains(QStringView(kGnrmcTag16));
}

} // namespace

QStringView RmcSentence(QStringView text)
{
    // Receivers that write several sentences per sample put the position one anywhere among them.
    for (QStringView line : text.tokenize(u'\n')) {
        // Splitting at LF and then at CR copes with LF, CR and CR LF alike; the empty pieces this
        // leaves hold no tag.
        for (QStringView part : line.tokenize(u'\r')) {
            // Without a comma indexOf gives -1, and left then returns the entire line. The result
            // is a view into text, which has to outlive it.
            if (IsRmcTag(part.left(part.indexOf(u','))))
                return part;
        }
    }
    return text;
}

namespace {

// Two decimal digits at `at`, or -1.
int twoDigits(QByteArrayView text, qsizetype at)
{
    // The bounds test stands first, so the indexing after it stays inside the text.
    if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9')
        return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

} // namespace

std::optional<qint64> RmcUtcSeconds(QByteArrayView time, QByteArrayView date)
{
    // Characters after the sixth of the time are not looked at, so a fraction of a second is cut
    // off.
    if (time.size() < 6 || date.size() != 6)
        return std::nullopt;
    const int hour = twoDigits(time, 0), minute = twoDigits(time, 2), second = twoDigits(time, 4);
    const int day = twoDigits(date, 0), month = twoDigits(date, 2), year = twoDigits(date, 4);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || day < 0 || month < 0 ||
        year < 0)
        return std::nullopt;
    // Day and month are known to be two digits each by now; QDate turns down a 31 April or a month
    // 13.
    const QDate calendar(2000 + year, month, day);
    if (!calendar.isValid())
        return std::nullopt;
    constexpr qint64 kUnixEpochJulianDay = 2440588;
    // QDate counts Julian days, so the epoch's own day number is taken off first. Date 010100 with
    // time 000001 gives 10957 × 86400 + 1 = 946684801.
    return (calendar.toJulianDay() - kUnixEpochJulianDay) * 86400 + hour * 3600 + minute * 60 + second;
}

std::optional<GprmcFix> DecodeGprmc(QStringView sentence)
{
    // A sentence without a checksum is let through; one whose checksum fails is dropped before a
    // field is read.
    if (CheckNmeaChecksum(sentence) == NmeaChecksum::Fails)
        return std::nullopt;
    const QList<QStringView> fields = sentence.trimmed().split(u',');
    const auto field = [&fields](int n) {
        return n < fields.size() ? fields[n].trimmed() : QStringView();
    };
    if (!IsRmcTag(field(kFieldTag)))
        return std::nullopt;
    // Compared as UTF-16 code units, so anything from "A" up passes, void "V" sentences included.
    const QStringView status = field(kFieldStatus);
    if (std::u16string_view(status.utf16(), status.size()) < std::u16string_view(kStatusActive))
        return std::nullopt;

    GprmcFix fix;
    // The hemisphere's sign goes on the degrees alone, while the units stay as read. Letters other
    // than S and W leave the angle as it is.
    fix.latitudeUnits = NmeaAngleUnits(field(kFieldLatitude));
    fix.longitudeUnits = NmeaAngleUnits(field(kFieldLongitude));
    fix.latitude = NmeaAngleDegrees(fix.latitudeUnits);
    fix.longitude = NmeaAngleDegrees(fix.longitudeUnits);
    if (field(kFieldNorthSouth) == QStringView(kSouth))
        fix.latitude = -fix.latitude;
    if (field(kFieldEastWest) == QStringView(kWest))
        fix.longitude = -fix.longitude;
    DropPositionOffTheGlobe(fix);
    // A fix that has just lost its position still reports its speed.
    fix.speedKmh = KnotsToKmh(field(kFieldSpeed));
    return fix;
}

std::optional<GprmcFix> DecodeFixLine(QByteArrayView line)
{
    if (!IsFixLine(line))
        return std::nullopt;
    const qsizetype end = line.indexOf(';');
    // The field views below point into this string, so it has to live as long as they are used.
    const QString text = QString::fromLatin1(end < 0 ? line : line.first(end));
    const QList<QStringView> fields = QStringView(text).split(u',');
    const auto field = [&fields](int n) {
        return n < fields.size() ? fields[n].trimmed() : QStringView();
    };
    // A void line has empty hemisphere fields, so it is answered before they are checked;
    // otherwise it would come back as nullopt.
    if (field(kLineStatus) == u"V")
        return GprmcFix{};
    const QStringView northSouth = field(kLineNorthSouth);
    const QStringView eastWest = field(kLineEastWest);
    if ((northSouth != u"N" && northSouth != u"S") || (eastWest != u"E" && eastWest != u"W"))
        return std::nullopt;
    GprmcFix fix;
    fix.latitudeUnits = NmeaAngleUnits(field(kLineLatitude));
    fix.longitudeUnits = NmeaAngleUnits(field(kLineLongitude));
    // Unlike in an RMC sentence, one missing angle here gives up the other angle and the speed as
    // well.
    if (fix.latitudeUnits <= 0 || fix.longitudeUnits <= 0)
        return GprmcFix{};
    fix.latitude = NmeaAngleDegrees(fix.latitudeUnits);
    fix.longitude = NmeaAngleDegrees(fix.longitudeUnits);
    if (northSouth == u"S")
        fix.latitude = -fix.latitude;
    if (eastWest == u"W")
        fix.longitude = -fix.longitude;
    DropPositionOffTheGlobe(fix);
    // The field needs no knots factor; a negative number is raised to 0.
    fix.speedKmh = std::max(0, TruncToInt32(TextToDouble(field(kLineSpeed))));
    return fix;
}

GSensorAxes DecodeGSensorText(QByteArrayView text)
{
    // sscanf needs the terminator the buffer may lack.
    std::array<char, kTelemetrySampleSize + 1> line{};
    const qsizetype length = std::min<qsizetype>(text.size(), kTelemetrySampleSize);
    // The array is one byte longer than a sample and starts zeroed, so even 1024 full bytes are
    // followed by a NUL.
    std::memcpy(line.data(), text.data(), static_cast<size_t>(length));

    char sign[3] = {};
    int value[3] = {};
    unsigned int unused[3] = {};
    // The count of converted fields is not looked at: sscanf stops at the first mismatch, and what
    // it did not reach keeps the zeros set above.
    std::sscanf(line.data(), kGSensorScanFormat, &sign[0], &value[0], &unused[0], &sign[1], &value[1],
                &unused[1], &sign[2], &value[2], &unused[2]);
    const auto axis = [&](int n) {
        // "-128" is read as a minus sign and 128, which gives -32; "+016" gives 4.
        return sign[n] == '-' ? -(value[n] / 4) : value[n] / 4;
    };
    return {axis(0), axis(1), axis(2)};
}

GSensorAxes DecodeGSensorBytes(QByteArrayView buffer)
{
    const auto axis = [&](int n) {
        // The cast to a signed byte is needed since plain char is unsigned on some platforms: 0xFF
        // has to read as -1, not 255.
        return static_cast<int>(static_cast<qint8>(buffer[n]));
    };
    return {axis(1), axis(2), axis(3)};
}

int ImpactOf(const GSensorAxes& axes)
{
    // No limit is applied here: three byte axes of -128 give 384, and text axes of -32, 4 and 1
    // give 37, above kTextImpactLimit.
    return std::abs(axes.x) + std::abs(axes.y) + std::abs(axes.z);
}

} // namespace talvo
