#pragma once
// NMEA sentences for the telemetry tests, with the checksum a receiver puts on them.

#include <QByteArray>

namespace talvo::test {

// "$" body "*hh".
inline QByteArray WithChecksum(const QByteArray& body)
{
    unsigned sum = 0;
    for (const char c : body)
        sum ^= static_cast<unsigned char>(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

} // namespace talvo::test
