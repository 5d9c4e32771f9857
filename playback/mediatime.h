#pragma once
// Positions and durations of a recording, one unit from the graph up to the windows: counts of
// 100 ns, the graph interface's own unit. A typed duration, so that milliseconds and seconds are
// only ever converted by the type, never by hand.

#include <QtGlobal>

#include <chrono>
#include <ratio>

namespace talvo {

using MediaTime = std::chrono::duration<qint64, std::ratio<1, 10'000'000>>;

// Whole milliseconds and whole seconds of a time (towards zero), as the displays count them.
constexpr qint64 MsOf(MediaTime time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}
constexpr int SecondsOf(MediaTime time)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(time).count());
}
constexpr MediaTime Milliseconds(qint64 ms)
{
    return std::chrono::milliseconds(ms);
}
constexpr MediaTime Seconds(qint64 seconds)
{
    return std::chrono::seconds(seconds);
}
// A time as GStreamer counts it (nanoseconds), and back.
constexpr qint64 NanosecondsOf(MediaTime time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
}
constexpr MediaTime FromNanoseconds(qint64 ns)
{
    return std::chrono::duration_cast<MediaTime>(std::chrono::nanoseconds(ns));
}

} // namespace talvo
