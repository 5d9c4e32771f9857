#pragma once
// Timers of one window by number, the way window timers work: setting a number starts (or
// restarts) its timer, which keeps firing until the number is killed. Handlers that want one
// shot kill their timer first.

#include <QObject>

#include <map>

class QTimer;

namespace talvo {

class WindowTimers : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void SetTimer(int id, int intervalMs);
    void KillTimer(int id);
    bool isActive(int id) const;
    // The interval the timer runs at, or -1 when it does not run.
    int interval(int id) const;

signals:
    void timeout(int id);

private:
    std::map<int, QTimer*> m_timers; // children of this object
};

} // namespace talvo
