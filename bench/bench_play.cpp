// CPU time for playing 30 s of a two-camera 1080p + 720p recording with both pictures painted in a
// window: the engine with its two video views against the bare pipeline drawing into X windows,
// in the same process, one after the other. Also counts the frames each view received and painted.
#include "benchmedia.h"
#include "playback/cdshowplayer.h"
#include "playback/cqrxvideoview.h"
#include "playback/gstsetup.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gst/gst.h>

#include <sys/resource.h>

using namespace talvo;

namespace {

constexpr int kPlaySeconds = 30;
constexpr int kFps = 30;

double cpuSeconds()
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

// Runs the event loop, sleeping while there is nothing to do, so the measure is what playback costs.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double bareCpu(const QString& path)
{
    GstElement* pipeline = bench::PrerolledBarePipeline(path, QStringLiteral("ximagesink"));
    const double start = cpuSeconds();
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    runEventsFor(kPlaySeconds * 1000);
    const double used = cpuSeconds() - start;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return used;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PreloadPlaybackPlugins();
    const QString path = bench::MediaFile("bench_1080p.mp4");

    // The main window's layout: a large front picture and a small rear one.
    QWidget window;
    window.setFixedSize(1024, 600);
    auto* front = new CQrxVideoView(&window);
    front->setGeometry(12, 60, 720, 405);
    auto* rear = new CQrxVideoView(&window);
    rear->setGeometry(744, 60, 268, 151);
    window.show();
    PaintCounter frontPaints(front);
    PaintCounter rearPaints(rear);

    CDShowPlayer player;
    player.Attach(front->target(), rear->target());
    if (player.Open(path) != 1) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    runEventsFor(200);
    const quint64 frontBefore = front->target()->frameCount();
    const quint64 rearBefore = rear->target()->frameCount();
    frontPaints.painted = rearPaints.painted = 0;
    const double start = cpuSeconds();
    player.graph()->Run();
    runEventsFor(kPlaySeconds * 1000);
    const double ours = cpuSeconds() - start;
    player.graph()->Pause();
    qint64 position = 0;
    player.graph()->GetCurrentPosition(&position);
    const quint64 frontFrames = front->target()->frameCount() - frontBefore;
    const quint64 rearFrames = rear->target()->frameCount() - rearBefore;
    player.Close();

    const double bare = bareCpu(path);
    // Frames 0 .. n were shown at the start; the position now names the last frame shown.
    const int expected = static_cast<int>(position / 10000 * kFps / 1000);
    std::printf("frames received front %llu rear %llu, painted front %d rear %d, of %d played each\n",
                static_cast<unsigned long long>(frontFrames), static_cast<unsigned long long>(rearFrames),
                frontPaints.painted, rearPaints.painted, expected);
    std::printf("cpu for %d s of playback: engine %.2f s, bare pipeline %.2f s\n", kPlaySeconds, ours, bare);
    std::printf("play: ratio %.3f (goal <= 1.15)\n", ours / bare);
    return 0;
}
