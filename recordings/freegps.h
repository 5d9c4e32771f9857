#pragma once
// Binary GPS records that many cameras write into their MP4s instead of a text track: a "gps "
// box in "moov" lists where "free" boxes holding "freeGPS " blocks lie in the file, one block a
// second. The unscrambled layouts are read: four of fixed fields (UTC time and date as 32-bit
// little-endian numbers, fix status and hemispheres as letters, latitude/longitude as ddmm.mmmm
// and the speed as 32-bit floats, each layout with its own places; see freegps.cpp) and sentence
// (the camera's date and time as 14 ASCII digits at byte 52, the receiver's $GPRMC/$GNRMC
// sentence as text later in the block). A block of any other layout is skipped, never guessed
// at.

#include "recordings/telemetrysample.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace talvo {

// Where one block lies in the file, as the "gps " box lists it.
struct FreeGpsBlockRef
{
    quint64 offset = 0;
    quint32 size = 0;
};

// What one block says.
struct FreeGpsRecord
{
    qint64 utcSeconds = 0; // its date and time, seconds since 1970 UTC
    bool hasFix = false;   // status "A"; a "V" block tells the time but no position
    GprmcFix fix;          // when hasFix
};

// A position of the recording, in the time the telemetry tables count.
struct FreeGpsPosition
{
    quint32 timeMs = 0;
    GprmcFix fix;
};

// The entries of a "gps " box's contents (after its 8-byte header): a 4-byte version, a
// big-endian count, then count pairs of big-endian offset and size. A count larger than the box
// holds is cut to what it holds.
std::vector<FreeGpsBlockRef> ParseFreeGpsList(QByteArrayView contents);

// The block's record, from its first bytes (at least kFreeGpsRecordBytes of them; a sentence
// block's text must lie within them); nullopt when the block is of neither layout or holds
// impossible values.
constexpr int kFreeGpsRecordBytes = 92;
std::optional<FreeGpsRecord> DecodeFreeGpsBlock(QByteArrayView head);

// The recording's seconds for the records of the listed blocks, in list order (nullopt for a
// block that gave none): the first record is at the second of its block's place in the list,
// every later one as many seconds after it as its time is after that record's. A record whose
// second is not after the one before, or past durationSeconds, is dropped; one without a fix
// gives an empty position, as a void sentence does, so no distance is counted across it.
std::vector<FreeGpsPosition> FreeGpsPositions(const std::vector<std::optional<FreeGpsRecord>>& records,
                                              int durationSeconds);

// The positions of the MP4 at path, or none: no "gps " box, not an MP4, or unreadable. Blocks
// the box lists outside the file, of size 0 or too small for a record are skipped.
std::vector<FreeGpsPosition> FreeGpsPositionsFor(const QString& path, int durationSeconds);

} // namespace talvo
