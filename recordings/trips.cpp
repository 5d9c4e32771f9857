#include "recordings/trips.h"

#include "recordings/recordingnames.h"

#include <QDateTime>

namespace talvo {

qint64 TripStartMs(double recId)
{
    const QDateTime local = RecordingStartTime(recId);
    if (!local.isValid())
        return -1;
    // The camera's clock read as it stands: a drive through a change of summer time would
    // otherwise seem to jump an hour between two pieces.
    return QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch();
}

bool ContinuesTrip(const TripPiece& previous, const TripPiece& next)
{
    if (previous.startMs < 0 || next.startMs < 0 || previous.durationMs <= 0)
        return false;
    if (previous.cameras <= 0 || previous.cameras != next.cameras)
        return false;
    // Names count whole seconds: a piece that starts in the same second as the one before it is
    // another camera's file of the same moment, not the drive going on.
    const qint64 after = next.startMs - previous.startMs;
    return after > 0 && after <= previous.durationMs + kTripGapMs;
}

std::pair<int, int> TripAround(const std::vector<TripPiece>& pieces, int line)
{
    const int count = static_cast<int>(pieces.size());
    if (line < 0 || line >= count)
        return {-1, -1};
    int first = line;
    while (first > 0 && ContinuesTrip(pieces[static_cast<std::size_t>(first - 1)],
                                      pieces[static_cast<std::size_t>(first)]))
        --first;
    int last = line;
    while (last + 1 < count && ContinuesTrip(pieces[static_cast<std::size_t>(last)],
                                             pieces[static_cast<std::size_t>(last + 1)]))
        ++last;
    return {first, last};
}

} // namespace talvo
