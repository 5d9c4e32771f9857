/*
 * Gathers the main window's language, screen class, pictures and fonts, then paints from them and
 * passes some on to other windows. Load() comes first: before it, Paint() only fills with the
 * plain colour and ownerLook() carries default fonts and an empty logo.
 */
#include "app/windowlook.h"

#include "app/mainlayout.h"
#include "core/screenclass.h"
#include "i18n/language.h"
#include "skin/skinfonts.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace talvo {

namespace {

// Where the background picture is missing.
const QColor kBackground(25, 25, 25);

} // namespace

void WindowLook::Load()
{
    languageIndex = ChooseLanguageIndexForThisMachine();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the class is worked out as for 1024 x 600.
    const QSize screenSize = screen ? screen->size() : QSize(1024, 600);
    screenClass = ScreenClass(screenSize.width(), screenSize.height());
    background = QPixmap(QStringLiteral(":/skin/%1.png").arg(layout::kBackgroundBitmap));
    logo = QPixmap(QStringLiteral(":/skin/%1.png").arg(layout::kLogoImage));
    InstallFontSubstitutions();
    // The count comes from `fonts`, so layout::kFonts needs an entry for each of its five places.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        fonts[i] =
            CellHeightFont(QStringLiteral("Arial"), layout::kFonts[i].height, layout::kFonts[i].weight);
}

void WindowLook::Paint(QPainter& painter, const QRect& area) const
{
    // `area` bounds only the plain fill; the picture is drawn unscaled from the origin, whatever
    // `area` is.
    if (background.isNull())
        painter.fillRect(area, kBackground);
    else
        painter.drawPixmap(0, 0, background);
    if (!logo.isNull())
        painter.drawPixmap(layout::kLogoPosition, logo);
}

OwnerLook WindowLook::ownerLook() const
{
    OwnerLook look;
    look.languageIndex = languageIndex;
    look.screenClass = screenClass;
    // Only F0 and F1 are passed on.
    look.firstFont = fonts[0];
    look.secondFont = fonts[1];
    look.logo = logo.toImage();
    return look;
}

} // namespace talvo
