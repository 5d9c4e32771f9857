#include "recordings/recordingtelemetry.h"

#include "playback/textsamplereader.h"
#include "recordings/camerasidecars.h"
#include "recordings/freegps.h"
#include "recordings/sidecarnmea.h"

#include <algorithm>

namespace talvo {

std::vector<PositionSource> PositionSourcesFor(const QString& path, int durationSeconds)
{
    return {
        // A camera with a file per camera: its G-sensor and positions beside the files.
        [path](TelemetryDecoder& decoder) { AddCameraSidecars(path, decoder); },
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
    return ReadRecordingTrack(path).tables;
}

RecordingTrack ReadRecordingTrack(const QString& path)
{
    TextSampleReader reader;
    if (!reader.open(path))
        return {};
    RecordingTrack track;
    track.durationMs = reader.durationMs();
    // Counted as the player counts them: the first two pictures are shown.
    for (const StreamInfo& stream : reader.streams())
        track.cameras += stream.kind == StreamInfo::Video ? 1 : 0;
    track.cameras = std::min(track.cameras, 2);
    track.tables = LoadTelemetry(
        track.durationMs,
        [&reader](char* buffer, int* size, int* timeMs) {
            return reader.readSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
        },
        nullptr, PositionSourcesFor(path, static_cast<int>(track.durationMs / 1000)));
    return track;
}

} // namespace talvo
