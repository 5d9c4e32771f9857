#pragma once
// Driving the engine in a benchmark as the viewer does: a call, then the event loop until the
// engine says it is done (it never blocks the caller's thread itself).

#include "playback/cdshowplayer.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

namespace talvo::bench {

// Runs the event loop, sleeping while there is nothing to do, until `done` holds (looked at every
// pollMs: often for timings, rarely where the CPU used is measured); false on time-out.
inline bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 2)
{
    QEventLoop loop;
    QTimer poll;
    bool met = done();
    if (met)
        return true;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            met = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(pollMs);
    loop.exec();
    return met;
}

// Opens the recording and runs the event loop until its first frames are shown; false when it
// was refused or did not cue within the time.
inline bool OpenCued(CDShowPlayer& player, const QString& path, int timeoutMs = 10000)
{
    QEventLoop loop;
    bool cued = false;
    QObject::connect(&player, &CDShowPlayer::cued, &loop, [&] {
        cued = true;
        loop.quit();
    });
    QObject::connect(&player, &CDShowPlayer::refused, &loop, &QEventLoop::quit);
    if (player.Open(path) != 1)
        return false;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!cued)
        loop.exec();
    return cued;
}

// Seeks and runs the event loop until the frame of the seek is shown; false on time-out.
inline bool SeekShown(CDShowPlayer& player, MediaTime position, int timeoutMs = 5000)
{
    QEventLoop loop;
    QObject::connect(&player, &CDShowPlayer::seeked, &loop, &QEventLoop::quit);
    player.Seek(position);
    if (!player.graph() || !player.graph()->isSeeking())
        return true;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !player.graph()->isSeeking();
}

} // namespace talvo::bench
