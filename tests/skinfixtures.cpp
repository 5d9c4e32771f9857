/*
 * Draws the test pictures in memory with QPainter and can save a numbered set of them as PNG
 * files. The strip and skin pictures take their colours from functions that callers can use too,
 * so an expected pixel and the painted one share a single source. The helpers in the unnamed
 * namespace build only on plain fills, frames and text, and serve the numbered set. Drawing text
 * needs a running QGuiApplication.
 */
#include "skinfixtures.h"

#include <QDir>
#include <QPainter>

namespace fixtures {

QImage Flat(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(colour.darker(160));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is shrunk
    // by one: 14 x 10 becomes 13 x 9 and the frame covers columns 0 to 13.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage DiscMask(int diameter)
{
    QImage image(diameter, diameter, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // No outline and no antialiasing, so each pixel is pure black or pure white and the mask has
    // no grey edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(0, 0, diameter, diameter);
    return image;
}

QList<QColor> ChannelRowColours()
{
    return {QColor(90, 90, 90), QColor(40, 40, 160), QColor(40, 170, 60), QColor(200, 120, 30)};
}

QImage Channel(int width, int rowHeight)
{
    QImage image(width, 4 * rowHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    const QList<QColor> colours = ChannelRowColours();
    // The row count must match the colour list. With rowHeight 14 the picture is 56 high and row 2
    // starts at y = 28.
    for (int row = 0; row < 4; ++row)
        painter.fillRect(0, row * rowHeight, width, rowHeight, colours[row]);
    return image;
}

QList<QColor> ThumbColours()
{
    return {QColor(150, 150, 150), QColor(250, 250, 250), QColor(250, 210, 0)};
}

QImage ThumbStrip(int thumbWidth, int thumbHeight)
{
    QImage image(3 * thumbWidth, thumbHeight, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    const QList<QColor> colours = ThumbColours();
    // One magenta column stays on either side of each thumb. With width 8, thumb 1 fills x = 9 to
    // 14 and leaves columns 8 and 15 magenta.
    for (int i = 0; i < 3; ++i)
        painter.fillRect(i * thumbWidth + 1, 0, thumbWidth - 2, thumbHeight, colours[i]);
    return image;
}

QColor ScrollCellColour(int column, int row)
{
    // Going through rgb() turns the HSV colour into an RGB one; QColor's comparison also looks at
    // the colour model, so a pixel read back would otherwise differ. Column 8, row 2 gives hue
    // 320, saturation 240, value 230, all within range.
    return QColor(QColor::fromHsv(column * 40, 120 + row * 60, 110 + row * 60).rgb());
}

QImage ScrollSkin(int cell)
{
    QImage image(9 * cell, 3 * cell, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 9; ++column)
            painter.fillRect(column * cell, row * cell, cell, cell, ScrollCellColour(column, row));
    }
    return image;
}

namespace {

QImage Button(const QSize& size, const QColor& colour, const QString& mark)
{
    QImage image = Flat(size, colour);
    QPainter painter(&image);
    painter.setPen(colour.lighter(170));
    painter.drawText(image.rect(), Qt::AlignCenter, mark);
    return image;
}

QImage Icon(const QColor& colour, const QString& mark)
{
    QImage image(56, 46, QImage::Format_ARGB32);
    image.fill(QColor(45, 45, 45));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(10, 4, 38, 38));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    // The mark is centred in the same rectangle as the disc, not in the whole picture.
    painter.drawText(QRect(10, 4, 38, 38), Qt::AlignCenter, mark);
    return image;
}

QImage Panel(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(colour.lighter(180));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(0, 36, size.width(), 36);
    return image;
}

} // namespace

bool WriteNumberedPictures(const QString& folder)
{
    QDir().mkpath(folder);
    const QList<std::pair<int, QImage>> pictures = {
        {2002, ScrollSkin(12)},
        {2003, ThumbStrip(8, 14)},
        {2004, Channel(728, 14)},
        {2005, Channel(108, 14)},
        {2008, Panel({364, 150}, QColor(38, 38, 44))},
        {2276, Panel({364, 121}, QColor(44, 38, 38))},
        {2274, Panel({364, 150}, QColor(30, 36, 44))},
        {2275, Flat({250, 20}, QColor(225, 228, 236))},
        {2227, Icon(QColor(40, 110, 200), QStringLiteral("i"))},
        {2229, Icon(QColor(220, 150, 20), QStringLiteral("!"))},
        {2230, Icon(QColor(60, 160, 90), QStringLiteral("?"))},
        {2231, Button({60, 22}, QColor(60, 60, 60), QString())},
        {2232, Button({60, 22}, QColor(25, 25, 25), QString())},
        {2233, Button({60, 22}, QColor(85, 85, 85), QString())},
        {2036, Button({24, 16}, QColor(120, 40, 40), QStringLiteral("x"))},
        {2037, Button({24, 16}, QColor(70, 20, 20), QStringLiteral("x"))},
        {2038, Button({24, 16}, QColor(190, 60, 60), QStringLiteral("x"))},
    };
    bool written = true;
    // The save stands left of &&, so the remaining pictures are still written after a failure, and
    // a single failure makes the result false.
    for (const auto& [number, image] : pictures)
        written = image.save(folder + QLatin1Char('/') + QString::number(number) + QStringLiteral(".png")) &&
                  written;
    return written;
}

} // namespace fixtures
