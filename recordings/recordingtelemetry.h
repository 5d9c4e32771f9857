#pragma once
// Where a recording's telemetry comes from. Its own text track first; when that gives no position,
// the sources cameras without one use, in this order: the .3gf and .gps files of a camera with a
// file per camera, binary GPS blocks inside an MP4, then a sidecar NMEA file beside the recording.

#include "recordings/telemetry.h"

#include <QString>

#include <vector>

namespace talvo {

// The position sources tried after the text track of the recording at path, in order.
std::vector<PositionSource> PositionSourcesFor(const QString& path, int durationSeconds);

// The telemetry tables of a recording read from its files alone, without a player: the duration
// is the container's. Empty tables when the file cannot be read as a recording.
TelemetryTables ReadRecordingTelemetry(const QString& path);
// The same for the duration a player gives it (the tables cover its seconds).
TelemetryTables ReadRecordingTelemetry(const QString& path, qint64 durationMs);

// The same with what a trip needs to know of the recording: its duration in milliseconds and the
// cameras it shows (1 or 2; 0 when the file cannot be read).
struct RecordingTrack
{
    qint64 durationMs = 0;
    int cameras = 0;
    TelemetryTables tables;
};
RecordingTrack ReadRecordingTrack(const QString& path);

} // namespace talvo
