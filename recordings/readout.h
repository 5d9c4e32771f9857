#pragma once
// What the once-a-second playback readout and the drive summary show, as texts and indexes;
// the main window only puts them on screen.

#include "playback/mediatime.h"

#include <QString>
#include <QtGlobal>

namespace talvo {

struct TelemetryTables;

// The speedometer has this many needle positions, 0 to 87.
constexpr int kNeedlePositions = 88;

// The needle for a speed: trunc(v / 2.5) - 1, so 1 and 2 km/h still show position 0, 6 km/h
// shows 1 and 100 km/h shows 39; limited to 0 .. kNeedlePositions - 1.
int NeedleIndex(int speedKmh);

// "mm:ss / mm:ss" of the current second and the duration; minutes are not wrapped at 60.
QString TimeReadoutText(int currentSecond, int durationSeconds);
// "%d km/h".
QString SpeedReadoutText(int speedKmh);
// "%.2f km " of the total distance; "0 km " (the label's reset text) while nothing was driven.
QString DistanceSummaryText(double metres);
// "%d / %d km/h " of the average and maximum speed.
QString SpeedSummaryText(int averageKmh, int maximumKmh);

// The speed of a second; 0 without a speed table or outside it.
int SpeedAt(const TelemetryTables& tables, int second);
// The seek bar's position of a second; 0 outside the table.
int SeekBarPositionAt(const TelemetryTables& tables, int second);

// One tick of the readout, for a play position in milliseconds.
struct PlaybackReadout
{
    int currentSecond = 0;
    bool ended = false; // the current second reached the duration: move on, show nothing else
    int needle = 0;
    QString timeText;
    QString speedText;
    int seekBarPosition = 0; // applied unless the user is dragging the seek bar
};
PlaybackReadout ComputePlaybackReadout(MediaTime position, const TelemetryTables& tables);

} // namespace talvo
