#pragma once
// How the main window looks and speaks: the language, the screen class, the skin's background and
// logo, and the five fonts F0 .. F4; the child windows and dialogs take the same look.

#include "skin/ownerlook.h"

#include <QFont>
#include <QPixmap>

#include <array>

class QPainter;
class QRect;

namespace talvo {

struct WindowLook
{
    // Reads the language and the screen class of this machine and loads the pictures and fonts.
    void Load();
    // The background picture with the logo over it.
    void Paint(QPainter& painter, const QRect& area) const;
    OwnerLook ownerLook() const;

    int languageIndex = 1;
    int screenClass = 0;
    QPixmap background; // bitmap 2001, the whole window
    QPixmap logo;       // the logo image, drawn over the background
    std::array<QFont, 5> fonts;
};

} // namespace talvo
