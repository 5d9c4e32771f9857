// The telemetry decoder on arbitrary samples. Input: 4 bytes of duration (ms, little-endian,
// cut to an hour), then samples, each 2 bytes of time (in 50 ms steps), 2 bytes of length and
// that many bytes, copied into a zero-filled sample buffer as the engine hands them out.
#include "fuzzinput.h"
#include "recordings/telemetry.h"
#include "recordings/telemetrysample.h"

#include <cmath>
#include <cstring>

using namespace talvo;

namespace {

quint32 little(const uint8_t* data, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | data[i];
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    TelemetryDecoder decoder(little(data, 4) % 3600000);
    size_t at = 4;
    char buffer[kTelemetrySampleSize];
    while (at + 4 <= size) {
        const quint32 timeMs = little(data + at, 2) * 50;
        const size_t length = std::min<size_t>(little(data + at + 2, 2), size - at - 4);
        at += 4;
        std::memset(buffer, 0, sizeof buffer);
        std::memcpy(buffer, data + at, std::min<size_t>(length, sizeof buffer));
        at += length;

        // The single-sample decoders as the tables use them, then the tables themselves.
        const QByteArrayView sample(buffer, sizeof buffer);
        switch (ClassifySample(sample)) {
        case SampleForm::GpsText:
            DecodeGprmc(RmcSentence(QString::fromUtf8(SampleText(sample))));
            break;
        case SampleForm::GSensorText:
            ImpactOf(DecodeGSensorText(SampleText(sample)));
            break;
        case SampleForm::GSensorBytes:
            ImpactOf(DecodeGSensorBytes(sample));
            break;
        case SampleForm::FixLine:
            DecodeFixLine(SampleText(sample));
            break;
        case SampleForm::Other:
            break;
        }
        decoder.addSample(buffer, timeMs);
    }
    // Whatever the samples say, every position the map and the distance get is on the globe.
    const TelemetryTables tables = decoder.finish();
    for (const GeoPoint& point : tables.gps) {
        if (std::abs(point.latitude) > 90 || std::abs(point.longitude) > 180)
            __builtin_trap();
    }
    return 0;
}
