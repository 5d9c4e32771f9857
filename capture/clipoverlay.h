#pragma once
// Draws the telemetry of a clip's frame into the frame: the date and time of the frame, the speed,
// the position and the shock level of its second, in a band along the bottom. Runs on the export
// pipeline's thread; the tables are copied in before the export starts and only read after.

#include "capture/clipexport.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QSize>

namespace talvo {

class ClipOverlayPainter
{
public:
    void setup(const ClipOverlays& overlays, const TelemetryTables& tables, const QDateTime& start, QSize size);
    // pixels: the frame, 32-bit BGRx rows of size.width() pixels; streamMs: its time in the
    // recording.
    void paint(uchar* pixels, qint64 streamMs) const;

    // The lines drawn for a second of the recording, in their order.
    QStringList linesFor(int second, qint64 streamMs) const;

private:
    // The band of a second, drawn once and laid over each of its frames.
    const QImage& bandOf(int second, qint64 streamMs) const;

    ClipOverlays m_overlays;
    TelemetryTables m_tables;
    QDateTime m_start;
    QSize m_size;
    QFont m_font;
    mutable int m_bandSecond = -1;
    mutable QImage m_band;
};

} // namespace talvo
