/*
 * Turns the two sidecar files beside a layout E recording into telemetry for a decoder.
 * AddCameraSidecars drives the work: it looks up each path, reads the file whole and passes the
 * bytes to a parser that does no file access itself. Both parsers rebase times onto the
 * recording's start and drop what falls outside the duration plus one second. The two sidecars are
 * independent, so a missing or unreadable one does not hold back the other.
 */
#include "recordings/camerasidecars.h"

#include "core/wholefile.h"
#include "recordings/cameranames.h"
#include "recordings/recordingnames.h"
#include "recordings/sidecarnmea.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace talvo {
namespace {

constexpr qint64 kMaxSidecarBytes = 64 * 1024 * 1024;
// A sentence is at most 82 characters; with its bracketed time and some slack a line is far
// shorter than this.
constexpr qsizetype kMaxLine = 256;
constexpr qsizetype kRecordBytes = 10;

// Each byte is widened to quint32 before its shift; left as uchar it would promote to int, and a
// top byte of 0x80 or more would shift into the sign bit.
quint32 bigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

qint16 bigEndian16(const uchar* p)
{
    // The cast gives the sign back: bytes FF 38 make 0xFF38, which becomes -200.
    return static_cast<qint16>((quint16(p[0]) << 8) | quint16(p[1]));
}

struct TimedSentence
{
    qint64 unixMs;
    // A view, not a copy, so it holds only while the text it was cut from is alive.
    QByteArrayView sentence;
};

// "[digits]$GPRMC..." or "[digits]$GNRMC...", checked; nothing for any other line.
std::optional<TimedSentence> readLine(QByteArrayView line)
{
    if (line.size() > kMaxLine || line.size() < 3 || line[0] != '[')
        return std::nullopt;
    const qsizetype close = line.indexOf(']');
    // With no bracket found close is -1, and "[]" gives 1; both are refused here, before the digit
    // loop.
    if (close < 2 || close > 20)
        return std::nullopt;
    qint64 unixMs = 0;
    for (qsizetype i = 1; i < close; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return std::nullopt;
        unixMs = unixMs * 10 + (line[i] - '0');
    }
    const QByteArrayView sentence = line.sliced(close + 1).trimmed();
    // These files write a checksum on every sentence, so one without it was cut short.
    if (!(sentence.startsWith("$GPRMC") || sentence.startsWith("$GNRMC")) ||
        CheckNmeaChecksum(sentence) != NmeaChecksum::Holds)
        return std::nullopt;
    return TimedSentence{unixMs, sentence};
}

} // namespace

QString CameraSidecarPath(const QString& recordingPath, const char* extension)
{
    const QFileInfo recording(recordingPath);
    const auto name = ParseCameraFileName(recording.fileName(), {});
    if (!name || name->layout != 'E')
        return {};
    // The stem without its camera letter.
    const QString stem = recording.path() + QLatin1Char('/') + recording.completeBaseName().chopped(1);
    const QString lower = QString::fromLatin1(extension).toLower();
    // On a case-sensitive file system a mixed-case ending such as ".Gps" is not found. When both
    // spellings exist the lower-case file wins.
    for (const QString& suffix : {lower, lower.toUpper()}) {
        const QString path = stem + suffix;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::vector<TelemetrySample> GpsSidecarSamples(QByteArrayView text, qint64 startMs, int durationSeconds)
{
    // The views in sentences may point into this buffer, so it must outlive them. The samples copy
    // their bytes and depend on neither.
    QByteArray converted;
    std::vector<TimedSentence> sentences;
    ForEachTextLine(SidecarText(text, &converted), [&sentences](QByteArrayView line) {
        if (const auto sentence = readLine(line))
            sentences.push_back(*sentence);
    });
    // Times past the tables would wrap when narrowed to the samples' 32-bit milliseconds.
    const qint64 endMs = (qint64(std::clamp(durationSeconds, 0, kMaxTableSeconds)) + 1) * 1000;
    // The end is exclusive and a second past the duration: 60 seconds accept 0 to 60999 ms.
    const auto within = [endMs](qint64 ms) { return ms >= 0 && ms < endMs; };
    // One line in range is enough to keep startMs for the whole file. With a duration of 60 and
    // lines beginning 3600000 ms after startMs, none fits, so the first line becomes 0 and one a
    // second later 1000.
    qint64 origin = startMs;
    if (!sentences.empty() &&
        std::none_of(sentences.begin(), sentences.end(), [&](const TimedSentence& s) { return within(s.unixMs - startMs); }))
        origin = sentences.front().unixMs;
    std::vector<TelemetrySample> samples;
    for (const TimedSentence& s : sentences) {
        const qint64 ms = s.unixMs - origin;
        if (within(ms))
            samples.push_back({QByteArray(s.sentence.data(), s.sentence.size()), static_cast<quint32>(ms)});
    }
    return samples;
}

std::vector<GSensorRecord> GSensorSidecarRecords(QByteArrayView bytes, int durationSeconds)
{
    std::vector<GSensorRecord> records;
    // Fewer than ten bytes give 0 and return before the first record is read below.
    const qsizetype count = bytes.size() / kRecordBytes;
    if (count == 0)
        return records;
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const quint64 endMs = (quint64(std::max(durationSeconds, 0)) + 1) * 1000;
    const quint32 first = bigEndian32(data);
    // For 60 seconds endMs is 61000: a first time of 250000 becomes the origin and a record at
    // 250100 lands at 100, while a first time of 500 leaves the origin at 0.
    const quint32 origin = first >= endMs ? first : 0;
    // Room for at most one record per 10 ms, so a long file with a short duration does not reserve
    // for records that will be dropped. It is no limit; the vector can still grow.
    records.reserve(static_cast<std::size_t>(std::min<qsizetype>(count, endMs / 10 + 1)));
    for (qsizetype i = 0; i < count; ++i) {
        const uchar* record = data + i * kRecordBytes;
        const quint32 time = bigEndian32(record);
        // The earlier time is tested first because the subtraction is unsigned and would wrap to a
        // huge value.
        if (time < origin || quint64(time - origin) >= endMs)
            continue;
        records.push_back({time - origin,
                           GSensorAxes{bigEndian16(record + 4), bigEndian16(record + 6), bigEndian16(record + 8)}});
    }
    return records;
}

void AddCameraSidecars(const QString& recordingPath, TelemetryDecoder& decoder)
{
    const int duration = decoder.duration();
    if (const QString path = CameraSidecarPath(recordingPath, ".3gf"); !path.isEmpty()) {
        if (const auto bytes = ReadWholeFile(path, kMaxSidecarBytes)) {
            for (const GSensorRecord& record : GSensorSidecarRecords(*bytes, duration))
                decoder.addGSensor(record.timeMs, record.axes.x, record.axes.y, record.axes.z);
        }
    }
    if (const QString path = CameraSidecarPath(recordingPath, ".gps"); !path.isEmpty()) {
        const auto name = ParseCameraFileName(QFileInfo(recordingPath).fileName(), {});
        // The .gps lines carry absolute times, so without a valid start none are added. The .3gf
        // times are relative and need no start.
        const QDateTime start = name ? RecordingStartTime(name->recId) : QDateTime();
        if (const auto text = ReadWholeFile(path, kMaxSidecarBytes); text && start.isValid())
            decoder.addSamples(GpsSidecarSamples(*text, start.toMSecsSinceEpoch(), duration));
    }
}

} // namespace talvo
