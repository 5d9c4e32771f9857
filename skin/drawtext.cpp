#include "skin/drawtext.h"

#include <QPainter>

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
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    return flags;
}

void DrawSkinText(QPainter& painter, const QRect& rect, int format, const QString& text)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(rect, QtTextFlags(format), text);
    painter.restore();
}

} // namespace talvo
