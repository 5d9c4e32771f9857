#pragma once
// Positions and durations of a recording, one unit from the graph up to the windows: counts of
// 100 ns, the graph interface's own unit. A typed duration, so that milliseconds and seconds are
// only ever converted by the type, never by hand. The conversions saturate: a damaged header can
// claim a duration of centuries, and no arithmetic on it may overflow.

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <limits>
#include <ratio>

namespace talvo {

using MediaTime = std::chrono::duration<qint64, std::ratio<1, 10'000'000>>;

namespace mediatime_detail {

// value × factor, held to what a qint64 can count.
constexpr qint64 SaturatedProduct(qint64 value, qint64 factor)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const qint64 limit = kMax / factor;
    return std::clamp(value, -limit, limit) * factor;
}

} // namespace mediatime_detail

// Whole milliseconds and whole seconds of a time (towards zero), as the displays count them.
constexpr qint64 MsOf(MediaTime time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}
constexpr int SecondsOf(MediaTime time)
{
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    return static_cast<int>(std::clamp<qint64>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
constexpr MediaTime Milliseconds(qint64 ms)
{
    return MediaTime(mediatime_detail::SaturatedProduct(ms, 10'000));
}
constexpr MediaTime Seconds(qint64 seconds)
{
    return MediaTime(mediatime_detail::SaturatedProduct(seconds, 10'000'000));
}
// A time as GStreamer counts it (nanoseconds), and back.
constexpr qint64 NanosecondsOf(MediaTime time)
{
    return mediatime_detail::SaturatedProduct(time.count(), 100);
}
constexpr MediaTime FromNanoseconds(qint64 ns)
{
    return std::chrono::duration_cast<MediaTime>(std::chrono::nanoseconds(ns));
}

} // namespace talvo
