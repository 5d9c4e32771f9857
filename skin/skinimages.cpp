/*
 * Loads numbered pictures through Qt's search path and works on their pixels. The functions return
 * new values and leave their input unchanged; a null image passes through them as a null image, an
 * empty list or an empty region.
 */
#include "skin/skinimages.h"

#include <QDir>
#include <QFile>

namespace talvo {

namespace {

const QString kSearchPrefix = QStringLiteral("skin");

void EnsureSearchPath()
{
    // The compiled-in artwork is found unless someone has set the search path before.
    if (QDir::searchPaths(kSearchPrefix).isEmpty())
        QDir::setSearchPaths(kSearchPrefix, {QStringLiteral(":/skin")});
}

bool LiesOutsideMask(QRgb pixel)
{
    if (qAlpha(pixel) == 0)
        return true;
    // Dropping the alpha byte lets partly transparent white or magenta count as outside too.
    const QRgb colour = pixel & 0xFFFFFF;
    return colour == 0xFFFFFF || colour == 0xFF00FF;
}

} // namespace

QImage SkinBitmap(int number)
{
    EnsureSearchPath();
    const QString name = kSearchPrefix + QLatin1Char(':') + QString::number(number) + QStringLiteral(".png");
    if (!QFile::exists(name))
        return {};
    // A file that exists but cannot be decoded gives a null image as well.
    return QImage(name);
}

QImage MagentaToTransparent(const QImage& image)
{
    if (image.isNull())
        return image;
    // The loop reads each pixel as a QRgb, which needs this 32-bit format whatever the source had.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = 0;
        }
    }
    return result;
}

QImage SkinCell(const QImage& image, int column, int row, int cellWidth, int cellHeight)
{
    // With a picture 10 wide and cells 4 wide, column 2 starts at 8 and is cut to a width of 2.
    const QRect cell = QRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight) & image.rect();
    if (cell.isEmpty())
        return {};
    return image.copy(cell);
}

QList<QImage> CutStrip(const QImage& strip, int count)
{
    QList<QImage> cells;
    if (strip.isNull() || count <= 0)
        return cells;
    // The division drops the remainder: 103 pixels in 4 cells gives 25 each, and the last 3
    // columns are unused. A strip narrower than the count gives width 0, so the list still has its
    // full length but holds null images.
    const int width = strip.width() / count;
    for (int i = 0; i < count; ++i)
        cells.append(SkinCell(strip, i, 0, width, strip.height()));
    return cells;
}

QRegion RegionFromMask(const QImage& mask)
{
    QRegion region;
    if (mask.isNull())
        return region;
    const QImage image = mask.convertToFormat(QImage::Format_ARGB32);
    // One rectangle per run of inside pixels in a row. Collected top-down and left to right they
    // form the sorted, non-overlapping bands setRects wants, which keeps large masks cheap.
    QList<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && LiesOutsideMask(line[x]))
                ++x;
            const int start = x;
            while (x < image.width() && !LiesOutsideMask(line[x]))
                ++x;
            // Outside pixels at the end of a row leave x equal to start, and no empty rectangle
            // may be added. A row of outside, inside, inside, outside gives one run at 1 with
            // width 2.
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    if (!runs.isEmpty())
        region.setRects(runs.constData(), int(runs.size()));
    return region;
}

} // namespace talvo
