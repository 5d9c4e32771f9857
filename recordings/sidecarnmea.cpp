#include "recordings/sidecarnmea.h"

#include "recordings/telemetrysample.h"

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

// The sentence's UTC date and time in whole seconds since the epoch (see RmcUtcSeconds).
std::optional<qint64> SentenceTime(const QList<QByteArray>& fields)
{
    if (fields.size() <= kFieldDate)
        return std::nullopt;
    return RmcUtcSeconds(fields[kFieldTime].trimmed(), fields[kFieldDate].trimmed());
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
