#pragma once
// Trips: the recordings a camera cut one drive into. A line of the play order continues the trip
// of the line before it when it starts, by its name's date and time, after that recording's start
// and at most its duration plus two seconds later, with the same number of cameras. Only the
// next line in the play order can continue a trip, so reversed date order (the drive backwards)
// and a filtered category between two pieces both end one.

#include <QtGlobal>

#include <utility>
#include <vector>

namespace talvo {

// What the rule needs to know of one recording.
struct TripPiece
{
    qint64 startMs = -1;   // local start time from the name, in ms since the epoch; -1 unknown
    qint64 durationMs = 0; // the container's duration
    int cameras = 0;       // video streams shown (1 or 2); 0 unknown
};

// How long after its predecessor's end a recording may start and still belong to its trip.
constexpr qint64 kTripGapMs = 2000;

// The start time of a recording's RecId (YYMMDDhhmmss) in ms since the epoch; -1 when it is no
// date.
qint64 TripStartMs(double recId);

// Whether `next` continues the drive `previous` was recorded in.
bool ContinuesTrip(const TripPiece& previous, const TripPiece& next);

// The first and last line of the trip holding `line`, one piece per line of the play order.
// A line out of range gives {-1, -1}.
std::pair<int, int> TripAround(const std::vector<TripPiece>& pieces, int line);

} // namespace talvo
