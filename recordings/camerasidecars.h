#pragma once
// The sidecar files of cameras that write a file per camera (name layout E, see
// recordings/cameranames.h): beside "<moment>_<kind><camera>.mp4" they keep, under the stem
// without the camera letter,
//   ".gps"  the receiver's NMEA sentences, one a line, each after the Unix time in milliseconds
//           in square brackets ("[1768347012000]$GPRMC,..."), blank lines between;
//   ".3gf"  the G-sensor: records of 10 bytes, big-endian, a u32 time in milliseconds from the
//           recording's start and three s16 axes (x along the car, y across, z up).
// Read only when the recording's own track gives no position.

#include "recordings/telemetry.h"
#include "recordings/telemetrysample.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace talvo {

// The recording's sidecar of that extension (".gps", ".3gf"; either case), a regular file; empty
// when the recording is no layout E file or has none.
QString CameraSidecarPath(const QString& recordingPath, const char* extension);

// The RMC sentences ($GPRMC, $GNRMC) of a .gps text as samples of the recording's seconds. A line's
// time is its bracketed Unix time less startMs (the recording's start as Unix time); when no line
// falls within the recording that way (a camera clock in another time zone), less the first
// line's time instead. The text is walked in place: lines of other sentences, without a bracketed
// time, longer than a sentence can be, without a checksum that matches (a line cut short), or outside
// 0 .. durationSeconds are passed over. CR, LF and CR LF all end a line; the text may be UTF-8,
// with or without a byte-order mark, or UTF-16 (see SidecarText).
std::vector<TelemetrySample> GpsSidecarSamples(QByteArrayView text, qint64 startMs, int durationSeconds);

struct GSensorRecord
{
    quint32 timeMs = 0;
    GSensorAxes axes;
};
// The records of a .3gf file within 0 .. durationSeconds; a cut last record is dropped. Times are
// from the recording's start; a file whose first record lies past the recording counts them from
// that record instead.
std::vector<GSensorRecord> GSensorSidecarRecords(QByteArrayView bytes, int durationSeconds);

// Adds the recording's .3gf and .gps sidecars to the decoder, when it has them. Files above
// 64 MiB are not read.
void AddCameraSidecars(const QString& recordingPath, TelemetryDecoder& decoder);

} // namespace talvo
