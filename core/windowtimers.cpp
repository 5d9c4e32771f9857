/*
 * Makes one QTimer per number on first use, keeps it when stopped so that a later start reuses it,
 * and passes each tick on with its number.
 */
#include "core/windowtimers.h"

#include <QTimer>

namespace talvo {

void WindowTimers::SetTimer(int id, int intervalMs)
{
    // operator[] puts in a null pointer for a new number, hence the test.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, id] { emit timeout(id); });
    }
    timer->start(intervalMs);
}

void WindowTimers::KillTimer(int id)
{
    const auto it = m_timers.find(id);
    if (it != m_timers.end())
        it->second->stop();
}

bool WindowTimers::isActive(int id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

int WindowTimers::interval(int id) const
{
    return isActive(id) ? m_timers.at(id)->interval() : -1;
}

} // namespace talvo
