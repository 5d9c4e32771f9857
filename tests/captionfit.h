#pragma once
// Every caption of a window fits its field as it is drawn: the labels and the captioned buttons,
// in whichever language the window speaks.

#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/drawtext.h"

#include <QFontInfo>
#include <QWidget>

#include <gtest/gtest.h>

namespace talvo::test {

inline void ExpectCaptionFits(const QString& what, const QFont& font, const QRect& rect, int format,
                              const QString& text)
{
    if (text.trimmed().isEmpty() || rect.isEmpty())
        return;
    const QFont drawn = FittedFont(font, rect, format, text);
    EXPECT_TRUE(TextFits(drawn, rect, format, text))
        << what.toStdString() << " \"" << text.toStdString() << "\" does not fit its " << rect.width() << " x "
        << rect.height() << " field even at " << QFontInfo(drawn).pixelSize() << " px";
}

// Every label and captioned button under `root` (itself included when it is one).
inline void ExpectCaptionsFit(QWidget* root)
{
    QList<CSkinStatic*> labels = root->findChildren<CSkinStatic*>();
    if (auto* self = qobject_cast<CSkinStatic*>(root))
        labels << self;
    for (CSkinStatic* label : labels)
        ExpectCaptionFits(QStringLiteral("label"), label->drawingFont(), label->rect(), label->textFormat(),
                          label->text());
    for (CxSkinButton* button : root->findChildren<CxSkinButton*>())
        ExpectCaptionFits(QStringLiteral("button %1").arg(button->controlId()), button->font(),
                          button->captionRect(), button->captionFormat(), button->text());
}

} // namespace talvo::test
