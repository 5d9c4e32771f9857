#pragma once
// The application's wait cursor for as long as a window is busy with something that ends later
// (a scan, a recording opening): set and cleared any number of times, it is pushed and popped once.

#include <QApplication>

namespace talvo {

class WaitCursor
{
public:
    WaitCursor() = default;
    ~WaitCursor() { Set(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Set(bool on)
    {
        if (on == m_on)
            return;
        m_on = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_on = false;
};

} // namespace talvo
