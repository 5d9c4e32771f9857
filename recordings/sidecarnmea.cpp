#include "recordings/sidecarnmea.h"

#include "recordings/telemetrysample.h"

#include "core/wholefile.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <optional>

namespace talvo {
namespace {

constexpr qint64 kMaxSidecarBytes = 64 * 1024 * 1024;
// A sentence is at most 82 characters; with blanks around it a line is still far shorter. A
// longer line is no sentence and is passed over unread.
constexpr qsizetype kMaxLine = 256;
constexpr qsizetype kRmcTagLength = 6; // "$GPRMC"

// Field numbers of an RMC sentence.
constexpr int kFieldTime = 1;
constexpr int kFieldStatus = 2;
constexpr int kFieldDate = 9;

// Field n of a comma-separated line (0 is the tag), without the blanks around it; empty when the
// line has fewer fields. Only the fields asked for are looked at.
QByteArrayView fieldOf(QByteArrayView line, int n)
{
    qsizetype start = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype comma = line.indexOf(',', start);
        if (comma < 0)
            return {};
        start = comma + 1;
    }
    const qsizetype comma = line.indexOf(',', start);
    return line.sliced(start, (comma < 0 ? line.size() : comma) - start).trimmed();
}

bool isRmcTag(QByteArrayView tag)
{
    return tag == "$GPRMC" || tag == "$GNRMC";
}

} // namespace

QString SidecarNmeaPath(const QString& recordingPath)
{
    const QFileInfo recording(recordingPath);
    const QString stem = recording.path() + QLatin1Char('/') + recording.completeBaseName();
    for (const char* extension : {".nmea", ".NMEA"}) {
        const QString path = stem + QLatin1String(extension);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QByteArrayView SidecarText(QByteArrayView bytes, QByteArray* converted)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bytes.sliced(3);
    // UTF-16, told by its byte-order mark or, without one, by the NUL beside the "$" of the first
    // sentence. Sentences are ASCII: every other character is replaced.
    bool littleEndian = false;
    qsizetype skip = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        littleEndian = true;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        skip = 2;
    } else if (bytes.startsWith(QByteArrayView("$\0", 2))) {
        littleEndian = true;
    } else if (!bytes.startsWith(QByteArrayView("\0$", 2))) {
        return bytes;
    }
    const qsizetype units = (bytes.size() - skip) / 2;
    converted->resize(units);
    const auto* data = reinterpret_cast<const uchar*>(bytes.data()) + skip;
    for (qsizetype i = 0; i < units; ++i) {
        const uint unit = littleEndian ? data[2 * i] | (uint(data[2 * i + 1]) << 8)
                                       : (uint(data[2 * i]) << 8) | data[2 * i + 1];
        (*converted)[i] = unit < 0x80 ? char(unit) : '?';
    }
    return *converted;
}

std::vector<TelemetrySample> SidecarSamples(QByteArrayView bytes, int durationSeconds)
{
    QByteArray converted;
    const QByteArrayView text = SidecarText(bytes, &converted);
    // Seconds past the tables would wrap when made milliseconds.
    const int lastSecond = std::min(durationSeconds, kMaxTableSeconds);
    std::vector<TelemetrySample> samples;
    std::optional<qint64> start;
    // In place, line by line: a file of nothing but separators costs one pass and no copies.
    ForEachTextLine(text, [&](QByteArrayView rawLine) {
        if (rawLine.size() > kMaxLine)
            return;
        const QByteArrayView line = rawLine.trimmed();
        // The tag first: most lines of a receiver's log are other sentences.
        const qsizetype comma = line.indexOf(',');
        if (comma < kRmcTagLength || !isRmcTag(line.first(comma).trimmed()))
            return;
        // A damaged sentence (a flipped digit of its time, date or position) would move the
        // recording's first second or put a spike in the route: one whose checksum fails is
        // passed over. Sentences without one are taken as they are.
        if (CheckNmeaChecksum(line) == NmeaChecksum::Fails)
            return;
        const std::optional<qint64> time = RmcUtcSeconds(fieldOf(line, kFieldTime), fieldOf(line, kFieldDate));
        if (!time)
            return;
        if (!start) {
            // The first fix: status "A" and a position.
            if (fieldOf(line, kFieldStatus) != "A")
                return;
            const std::optional<GprmcFix> fix = DecodeGprmc(QString::fromLatin1(line));
            if (!fix || fix->latitudeUnits == 0 || fix->longitudeUnits == 0)
                return;
            start = time;
        }
        const qint64 second = *time - *start;
        if (second < 0 || second > lastSecond)
            return;
        samples.push_back({line.toByteArray(), static_cast<quint32>(second * 1000)});
    });
    return samples;
}

std::vector<TelemetrySample> SidecarSamplesFor(const QString& recordingPath, int durationSeconds)
{
    const QString path = SidecarNmeaPath(recordingPath);
    if (path.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = ReadWholeFile(path, kMaxSidecarBytes);
    if (!bytes)
        return {};
    return SidecarSamples(*bytes, durationSeconds);
}

} // namespace talvo
