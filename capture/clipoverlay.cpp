/*
 * Turns a frame's time in the recording into a strip of text blended onto the frame's bottom rows.
 * setup() must come first, since it fixes the font and the size that later calls use to interpret
 * the raw pixels. For each frame, paint() derives the second, bandOf() reuses or redraws the
 * strip, and linesFor() supplies its text. The cached strip changes inside const methods, so one
 * painter cannot serve several threads at once.
 */
#include "capture/clipoverlay.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace talvo {
namespace {

// The band's text is a twentieth of the picture's height (18 px at 360 lines), never below 10 px.
constexpr double kTextHeight = 1.0 / 20;
constexpr int kMinimumPixels = 10;
const QColor kBand(0, 0, 0, 150);
const QColor kText(255, 255, 255);

// A second before or past the table gives T{}, so a table shorter than the recording is never read
// beyond its end.
template<typename T>
T At(const std::vector<T>& table, int second)
{
    return second >= 0 && static_cast<std::size_t>(second) < table.size() ? table[static_cast<std::size_t>(second)]
                                                                           : T{};
}

int TextPixels(QSize size)
{
    return std::max(kMinimumPixels, static_cast<int>(size.height() * kTextHeight));
}

} // namespace

int ClipBandHeight(QSize size)
{
    // One and a half times the text height leaves room around the line: 360 rows give 18 px text
    // and a 27 px band.
    return TextPixels(size) * 3 / 2;
}

void ClipOverlayPainter::setup(const ClipOverlays& overlays, const TelemetryTables& tables, const QDateTime& start,
                               QSize size)
{
    m_overlays = overlays;
    m_tables = tables;
    m_start = start;
    m_size = size;
    m_font = QFont(QStringLiteral("Liberation Sans"));
    m_font.setPixelSize(TextPixels(size));
    m_font.setBold(true);
}

QStringList ClipOverlayPainter::linesFor(int second, qint64 streamMs) const
{
    QStringList lines;
    if (m_overlays.dateTime && m_start.isValid())
        lines << m_start.addMSecs(streamMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (m_overlays.speed && m_tables.hasTables())
        lines << QStringLiteral("%1 km/h").arg(At(m_tables.speed, second));
    if (m_overlays.position) {
        const GeoPoint point = At(m_tables.gps, second);
        // Exactly 0/0 counts as no position and adds no line; a single zero coordinate is still
        // drawn.
        if (point.latitude != 0 || point.longitude != 0) {
            // The letter carries the sign, so latitude -33.5 reads "S 33.50000".
            lines << QStringLiteral("%1 %2  %3 %4")
                         .arg(point.latitude < 0 ? QLatin1Char('S') : QLatin1Char('N'))
                         .arg(std::abs(point.latitude), 0, 'f', 5)
                         .arg(point.longitude < 0 ? QLatin1Char('W') : QLatin1Char('E'))
                         .arg(std::abs(point.longitude), 0, 'f', 5);
        }
    }
    if (m_overlays.gForce && m_tables.hasTables())
        lines << QStringLiteral("Shock %1").arg(At(m_tables.impact, second));
    return lines;
}

const QImage& ClipOverlayPainter::bandOf(int second, qint64 streamMs) const
{
    // The key is the second alone; streamMs only matters when the band is redrawn.
    if (second == m_bandSecond && !m_band.isNull())
        return m_band;
    m_bandSecond = second;
    const QStringList lines = linesFor(second, streamMs);
    const int pixelsHigh = m_font.pixelSize();
    m_band = QImage(m_size.width(), ClipBandHeight(m_size), QImage::Format_ARGB32_Premultiplied);
    m_band.fill(kBand);
    QPainter painter(&m_band);
    painter.setFont(m_font);
    painter.setPen(kText);
    painter.drawText(m_band.rect().adjusted(pixelsHigh / 2, 0, -pixelsHigh / 2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     lines.join(QStringLiteral("   ")));
    return m_band;
}

void ClipOverlayPainter::paint(uchar* pixels, qint64 streamMs) const
{
    if (!m_overlays.any() || m_size.isEmpty())
        return;
    // The date and time change each second, the values each second of the tables: one band a
    // second, laid over every frame of it.
    const int second = static_cast<int>(streamMs / 1000);
    const QImage& band = bandOf(second, streamMs);
    // This QImage wraps the caller's buffer without copying, so painting changes the frame itself.
    // Rows must be exactly width * 4 bytes apart, without padding.
    QImage frame(pixels, m_size.width(), m_size.height(), m_size.width() * 4, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.drawImage(0, m_size.height() - band.height(), band);
}

} // namespace talvo
