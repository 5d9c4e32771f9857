#include "map/mapowner.h"

#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"

namespace talvo {

void DockMapWindows(const QRect& ownerRect, int startupDelay, CSmallMapDlg* small, CLargeMapDlg* large)
{
    // Until a page is ready (or the start-up delay has run out) the windows stay where the
    // start-up placed them.
    if (startupDelay <= 0)
        return;
    if (small && small->isVisible())
        small->setGeometry(CSmallMapDlg::Placement(ownerRect));
    if (large && large->isVisible() && large->isDocked())
        large->setGeometry(CLargeMapDlg::Placement(ownerRect));
}

} // namespace talvo
