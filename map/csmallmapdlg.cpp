/*
 * Runs the small map window on top of MapWindow: each showing re-applies the shared view, a ready
 * page starts the countdown to deleting the map files, and a size switch hands over to the large
 * window.
 */
#include "map/csmallmapdlg.h"

#include "map/clargemapdlg.h"
#include "map/mapowner.h"

namespace talvo {

namespace {

constexpr QPoint kOffsetInOwner(10, 42);
// The browser leaves a 3-pixel frame of the background on every side.
constexpr QRect kBrowserRect(3, 3, CSmallMapDlg::kWidth - 6, CSmallMapDlg::kHeight - 6);

} // namespace

CSmallMapDlg::CSmallMapDlg(IMapOwner* owner, const MapTileSettings& tiles, QWidget* parent)
    : MapWindow(owner, tiles,
                {kBackground, QSize(kWidth, kHeight), kBrowserRect, IDC_EXPLORER, kSmallWindowSizeCallback},
                parent)
{}

CSmallMapDlg::~CSmallMapDlg() = default;

QRect CSmallMapDlg::Placement(const QRect& ownerRect)
{
    // An owner at (100, 50) puts the window at (110, 92).
    return QRect(ownerRect.topLeft() + kOffsetInOwner, QSize(kWidth, kHeight));
}

void CSmallMapDlg::OnTimer(int id)
{
    if (id == kTimerCleanUp) {
        // Stopped on its first tick, so one ready page leads to one deletion.
        timers().KillTimer(kTimerCleanUp);
        owner()->DeleteMapFiles();
        return;
    }
    MapWindow::OnTimer(id);
}

void CSmallMapDlg::afterShow()
{
    ApplyView();
}

void CSmallMapDlg::pageReady()
{
    timers().SetTimer(kTimerCleanUp, kCleanUpMs);
}

void CSmallMapDlg::switchSize()
{
    owner()->mapView().sizeFlag = QStringLiteral("1");
    hide();
    if (CLargeMapDlg* large = owner()->largeMap())
        large->show();
}

} // namespace talvo
