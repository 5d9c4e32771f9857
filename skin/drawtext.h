#pragma once
// Caption formats as the skin states them (alignment and line-breaking bits, the values the
// skin's tables use) and how they map to Qt's text flags.

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace talvo {

enum DrawTextFlag : int
{
    DT_LEFT = 0x00,
    DT_CENTER = 0x01,
    DT_RIGHT = 0x02,
    DT_VCENTER = 0x04,
    DT_BOTTOM = 0x08,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
};

// Alignment plus Qt::TextSingleLine or Qt::TextWordWrap. Without DT_SINGLELINE, lines break at
// line feeds, and also between words with DT_WORDBREAK.
int QtTextFlags(int format);

// Whether `text` in `font` fits `rect` with the caption format: one line within its width, or
// the lines it breaks into within the rectangle.
bool TextFits(const QFont& font, const QRect& rect, int format, const QString& text);

// The font a caption is drawn in: `font` itself when the text fits, else the largest smaller
// size that fits, down to kSmallestTextScale of it (a label longer in one language than the
// field the layout gives it stays whole rather than cut).
inline constexpr double kSmallestTextScale = 0.7;
QFont FittedFont(const QFont& font, const QRect& rect, int format, const QString& text);

// Draws `text` clipped to `rect` with the caption format, in the painter's font made to fit.
void DrawSkinText(QPainter& painter, const QRect& rect, int format, const QString& text);

} // namespace talvo
