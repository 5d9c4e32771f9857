#pragma once
// Drawing the skin artwork: the palette, button faces, pictograms and the pictures of each
// window. Everything is drawn from code with fixed numbers, so every run gives the same bytes.

#include "skin/artwork/artinventory.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

namespace talvo::art {

// The look is built on the viewer's own text and panel colours.
namespace colour {
inline const QColor kPanel{51, 51, 51};    // window body, bottom bar
inline const QColor kPanelBar{47, 47, 47}; // title and caption bars
inline const QColor kDeep{25, 25, 25};     // read-out panels, dialog bodies
inline const QColor kGraph{41, 41, 41};    // the G-sensor strip
inline const QColor kLegend{70, 70, 70};
inline const QColor kGreyText{153, 153, 153};
inline const QColor kLightText{204, 204, 204};
inline const QColor kAmber{255, 204, 0};
inline const QColor kOrange{224, 134, 0};
inline const QColor kHot{236, 88, 0};
inline const QColor kMagenta{255, 0, 255};  // transparent colour of strips
inline const QColor kSpeedPen{60, 120, 40}; // the graph's curves, for the legend swatches
inline const QColor kShockPen{140, 40, 10};
// Recording kinds: constant, event, parking.
inline const QColor kKindConstant{110, 190, 80};
inline const QColor kKindEvent{236, 88, 0};
inline const QColor kKindParking{70, 150, 230};
} // namespace colour

enum class FaceState
{
    Normal,
    Pressed,
    Hover,
    Disabled
};

bool ParseFaceState(const QString& text, FaceState* state);

// Shared state of one generator run: where the vendored SVG pictograms are, and the window
// backgrounds already drawn (buttons are drawn over the part of the background they cover, so
// their rounded corners melt into it).
class ArtContext
{
public:
    ArtContext(QString iconDir, const QList<ArtEntry>& entries);

    // The background of `window` at (x, y, w, h), or a flat fill of `fallback` when the window
    // has no background picture or the entry no place.
    QImage backdrop(const ArtEntry& entry, const QColor& fallback);
    // The background picture drawn for `art` ("bg:main" ...), cached.
    QImage background(const QString& art);

    // The SVG text of a vendored pictogram with its colour and stroke width set.
    QByteArray svg(const QString& name, const QColor& colour, double strokeWidth);
    QStringList usedIcons() const { return m_usedIcons.keys(); }

private:
    QString m_iconDir;
    QHash<QString, QString> m_backgroundOfWindow;
    QHash<QString, QImage> m_backgrounds;
    QHash<QString, QString> m_svgText;
    QHash<QString, bool> m_usedIcons;
};

// Draws the picture an inventory row asks for, at the row's size. A null image when the art
// column names nothing the generator knows.
QImage DrawArt(const ArtEntry& entry, ArtContext& context);

// ---- helpers shared by the drawing files ----

QImage NewImage(int width, int height, const QColor& fill);
QImage NewAlphaImage(int width, int height);
void Begin(QPainter& p, QImage& image); // antialiased painter

// Text as outlines through a font file chosen by name, so it draws the same whatever the font
// configuration of the machine. Family: "Liberation Sans" or "NanumGothic".
QPainterPath TextPath(const QString& text, const QString& family, double pixelSize, bool bold);
void FillText(QPainter& p, const QString& text, const QRectF& box, Qt::Alignment align, const QString& family,
              double pixelSize, bool bold, const QColor& colour);

// A pictogram centred in `box`: hand-drawn for the transport and window glyphs (crisp at 12 px),
// an SVG of the vendored set for the others.
void DrawGlyph(ArtContext& context, QPainter& p, const QString& name, const QRectF& box,
               const QColor& colour);

// A skinned push-button face filling `image` (corners show what it held before).
void DrawFace(QImage& image, FaceState state, double radius);
QColor GlyphColour(FaceState state);

// Window backgrounds and the dial (artwindows.cpp).
QImage DrawBackground(ArtContext& context, const QString& which, int width, int height);
QImage DrawNeedle(ArtContext& context, int index, bool mask);

// Everything else (artparts.cpp); each returns a null image for an unknown `which`.
QImage DrawStripArt(ArtContext& context, const ArtEntry& entry, const QStringList& art);
QImage DrawPictureArt(ArtContext& context, const ArtEntry& entry, const QStringList& art);

} // namespace talvo::art
