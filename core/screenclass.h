#pragma once
// Screen classes and the main window's place on each: the window is 1024 x 600 at the top left
// corner on every screen, small ones included.

#include <QRect>

namespace talvo {

// 0 for screens up to 800 x 480, 1 up to 1024 x 600, 2 above.
constexpr int ScreenClass(int width, int height)
{
    if (width <= 800 || height <= 480)
        return 0;
    if (width <= 1024 || height <= 600)
        return 1;
    return 2;
}

inline QRect MainWindowRect(int /*screenClass*/)
{
    return QRect(0, 0, 1024, 600);
}

} // namespace talvo
