/*
 * Start offers the move to the window system and, when refused, grabs the mouse so that Move can
 * follow the pointer until Release.
 */
#include "skin/windowdragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace talvo {

void WindowDragger::Start(const QPoint& globalPoint)
{
    if (m_window->windowHandle() && m_window->windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // A press at (110, 60) on a window at (100, 50) stores (10, 10), which Move subtracts again.
    m_offset = globalPoint - m_window->pos();
    m_window->grabMouse();
}

bool WindowDragger::Move(const QMouseEvent* event)
{
    if (!m_dragging)
        return false;
    m_window->move(event->globalPosition().toPoint() - m_offset);
    return true;
}

bool WindowDragger::Release(const QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return false;
    m_dragging = false;
    m_window->releaseMouse();
    return true;
}

} // namespace talvo
