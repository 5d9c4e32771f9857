#pragma once
// A recording's GPS track written out for other programs: GPX 1.1 (one track, one segment, a point
// per second with a position, its time in UTC and its speed in km/h in an element of our own
// namespace) or KML 2.2 (the track as a line, with start and end points). No widgets: the main
// window asks for the file name and shows the messages.

#include "recordings/telemetry.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class QIODevice;

namespace talvo {

enum class TrackFormat
{
    Gpx,
    Kml,
};

// The namespace of our GPX extension element `speedKmh`: the second's speed in whole km/h, as the
// camera's tables hold it (0 also when the second had none).
inline constexpr char16_t kTrackExtensionNamespace[] = u"https://www.talvo.example/xmlns/track/1";

// One second of the track that had a position.
struct TrackPoint
{
    int second = 0; // from the start of the recording
    double latitude = 0;
    double longitude = 0;
    std::optional<int> speedKmh;
};

// What a track file says besides its points.
struct TrackInfo
{
    QString name;    // the recording's file stem
    QDateTime start; // the recording's first second, local, UTC or offset; invalid: no times written
    QString startName = QStringLiteral("Start"); // the KML start and end points
    QString endName = QStringLiteral("End");
};

// The seconds of the tables that have a position, in order. Both angles zero is no position, and
// so is an angle no place on the earth has (a garbled sentence can give one).
std::vector<TrackPoint> TrackPointsOf(const TelemetryTables& tables);

// Write the whole document to an open device; false when the device refused a write. Points are
// written as given (an empty list gives an empty segment, and a KML without a line).
bool WriteGpx(QIODevice& device, const TrackInfo& info, const std::vector<TrackPoint>& points);
bool WriteKml(QIODevice& device, const TrackInfo& info, const std::vector<TrackPoint>& points);

enum class TrackExportStatus
{
    Written,
    NoPosition, // nothing to write: no file is created or touched
    NotWritten, // the file could not be written; error says why
};

struct TrackExportResult
{
    TrackExportStatus status = TrackExportStatus::NotWritten;
    QString error;
};

// Writes the track of `tables` to path as a whole or not at all: a file that was there stays as it
// was when writing fails.
TrackExportResult ExportTrack(const QString& path, TrackFormat format, const TrackInfo& info,
                              const TelemetryTables& tables);

// "gpx" or "kml".
QString TrackFileSuffix(TrackFormat format);
// The format a file name's extension names, in any letter case; none for another extension.
std::optional<TrackFormat> TrackFormatOfName(const QString& path);

// What a save dialog's answer means: a ".gpx" or ".kml" typed by the user decides the format;
// otherwise the chosen filter does, and its extension is appended.
struct TrackFileChoice
{
    QString path;
    TrackFormat format = TrackFormat::Gpx;
};
TrackFileChoice ResolveTrackFile(const QString& chosenPath, TrackFormat filterFormat);

} // namespace talvo
