#include "skin/dockplace.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace talvo {
namespace {

bool holdsAcross(const QRect& screen, const QRect& rect)
{
    return rect.left() >= screen.left() && rect.right() <= screen.right();
}

// Moved by as little as takes it onto the screen; the top left stays on it when it is larger.
QRect movedOnto(QRect rect, const QRect& screen)
{
    rect.moveLeft(std::max(screen.left(), std::min(rect.left(), screen.right() - rect.width() + 1)));
    rect.moveTop(std::max(screen.top(), std::min(rect.top(), screen.bottom() - rect.height() + 1)));
    return rect;
}

} // namespace

QRect DockedOnScreen(const QRect& wanted, const QRect& owner, const QRect& screen)
{
    if (screen.isEmpty() || screen.contains(wanted))
        return wanted;
    QRect place = wanted;
    if (!holdsAcross(screen, wanted)) {
        QRect mirrored = wanted;
        if (wanted.right() < owner.left()) // left of the owner: the same gap on its right
            mirrored.moveLeft(owner.right() + (owner.left() - wanted.right()));
        else if (wanted.left() > owner.right()) // right of it: the same gap on its left
            mirrored.moveRight(owner.left() - (wanted.left() - owner.right()));
        if (mirrored != wanted && holdsAcross(screen, mirrored))
            place = mirrored;
    }
    return movedOnto(place, screen);
}

QRect ScreenAreaOf(const QRect& owner)
{
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(owner);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

} // namespace talvo
