#pragma once
// NMEA sentences for the telemetry tests, with the checksum a receiver puts on them, and the
// seconds of the samples read from them.

#include "recordings/telemetry.h"

#include <QByteArray>

#include <vector>

namespace talvo::test {

// "$" body "*hh".
inline QByteArray WithChecksum(const QByteArray& body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

// The whole seconds of the samples' times, in order.
inline std::vector<int> SecondsOf(const std::vector<TelemetrySample>& samples)
{
    std::vector<int> seconds;
    for (const TelemetrySample& s : samples)
        seconds.push_back(static_cast<int>(s.timeMs / 1000));
    return seconds;
}

} // namespace talvo::test
