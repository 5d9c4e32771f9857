#pragma once
// Skin pictures by number, and the small image operations the skinned controls share: cutting a
// strip or grid into cells, magenta as the transparent colour, and shapes from mask pictures.

#include <QImage>
#include <QList>
#include <QRegion>

namespace talvo {

// The picture numbered `number`, looked up as "skin:<number>.png" (by default the compiled-in
// artwork, ":/skin"; tests and tools may add folders to the "skin" search path). A null image
// when there is none.
QImage SkinBitmap(int number);

// RGB(255, 0, 255) pixels become fully transparent; every other pixel keeps its colour.
QImage MagentaToTransparent(const QImage& image);

// Cell (column, row) of a picture cut into cells of cellWidth x cellHeight. A cell reaching past
// the picture is cut at its edge; one lying wholly outside is null.
QImage SkinCell(const QImage& image, int column, int row, int cellWidth, int cellHeight);

// A horizontal strip cut into `count` cells of equal width, left to right.
QList<QImage> CutStrip(const QImage& strip, int count);

// The shape a mask picture gives a window: every pixel that is not pure white lies inside.
// Pure magenta and fully transparent pixels lie outside too, as they do everywhere else in the
// skin, so masks drawn on a magenta background work.
QRegion RegionFromMask(const QImage& mask);

} // namespace talvo
