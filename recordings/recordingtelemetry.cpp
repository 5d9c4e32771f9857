/*
 * Reads a recording's telemetry by making the stream parser the sample source of LoadTelemetry,
 * with a list of further sources for a text track that gives no position. Every read loads a
 * parser of its own and ends in TablesOf; the duration comes either from the caller or from the
 * container. A failed load returns an empty result before any source is tried.
 */
#include "recordings/recordingtelemetry.h"

#include "playback/streamparser.h"
#include "recordings/camerasidecars.h"
#include "recordings/freegps.h"
#include "recordings/sidecarnmea.h"

#include <algorithm>

namespace talvo {

std::vector<PositionSource> PositionSourcesFor(const QString& path, int durationSeconds)
{
    // The lambdas hold copies of their arguments, since they run after this function has returned.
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

namespace {

TelemetryTables TablesOf(CStreamParser& parser, const QString& path, qint64 durationMs)
{
    return LoadTelemetry(
        durationMs,
        [&parser](char* buffer, int* size, int* timeMs) {
            // Non-zero ends LoadTelemetry's loop, so an error finishes the text track just as its
            // end does.
            return parser.ReadTextSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
        },
        nullptr, PositionSourcesFor(path, static_cast<int>(durationMs / 1000)));
}

} // namespace

TelemetryTables ReadRecordingTelemetry(const QString& path, qint64 durationMs)
{
    CStreamParser parser;
    if (IsFailure(parser.Load(path)))
        return {};
    return TablesOf(parser, path, durationMs);
}

RecordingTrack ReadRecordingTrack(const QString& path)
{
    // The player's own parser: the cameras are counted as the player counts them.
    CStreamParser parser;
    if (IsFailure(parser.Load(path)))
        return {};
    RecordingTrack track;
    track.durationMs = parser.durationMs();
    // More than two video pins still count as two cameras.
    track.cameras = std::min(CountVideoPins(parser.pins()), 2);
    track.tables = TablesOf(parser, path, track.durationMs);
    return track;
}

} // namespace talvo
