// CPU time for playing a recording of today's cameras, a 4K HEVC front and a 1080p HEVC rear with
// AAC sound, from start to end with both pictures painted in a window: the engine with its two
// video views against the bare decoders, each camera and the sound decoded into a clock-synced
// fakesink, in the same process. Each plays the recording twice, in the order engine, bare, bare,
// engine, so that a change in the machine's load during the run weighs on both alike. Also counts
// the frames each path delivered against the file's, so that a cheaper run cannot hide dropped
// frames.
#include "benchplayer.h"
#include "benchplaying.h"
#include "playback/cdshowplayer.h"
#include "playback/cqrxvideoview.h"
#include "playback/gstsetup.h"
#include "playback/streamparser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

using namespace talvo;
using talvo::bench::PaintCounter;
using talvo::bench::ProcessCpuSeconds;

namespace {

constexpr int kFps = 30;
// Both paths must reach the end well within this; the recording lasts 20 s.
constexpr int kEndTimeoutMs = 60000;

// The benchmark's recording, made by its script on first use (minutes) and kept; the script
// leaves an up-to-date one alone at once.
QString Recording()
{
    const QString path = QStringLiteral(TALVO_MEDIA_4K_DIR "/bench_4k.mp4");
    QProcess::execute(QStringLiteral("bash"), {QStringLiteral(TALVO_SOURCE_DIR "/scripts/make-4k-media.sh"),
                                               QStringLiteral(TALVO_MEDIA_4K_DIR)});
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "no benchmark media: %s\n", qPrintable(path));
        std::exit(2);
    }
    // Read once, so that neither path pays for the disk.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.read(1 << 22).isEmpty()) {
        }
    }
    return path;
}

// The engine's end is looked for this rarely while its CPU time is measured.
constexpr int kEndPollMs = 50;

struct Measured
{
    double cpu = 0;
    double seconds = 0;            // wall-clock time to the end
    quint64 delivered[2] = {0, 0}; // frames that reached each camera's sink, front first
    int painted[2] = {-1, -1};     // distinct frames each view painted (the engine's only)
    bool ended = false;
};

Measured EngineRun(const QString& path)
{
    bench::MainWindowViews views;
    CQrxVideoView* front = views.front;
    CQrxVideoView* rear = views.rear;
    PaintCounter frontPaints(front);
    PaintCounter rearPaints(rear);

    Measured run;
    CDShowPlayer player;
    player.Attach(front->target(), rear->target());
    if (!bench::OpenCued(player, path)) {
        std::fprintf(stderr, "open failed\n");
        std::exit(1);
    }
    bench::RunEventsUntil([] { return false; }, 200, kEndPollMs);
    // The first frame, shown at the opening, is handed over again when playing starts.
    const quint64 frontBefore = front->target()->frameCount();
    const quint64 rearBefore = rear->target()->frameCount();
    frontPaints.painted = rearPaints.painted = 0;
    QElapsedTimer wall;
    wall.start();
    const double start = ProcessCpuSeconds();
    player.graph()->Run();
    run.ended = bench::RunEventsUntil([&] { return player.graph()->hasEnded(); }, kEndTimeoutMs, kEndPollMs);
    run.cpu = ProcessCpuSeconds() - start;
    run.seconds = wall.elapsed() / 1000.0;
    run.delivered[0] = front->target()->frameCount() - frontBefore;
    run.delivered[1] = rear->target()->frameCount() - rearBefore;
    run.painted[0] = frontPaints.painted;
    run.painted[1] = rearPaints.painted;
    player.Close();
    return run;
}

GstPadProbeReturn CountBuffer(GstPad*, GstPadProbeInfo*, gpointer counter)
{
    ++*static_cast<std::atomic<quint64>*>(counter);
    return GST_PAD_PROBE_OK;
}

