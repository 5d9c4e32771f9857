#pragma once
// Where a window docked beside the main window goes when the screen has no room for it there:
// the viewer's windows stay on the screen the main window is on.

#include <QRect>

namespace talvo {

// `wanted` is the docked place beside `owner` (left or right of it). It is kept when `screen`
// holds it; otherwise the same place on the owner's other side, when the screen holds that; else
// the wanted place moved onto the screen, over the owner. An empty screen keeps `wanted`.
QRect DockedOnScreen(const QRect& wanted, const QRect& owner, const QRect& screen);

// The available area of the screen the owner's rectangle is (mostly) on; the primary screen's
// when none is found.
QRect ScreenAreaOf(const QRect& owner);

} // namespace talvo
