/*
 * Translates caption format bits into Qt flags and uses that one translation for both measuring
 * and painting, so a caption is laid out when drawn as it was when tested. DrawSkinText takes its
 * font from FittedFont, which tries sizes through TextFits.
 */
#include "skin/drawtext.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace talvo {

int QtTextFlags(int format)
{
    int flags = 0;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical centring is honoured on several lines too: the message box centres its text block.
    if (format & DT_VCENTER)
        flags |= Qt::AlignVCenter;
    else if (format & DT_BOTTOM)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    // DT_SINGLELINE wins when both bits are set: 0x30 gives one line and no wrapping.
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    return flags;
}

bool TextFits(const QFont& font, const QRect& rect, int format, const QString& text)
{
    const QFontMetrics metrics(font);
    const int flags = QtTextFlags(format);
    if (flags & Qt::TextSingleLine)
        return metrics.horizontalAdvance(text) <= rect.width();
    // The very tall rectangle lets wrapped text grow downwards freely, so the height that comes
    // back is what the text needs.
    const QRect needed = metrics.boundingRect(QRect(0, 0, rect.width(), 1 << 20), flags, text);
    return needed.width() <= rect.width() && needed.height() <= rect.height();
}

QFont FittedFont(const QFont& font, const QRect& rect, int format, const QString& text)
{
    if (text.isEmpty() || rect.isEmpty() || TextFits(font, rect, format, text))
        return font;
    const int full = QFontInfo(font).pixelSize();
    // Rounding up keeps the size from going below the scale: 15 pixels gives 10.5, so 14 down to
    // 11 are tried.
    const int smallest = std::max(1, int(std::ceil(full * kSmallestTextScale)));
    QFont fitted = font;
    for (int size = full - 1; size >= smallest; --size) {
        fitted.setPixelSize(size);
        if (TextFits(fitted, rect, format, text))
            return fitted;
    }
    // Nothing fitted: the last size tried is returned, and the clip in DrawSkinText cuts what
    // sticks out.
    return fitted;
}

void DrawSkinText(QPainter& painter, const QRect& rect, int format, const QString& text)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(FittedFont(painter.font(), rect, format, text));
    painter.drawText(rect, QtTextFlags(format), text);
    painter.restore();
}

} // namespace talvo
