// CPU time for playing 30 s of a two-camera 1080p + 720p recording with both pictures painted in a
// window: the playback session with its two video views against the bare pipeline drawing into X
// windows, in the same process, one after the other. The session plays the last 15 s of one
// recording and the first 15 s of the next of the same trip (the same file under the next
// minute's name), so the run holds a hand-over with the next recording prepared beforehand.
// Also counts the frames each view received and painted.
#include "benchmedia.h"
#include "benchplayer.h"
#include "benchplaying.h"
#include "benchsession.h"
#include "playback/cqrxvideoview.h"
#include "playback/gstsetup.h"
#include "session/playbacksession.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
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

    bench::MainWindowViews views;
    CQrxVideoView* front = views.front;
    CQrxVideoView* rear = views.rear;
    PaintCounter frontPaints(front);
    PaintCounter rearPaints(rear);

    // The card: the recording and the same file as the next minute's, one drive.
    QTemporaryDir cardDir;
    const QString card = bench::MakeCard(
        cardDir, {{"bench_1080p.mp4", "H260115_101500_N.mp4"}, {"bench_1080p.mp4", "H260115_101600_N.mp4"}});
    bench::CardSession cardSession(card, front->target(), rear->target());
    PlaybackSession& session = cardSession.session;
    session.setCurrentLine(0);
    int switches = 0;
    QObject::connect(&session, &PlaybackSession::tookOver, [&switches] { ++switches; });
    if (!session.open(0) || !bench::RunEventsUntil([&] { return session.isOpen(); }, 10000)) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    constexpr int kFrom = 60 - kPlaySeconds / 2;
    session.seekToSecond(kFrom);
    bench::RunEventsUntil([&] { return !session.mainPlayer().graph()->isSeeking(); }, 5000);
    runEventsFor(200);
    const quint64 frontBefore = front->target()->frameCount();
    const quint64 rearBefore = rear->target()->frameCount();
    frontPaints.painted = rearPaints.painted = 0;
    const double start = ProcessCpuSeconds();
    session.play();
    runEventsFor(kPlaySeconds * 1000);
    const double ours = ProcessCpuSeconds() - start;
    session.pause();
    const MediaTime position = session.position();
    const quint64 frontFrames = front->target()->frameCount() - frontBefore;
    const quint64 rearFrames = rear->target()->frameCount() - rearBefore;
    const int line = session.currentLine();
    session.close();
    if (switches != 1 || line != 1) {
        std::fprintf(stderr, "the run held %d hand-overs and ended on line %d\n", switches, line);
        return 1;
    }

    const double bare = bareCpu(path);
    // The rest of the first recording, then the second up to the position now.
    const int expected = static_cast<int>(((60 - kFrom) * 1000 + MsOf(position)) * kFps / 1000);
    std::printf("frames received front %llu rear %llu, painted front %d rear %d, of %d played each\n",
                static_cast<unsigned long long>(frontFrames), static_cast<unsigned long long>(rearFrames),
                frontPaints.painted, rearPaints.painted, expected);
    std::printf("cpu for %d s of playback with one hand-over: session %.2f s, bare pipeline %.2f s\n", kPlaySeconds,
                ours, bare);
    std::printf("play: ratio %.3f (goal <= 1.15)\n", ours / bare);
    return 0;
}