Measured BareRun(const QString& path)
{
    // The same demuxer and decoders as the engine, nothing after them.
    const QByteArray description =
        QStringLiteral("filesrc location=\"%1\" ! qtdemux name=d "
                       "d.video_0 ! queue ! avdec_h265 ! fakesink name=front sync=true "
                       "d.video_1 ! queue ! avdec_h265 ! fakesink name=rear sync=true "
                       "d.audio_0 ! queue ! avdec_aac ! fakesink sync=true")
            .arg(path)
            .toUtf8();
    GstElement* pipeline = gst_parse_launch(description.constData(), nullptr);
    if (!pipeline) {
        std::fprintf(stderr, "bare pipeline failed\n");
        std::exit(1);
    }
    std::atomic<quint64> counts[2] = {0, 0};
    const char* sinks[2] = {"front", "rear"};
    for (int i = 0; i < 2; ++i) {
        GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), sinks[i]);
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &CountBuffer, &counts[i], nullptr);
        gst_object_unref(pad);
        gst_object_unref(sink);
    }
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);

    Measured run;
    GstBus* bus = gst_element_get_bus(pipeline);
    QElapsedTimer wall;
    wall.start();
    const double start = ProcessCpuSeconds();
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    run.ended = bench::RunEventsUntil(
        [bus] {
            GstMessage* message =
                gst_bus_pop_filtered(bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
            if (message)
                gst_message_unref(message);
            return message != nullptr;
        },
        kEndTimeoutMs, kEndPollMs);
    run.cpu = ProcessCpuSeconds() - start;
    run.seconds = wall.elapsed() / 1000.0;
    run.delivered[0] = counts[0];
    run.delivered[1] = counts[1];
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return run;
}

unsigned long long Dropped(qint64 frames, quint64 delivered)
{
    return delivered >= static_cast<quint64>(frames) ? 0
                                                     : static_cast<unsigned long long>(frames - delivered);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PreloadPlaybackPlugins();
    const QString path = Recording();

    CStreamParser parser;
    if (parser.Load(path) != EngineResult::Ok) {
        std::fprintf(stderr, "unreadable benchmark media: %s\n", qPrintable(path));
        return 2;
    }
    const qint64 frames = parser.durationMs() * kFps / 1000;

    double cpu[2] = {0, 0}; // engine, bare
    unsigned long long dropped[2][2] = {{0, 0}, {0, 0}};
    for (const bool engine : {true, false, false, true}) {
        const Measured run = engine ? EngineRun(path) : BareRun(path);
        const char* name = engine ? "engine" : "bare pipeline";
        if (!run.ended) {
            std::fprintf(stderr, "%s: playback did not reach the end in %.0f s\n", name,
                         kEndTimeoutMs / 1000.0);
            return 1;
        }
        std::printf("%s: cpu %.2f s, ended after %.1f s; delivered front %llu rear %llu of %lld each", name,
                    run.cpu, run.seconds, static_cast<unsigned long long>(run.delivered[0]),
                    static_cast<unsigned long long>(run.delivered[1]), static_cast<long long>(frames));
        if (engine)
            std::printf(" (painted %d, %d)", run.painted[0], run.painted[1]);
        std::printf("\n");
        cpu[engine ? 0 : 1] += run.cpu;
        for (int camera = 0; camera < 2; ++camera) {
            unsigned long long& worst = dropped[engine ? 0 : 1][camera];
            worst = std::max(worst, Dropped(frames, run.delivered[camera]));
        }
    }
    std::printf(
        "dropped frames (worst run): engine front %llu rear %llu, bare pipeline front %llu rear %llu\n",
        dropped[0][0], dropped[0][1], dropped[1][0], dropped[1][1]);
    std::printf("cpu for the %lld s recording, two runs each: engine %.2f s, bare pipeline %.2f s\n",
                static_cast<long long>(frames / kFps), cpu[0], cpu[1]);
    std::printf("play_4k: ratio %.3f (goal <= 1.15)\n", cpu[0] / cpu[1]);
    return 0;
}
