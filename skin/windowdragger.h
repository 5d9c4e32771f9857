#pragma once
// Moving a window that has no caption bar by a press on its background: the window system does
// it where it can (startSystemMove); elsewhere the window follows the pointer until the button
// comes up. The window forwards its mouse events here.

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace talvo {

class WindowDragger
{
public:
    explicit WindowDragger(QWidget* window) : m_window(window) {}

    // A left button press at `globalPoint` starts moving the window.
    void Start(const QPoint& globalPoint);
    // Each true when the event was part of a move by hand and is used up.
    bool Move(const QMouseEvent* event);
    bool Release(const QMouseEvent* event);
    bool isDragging() const { return m_dragging; }

private:
    QWidget* m_window;
    bool m_dragging = false;
    QPoint m_offset;
};

} // namespace talvo
