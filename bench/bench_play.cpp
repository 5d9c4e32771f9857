// CPU time for playing 30 s of a two-camera 1080p + 720p recording with both pictures painted in a
// window: the engine with its two video views against the bare pipeline drawing into X windows,
// in the same process, one after the other. Also counts the frames each view received and painted.
#include "benchmedia.h"
#include "benchplayer.h"
#include "benchplaying.h"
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

using namespace talvo;
using talvo::bench::PaintCounter;
using talvo::bench::ProcessCpuSeconds;

namespace {

constexpr int kPlaySeconds = 30;
constexpr int kFps = 30;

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
    const double start = ProcessCpuSeconds();
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    runEventsFor(kPlaySeconds * 1000);
    const double used = ProcessCpuSeconds() - start;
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
    if (!bench::OpenCued(player, path)) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    runEventsFor(200);
    const quint64 frontBefore = front->target()->frameCount();
    const quint64 rearBefore = rear->target()->frameCount();
    frontPaints.painted = rearPaints.painted = 0;
    const double start = ProcessCpuSeconds();
    player.graph()->Run();
    runEventsFor(kPlaySeconds * 1000);
    const double ours = ProcessCpuSeconds() - start;
    player.graph()->Pause();
    MediaTime position{};
    player.graph()->GetCurrentPosition(&position);
    const quint64 frontFrames = front->target()->frameCount() - frontBefore;
    const quint64 rearFrames = rear->target()->frameCount() - rearBefore;
    player.Close();

    const double bare = bareCpu(path);
    // Frames 0 .. n were shown at the start; the position now names the last frame shown.
    const int expected = static_cast<int>(MsOf(position) * kFps / 1000);
    std::printf("frames received front %llu rear %llu, painted front %d rear %d, of %d played each\n",
                static_cast<unsigned long long>(frontFrames), static_cast<unsigned long long>(rearFrames),
                frontPaints.painted, rearPaints.painted, expected);
    std::printf("cpu for %d s of playback: engine %.2f s, bare pipeline %.2f s\n", kPlaySeconds, ours, bare);
    std::printf("play: ratio %.3f (goal <= 1.15)\n", ours / bare);
    return 0;
}
