#include "recordings/sidecarnmea.h"

#include "recordings/telemetrysample.h"

#include <QDateTime>
#include "core/wholefile.h"

#include <QFileInfo>
#include <QList>

#include <optional>

namespace talvo {
namespace {

constexpr qint64 kMaxSidecarBytes = 64 * 1024 * 1024;

// Field numbers of an RMC sentence.
constexpr int kFieldTime = 1;
constexpr int kFieldStatus = 2;
constexpr int kFieldDate = 9;

// The sentence's UTC date and time in whole seconds since the epoch; nothing when either field
// is not the "hhmmss[.sss]" / "ddmmyy" the receivers write.
std::optional<qint64> SentenceTime(const QList<QByteArray>& fields)
{
    if (fields.size() <= kFieldDate)
        return std::nullopt;
    const QByteArray time = fields[kFieldTime].trimmed();
    const QByteArray date = fields[kFieldDate].trimmed();
    if (time.size() < 6 || date.size() != 6)
        return std::nullopt;
    const QTime clock = QTime::fromString(QString::fromLatin1(time.left(6)), QStringLiteral("HHmmss"));
    const QDate day = QDate::fromString(QString::fromLatin1(date), QStringLiteral("ddMMyy"));
    if (!clock.isValid() || !day.isValid())
        return std::nullopt;
    // Two-digit years are this century's.
    const QDate century = day.year() < 2000 ? day.addYears(100) : day;
    return QDateTime(century, clock, Qt::UTC).toSecsSinceEpoch();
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

std::vector<TelemetrySample> SidecarSamples(QByteArrayView text, int durationSeconds)
{
    std::vector<TelemetrySample> samples;
    std::optional<qint64> start;
    for (const QByteArray& rawLine : QByteArray(text.data(), text.size()).split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const QList<QByteArray> fields = line.split(',');
        if (fields.isEmpty())
            continue;
        const QByteArray tag = fields[0].trimmed();
        if (tag != "$GPRMC" && tag != "$GNRMC")
            continue;
        const std::optional<qint64> time = SentenceTime(fields);
        if (!time)
            continue;
        if (!start) {
            // The first fix: status "A" and a position.
            const std::optional<GprmcFix> fix = DecodeGprmc(QString::fromLatin1(line));
            if (fields.size() <= kFieldStatus || fields[kFieldStatus].trimmed() != "A" || !fix ||
                fix->latitudeUnits == 0 || fix->longitudeUnits == 0)
                continue;
            start = time;
        }
        const qint64 second = *time - *start;
        if (second < 0 || second > durationSeconds)
            continue;
        samples.push_back({line, static_cast<quint32>(second * 1000)});
    }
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
