#include "recordings/recordingtelemetry.h"

#include "playback/textsamplereader.h"
#include "recordings/freegps.h"
#include "recordings/sidecarnmea.h"

namespace talvo {

std::vector<PositionSource> PositionSourcesFor(const QString& path, int durationSeconds)
{
    return {
        [path, durationSeconds](TelemetryDecoder& decoder) {
            for (const FreeGpsPosition& position : FreeGpsPositionsFor(path, durationSeconds))
                decoder.addPosition(position.timeMs, position.fix);
        },
        [path, durationSeconds](TelemetryDecoder& decoder) {
            decoder.addSamples(SidecarSamplesFor(path, durationSeconds));
        },
    };
}

TelemetryTables ReadRecordingTelemetry(const QString& path)
{
    TextSampleReader reader;
    if (!reader.open(path))
        return {};
    const qint64 durationMs = reader.durationMs();
    return LoadTelemetry(
        durationMs,
        [&reader](char* buffer, int* size, int* timeMs) {
            return reader.readSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
        },
        nullptr, PositionSourcesFor(path, static_cast<int>(durationMs / 1000)));
}

} // namespace talvo
