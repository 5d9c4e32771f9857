#pragma once
// How the tests wait for what the viewer does on its own time: the engine's events, a page's
// answers, a window's timers.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>

namespace talvo::test {

// Processes events in short rounds until `done` holds; false on time-out.
inline bool WaitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Runs a real event loop, as the viewer does, until `condition` holds (looked at every 5 ms);
// false on time-out. The browser's work on this thread is a long chain of small tasks: a wait that
// sleeps between rounds of events stretches a page load of a tenth of a second to seconds.
inline bool RunEventLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool met = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return met;
}

} // namespace talvo::test
