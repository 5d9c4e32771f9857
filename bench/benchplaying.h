#pragma once
// What the playing benchmarks share: the process's CPU time, the main window's two video views,
// and a count of the frames a video view has painted (with the time of each, when asked).

#include "playback/cqrxvideoview.h"
#include "playback/videoframetarget.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <vector>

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

// The main window's layout for the video, shown: a large front picture and a small rear one.
struct MainWindowViews
{
    MainWindowViews()
    {
        window.setFixedSize(1024, 600);
        front = new CQrxVideoView(&window);
        front->setGeometry(12, 60, 720, 405);
        rear = new CQrxVideoView(&window);
        rear->setGeometry(744, 60, 268, 151);
        window.show();
    }
    QWidget window;
    CQrxVideoView* front; // children of the window
    CQrxVideoView* rear;
};

// Counts the distinct frames a view has painted; given a clock, also notes when each was.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(CQrxVideoView* view, std::function<qint64()> clock = {})
        : m_view(view), m_clock(std::move(clock))
    {
        view->installEventFilter(this);
    }
    int painted = 0;
    std::vector<qint64> times; // by the clock, one per frame painted

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const quint64 count = m_view->target()->frameCount();
            if (count != m_last) {
                ++painted;
                if (m_clock)
                    times.push_back(m_clock());
                m_last = count;
            }
        }
        return false;
    }

private:
    CQrxVideoView* m_view;
    std::function<qint64()> m_clock;
    quint64 m_last = 0;
};

} // namespace talvo::bench
