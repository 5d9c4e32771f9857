/*
 * Turns time-stamped samples into per-second tables of position, speed, G-sensor and impact, with
 * distance and speed totals. A sample is classified by its form, decoded and written at its whole
 * second; fixes from text, fix lines and other sources all meet in addFix, which also keeps the
 * running totals. The tables are sized on construction, and finish() comes last, because scaling
 * and gap filling need all samples read. Fallback sources write into the same decoder, so what the
 * text track gave is kept unless they overwrite it.
 */
#include "recordings/telemetry.h"

#include "recordings/geodesic.h"
#include "recordings/seekbar.h"
#include "recordings/telemetrysample.h"

#include <QString>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace talvo {
namespace {

constexpr int kImpactScaleUnit = 30;
constexpr int kGapFillMaxSeconds = 2;
constexpr int kGapFillMinSpeed = 5;
constexpr qint64 kMsPerSecond = 1000;

int durationSeconds(qint64 durationMs)
{
    // Whole seconds only: 59,900 ms gives 59. The cap is applied in 64 bits, before the value is
    // narrowed to int.
    const qint64 seconds = durationMs / kMsPerSecond;
    return seconds < 1 ? 0 : static_cast<int>(std::min<qint64>(seconds, kMaxTableSeconds));
}

} // namespace

void ScaleImpacts(std::vector<int>& impact, int lastSecond, int byteImpactMaximum)
{
    if (byteImpactMaximum <= kImpactScaleUnit)
        return;
    // Integer division: a maximum of 100 gives factor 3 and becomes 33, while one of 59 gives
    // factor 1 and leaves the table alone.
    const int factor = byteImpactMaximum / kImpactScaleUnit;
    if (factor <= 1)
        return;
    const int last = std::min<int>(lastSecond, static_cast<int>(impact.size()) - 1);
    for (int i = 0; i <= last; ++i)
        impact[i] /= factor;
}

void FillSpeedGaps(std::vector<int>& speed, int lastSecond)
{
    const int last = std::min<int>(lastSecond, static_cast<int>(speed.size()) - 1);
    int filled = 0;
    for (int i = 0; i <= last; ++i) {
        if (speed[i] > 0) {
            // Repeats the last speed over a short dropout while the car was clearly moving: 50,
            // 52, 0, 0, 0 becomes 50, 52, 52, 52, 0. The limit holds until a real speed resets the
            // count, so a longer stop still shows as 0. Second 1 has only one earlier second to
            // check.
            filled = 0;
        } else if (i > 0 && filled < kGapFillMaxSeconds && speed[i - 1] > kGapFillMinSpeed &&
                   (i == 1 || speed[i - 2] > kGapFillMinSpeed)) {
            speed[i] = speed[i - 1];
            ++filled;
        }
    }
}

TelemetryDecoder::TelemetryDecoder(qint64 durationMs)
{
    m_tables.duration = durationSeconds(durationMs);
    // Built even for a recording under one second, whose other tables stay empty.
    m_tables.seekBar = BuildSeekBarTable(m_tables.duration);
    if (m_tables.duration < 1)
        return;
    // One more than the duration, because a sample at exactly the last second is still accepted.
    const size_t entries = static_cast<size_t>(m_tables.duration) + 1;
    m_tables.gsensor.resize(entries);
    m_tables.gps.resize(entries);
    m_tables.impact.resize(entries);
    m_tables.speed.resize(entries);
}

int TelemetryDecoder::secondOf(quint32 timeMs)
{
    if (!m_tables.hasTables())
        return -1;
    const int second = static_cast<int>(timeMs / kMsPerSecond);
    // Noted before the range test; finish() scales impacts and fills speeds no further than this
    // second.
    m_lastSecond = second;
    return second > m_tables.duration ? -1 : second;
}

void TelemetryDecoder::addSample(const char* buffer, quint32 timeMs)
{
    const int second = secondOf(timeMs);
    if (second < 0)
        return;

    // The view spans the full sample size whatever the real length, so callers must pass a buffer
    // that large with its unused tail zeroed.
    const QByteArrayView sample(buffer, kTelemetrySampleSize);
    switch (ClassifySample(sample)) {
    case SampleForm::GpsText:
        addGpsText(buffer, second);
        break;
    case SampleForm::GSensorText: {
        const GSensorAxes axes = DecodeGSensorText(SampleText(sample));
        m_tables.gsensor[second] = {second, axes.x, axes.y, axes.z};
        // Text impacts are capped here and do not raise the byte maximum, so a recording with text
        // readings alone is never scaled.
        m_tables.impact[second] = std::min(ImpactOf(axes), kTextImpactLimit);
        break;
    }
    case SampleForm::GSensorBytes: {
        const GSensorAxes axes = DecodeGSensorBytes(sample);
        m_tables.gsensor[second] = {second, axes.x, axes.y, axes.z};
        m_tables.impact[second] = ImpactOf(axes);
        m_byteImpactMaximum = std::max(m_byteImpactMaximum, m_tables.impact[second]);
        break;
    }
    case SampleForm::FixLine:
        if (const auto fix = DecodeFixLine(SampleText(sample)))
            addFix(*fix, second);
        break;
    case SampleForm::Other:
        break;
    }
}

void TelemetryDecoder::addGpsText(const char* buffer, int second)
{
    const QByteArrayView text = SampleText(QByteArrayView(buffer, kTelemetrySampleSize));
    const QString sentences = QString::fromUtf8(text);
    if (const auto fix = DecodeGprmc(RmcSentence(sentences)))
        addFix(*fix, second);
}

