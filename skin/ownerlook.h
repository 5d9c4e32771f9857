#pragma once
// What the kit's dialogs take from the window that owns them: the label column, the layout row,
// the owner's first and second fonts and its logo picture.

#include <QFont>
#include <QImage>

namespace talvo {

struct OwnerLook
{
    int languageIndex = 1;
    int screenClass = 0;
    QFont firstFont;  // the main window's F0
    QFont secondFont; // the main window's F1
    QImage logo;      // drawn over the dialogs' backgrounds; none when null
};

// The main window's fonts F0 (Arial 15, normal) and F1 (Arial 15, bold), and no logo.
OwnerLook DefaultOwnerLook(int languageIndex);

} // namespace talvo
