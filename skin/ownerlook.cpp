/*
 * Fills an owner look with two fonts of line height 15, leaving screen class 0 and the logo null.
 */
#include "skin/ownerlook.h"

#include "skin/skinfonts.h"

namespace talvo {

OwnerLook DefaultOwnerLook(int languageIndex)
{
    OwnerLook look;
    look.languageIndex = languageIndex;
    look.firstFont = CellHeightFont(QStringLiteral("Arial"), 15, QFont::Normal);
    look.secondFont = CellHeightFont(QStringLiteral("Arial"), 15, QFont::Bold);
    return look;
}

} // namespace talvo
