#pragma once
// A recording's sidecar NMEA file: the positions some cameras write beside the video, as
// "<stem>.nmea" or "<stem>.NMEA", instead of a text track. Read only when the recording's own
// track gives no position.

#include "recordings/telemetry.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace talvo {

// The sidecar file of the recording at recordingPath: the same stem with ".nmea" or ".NMEA", a
// regular file (a link to one counts); empty when there is none.
QString SidecarNmeaPath(const QString& recordingPath);

// The file's RMC sentences ($GPRMC or $GNRMC) as position samples of the recording's seconds.
// A sentence's second is its UTC date and time less those of the first sentence with a fix
// (status "A" and a position), which is the recording's first second. Sentences before that one,
// without a readable time and date, with a checksum that fails, or outside 0 .. durationSeconds
// are dropped; other lines, and lines longer than a sentence can be, are ignored. Lines end in CR,
// LF or CR LF; the file may be UTF-8 (with or without its byte-order mark) or UTF-16.
std::vector<TelemetrySample> SidecarSamples(QByteArrayView bytes, int durationSeconds);

// The file's text as ASCII bytes: `bytes` past a UTF-8 byte-order mark, or a UTF-16 file
// (little- or big-endian, told by its mark or by the first "$") converted into *converted, every
// character beyond ASCII as "?".
QByteArrayView SidecarText(QByteArrayView bytes, QByteArray* converted);

// The samples of the recording's sidecar file, or none when it has none or it cannot be read.
// Files above 64 MiB are not read: an hour of one sentence a second is a few hundred KiB.
std::vector<TelemetrySample> SidecarSamplesFor(const QString& recordingPath, int durationSeconds);

} // namespace talvo
