#pragma once
// Caption formats as the skin states them (alignment and line-breaking bits, the values the
// skin's tables use) and how they map to Qt's text flags.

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

// Draws `text` clipped to `rect` with the caption format.
void DrawSkinText(QPainter& painter, const QRect& rect, int format, const QString& text);

} // namespace talvo