void TelemetryDecoder::addPosition(quint32 timeMs, const GprmcFix& fix)
{
    const int second = secondOf(timeMs);
    if (second >= 0)
        addFix(fix, second);
}

void TelemetryDecoder::addGSensor(quint32 timeMs, int x, int y, int z)
{
    const int second = secondOf(timeMs);
    if (second < 0)
        return;
    const GSensorAxes axes{x, y, z};
    const int impact = ImpactOf(axes);
    const GSensorSample& kept = m_tables.gsensor[static_cast<std::size_t>(second)];
    // With several readings in one second the strongest stays: an impact of 9 after 12 is dropped,
    // and so is an equal one. A stored reading of 0, 0, 0 counts as an empty place and is
    // replaced. This differs from addSample, where the later reading wins.
    if (kept.x != 0 || kept.y != 0 || kept.z != 0) {
        if (impact <= m_tables.impact[static_cast<std::size_t>(second)])
            return;
    }
    m_tables.gsensor[static_cast<std::size_t>(second)] = {second, x, y, z};
    m_tables.impact[static_cast<std::size_t>(second)] = impact;
    m_byteImpactMaximum = std::max(m_byteImpactMaximum, impact);
}

void TelemetryDecoder::addFix(const GprmcFix& fix, int second)
{
    // Both coordinates must be non-zero. A track holding only zero fixes therefore still lets
    // LoadTelemetry try its fallbacks.
    if (fix.latitudeUnits != 0 && fix.longitudeUnits != 0)
        m_hasPosition = true;
    const GeoPoint point{fix.latitude, fix.longitude};
    // A later fix in the same second replaces this entry, yet each fix still adds to the distance
    // and the speed totals.
    m_tables.gps[second] = point;
    // A fix at exactly 0 breaks the chain: no distance to it, and none from it to the next.
    if (m_previousFix.latitude != 0 && m_previousFix.longitude != 0 && fix.latitudeUnits != 0 &&
        fix.longitudeUnits != 0) {
        m_tables.totals.distance += GeodesicDistance(m_previousFix.latitude, m_previousFix.longitude,
                                                     point.latitude, point.longitude);
    }
    // Stored even when it is a zero fix, which is what stops the next fix from measuring across
    // the gap.
    m_previousFix = point;

    m_tables.speed[second] = fix.speedKmh;
    // Standing still is left out of the average: speeds 0, 40 and 60 give 50, not 33.
    if (fix.speedKmh > 0) {
        ++m_speedCount;
        m_speedSum += fix.speedKmh;
    }
    m_tables.totals.maximumSpeed = std::max(m_tables.totals.maximumSpeed, fix.speedKmh);
}

TelemetryTables TelemetryDecoder::finish()
{
    if (m_tables.hasTables()) {
        // A sample past the end still counts as the last one read, but the tables end at the
        // duration.
        const int last = std::min(m_lastSecond, m_tables.duration);
        // The greatest byte impact is known only now. Text impacts in the same table are divided
        // by the same factor.
        ScaleImpacts(m_tables.impact, last, m_byteImpactMaximum);
        if (m_speedCount > 0) {
            m_tables.totals.averageSpeed = static_cast<int>(m_speedSum / m_speedCount);
            FillSpeedGaps(m_tables.speed, last);
        }
    }
    // Moving avoids copying the tables but leaves the member unspecified, so it is replaced by a
    // fresh one that keeps just the duration.
    TelemetryTables tables = std::move(m_tables);
    m_tables = TelemetryTables();
    m_tables.duration = tables.duration;
    return tables;
}

void TelemetryDecoder::addSamples(const std::vector<TelemetrySample>& samples)
{
    // Each in a zero-filled sample buffer, as the engine hands samples out.
    std::array<char, kTelemetrySampleSize> buffer;
    for (const TelemetrySample& sample : samples) {
        buffer.fill(0);
        // A sample longer than the buffer is cut to fit.
        const qsizetype size = std::min<qsizetype>(sample.bytes.size(), kTelemetrySampleSize);
        std::memcpy(buffer.data(), sample.bytes.constData(), static_cast<size_t>(size));
        addSample(buffer.data(), sample.timeMs);
    }
}

TelemetryTables LoadTelemetry(qint64 durationMs, const TelemetrySampleSource& next, int* sampleCount,
                              const std::vector<PositionSource>& fallbacks)
{
    TelemetryDecoder decoder(durationMs);
    std::array<char, kTelemetrySampleSize> buffer;
    int count = 0;
    for (;;) {
        // A short sample must not be followed by bytes of the one before it, since the decoder
        // looks at the whole buffer.
        buffer.fill(0);
        int size = kTelemetrySampleSize;
        int timeMs = 0;
        if (next(buffer.data(), &size, &timeMs) != 0)
            break;
        decoder.addSample(buffer.data(), static_cast<quint32>(timeMs));
        ++count;
    }
    // Counts text track samples alone; whatever the fallbacks add is not included.
    if (sampleCount)
        *sampleCount = count;
    for (const PositionSource& fallback : fallbacks) {
        // Tested before each source, so the first one that yields a position ends the search and
        // none runs when the text track had one.
        if (decoder.hasPosition())
            break;
        fallback(decoder);
    }
    return decoder.finish();
}

TelemetryTables DecodeTelemetry(qint64 durationMs, const std::vector<TelemetrySample>& samples)
{
    // Samples already in memory take the same path as a track, but with no fallback when they hold
    // no position.
    TelemetryDecoder decoder(durationMs);
    decoder.addSamples(samples);
    return decoder.finish();
}

} // namespace talvo
