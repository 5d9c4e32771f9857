#pragma once
// What the playing benchmarks share: the process's CPU time and a count of the frames a video view
// has painted.

#include "playback/cqrxvideoview.h"
#include "playback/videoframetarget.h"

#include <QEvent>
#include <QObject>

#include <sys/resource.h>

namespace talvo::bench {

// User and system time of the whole process, every thread included, in seconds.
inline double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the distinct frames a view has painted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(CQrxVideoView* view) : m_view(view) { view->installEventFilter(this); }
    int painted = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const quint64 count = m_view->target()->frameCount();
            if (count != m_last) {
                ++painted;
                m_last = count;
            }
        }
        return false;
    }

private:
    CQrxVideoView* m_view;
    quint64 m_last = 0;
};

} // namespace talvo::bench
