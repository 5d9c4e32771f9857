#pragma once
// Small pictures for the skinned-control tests and the gallery, drawn in code so that the tests do
// not depend on the artwork: flat colours that tell the states apart, a round mask, channel and
// thumb strips, a scroll-bar skin, and a folder of stand-in pictures for the numbered lookups.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace fixtures {

// A flat picture with a one-pixel darker frame, so that stretching and tiling show.
QImage Flat(const QSize& size, const QColor& colour);

// A mask: black disc on white, `diameter` pixels square.
QImage DiscMask(int diameter);

// The four channel rows, each `rowHeight` high: disabled fill, channel, fill, past the mark.
QList<QColor> ChannelRowColours();
QImage Channel(int width, int rowHeight);

// Three thumbs side by side (disabled, normal, dragging) on magenta.
QList<QColor> ThumbColours();
QImage ThumbStrip(int thumbWidth, int thumbHeight);

// 9 x 3 cells of `cell` pixels; each cell has its own colour (see ScrollCellColour).
QImage ScrollSkin(int cell);
QColor ScrollCellColour(int column, int row);

// Writes "<number>.png" for every picture number the kit loads by number into `folder`.
bool WriteNumberedPictures(const QString& folder);

} // namespace fixtures
