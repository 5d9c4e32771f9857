// Exporting 60 s of the dual 1080p recording as a clip (front with the rear inset, every overlay,
// as recorded) against a bare GStreamer pipeline with the same demuxer, decoders, compositor
// layout and encoder settings, without overlays or a text track, in the same run. The ratio is
// of the processor time each takes (every thread of the process), which other work on a shared
// machine disturbs far less than the time on the clock; the real-time factors are printed too.
#include "capture/clipexport.h"
#include "playback/gstsetup.h"
#include "recordings/recordingtelemetry.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace talvo;

namespace {

constexpr double kGoal = 1.1;
constexpr int kRounds = 3;
constexpr qint64 kClipMs = 60000;

// Processor time of the whole process so far, in ms.
double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Clock and processor time of one export.
struct Cost
{
    double wallMs = -1;
    double cpuMs = -1;
};

QString Media(const char* name)
{
    return QStringLiteral(TALVO_MEDIA_DIR "/") + QLatin1String(name);
}

// The bare pipeline writing the clip; negative times on an error.
Cost Bare(const QString& recording, const ClipLayout& layout, const QString& output)
{
    const QString description =
        QStringLiteral(
            "compositor name=c background=black"
            " sink_0::xpos=%1 sink_0::ypos=%2 sink_0::width=%3 sink_0::height=%4 sink_0::sizing-policy=keep-aspect-ratio"
            " sink_1::xpos=%5 sink_1::ypos=%6 sink_1::width=%7 sink_1::height=%8 sink_1::sizing-policy=keep-aspect-ratio"
            " sink_1::repeat-after-eos=true"
            " ! video/x-raw,format=BGRx,width=%9,height=%10 ! videoconvert"
            " ! x264enc pass=qual quantizer=%11 speed-preset=%12 ! h264parse ! mp4mux faststart=true name=m"
            " ! filesink location=\"%13\""
            " filesrc location=\"%14\" ! qtdemux name=d"
            " d.video_0 ! queue ! decodebin ! videoconvert ! c.sink_0"
            " d.video_1 ! queue ! decodebin ! videoconvert ! c.sink_1"
            " d.audio_0 ! queue ! decodebin ! audioconvert ! audioresample ! avenc_aac ! queue ! m.")
            .arg(layout.front.x())
            .arg(layout.front.y())
            .arg(layout.front.width())
            .arg(layout.front.height())
            .arg(layout.rear.x())
            .arg(layout.rear.y())
            .arg(layout.rear.width())
            .arg(layout.rear.height())
            .arg(layout.size.width())
            .arg(layout.size.height())
            .arg(kClipQuality)
            .arg(QLatin1String(kClipSpeedPreset))
            .arg(output, recording);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.toUtf8().constData(), &error);
    if (!pipeline || error) {
        std::fprintf(stderr, "bench_export: %s\n", error ? error->message : "no pipeline");
        if (error)
            g_error_free(error);
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuMs();
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    // Counted once the pipeline is down, as ours is once the clip is in place.
    const Cost cost{clock.nsecsElapsed() / 1e6, CpuMs() - cpu};
    return ok ? cost : Cost{};
}

// Our export from its start to the clip in place; negative times on a failure.
Cost Ours(const ClipRequest& request)
{
    ClipExporter exporter;
    bool ok = false;
    // Waited for asleep: a loop polling for the end would spend a core the export needs.
    QEventLoop loop;
    QObject::connect(&exporter, &ClipExporter::finished, [&] {
        ok = true;
        loop.quit();
    });
    QObject::connect(&exporter, &ClipExporter::failed, [&](const QString& reason) {
        std::fprintf(stderr, "bench_export: %s\n", qPrintable(reason));
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuMs();
    if (!exporter.start(request)) {
        std::fprintf(stderr, "bench_export: %s\n", qPrintable(exporter.errorText()));
        return {};
    }
    loop.exec();
    const Cost cost{clock.nsecsElapsed() / 1e6, CpuMs() - cpu};
    return ok ? cost : Cost{};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    InitPlayback();
    const QString recording = Media("bench_1080p.mp4");
    if (!QFile::exists(recording)) {
        std::fprintf(stderr, "bench_export: %s not found (run scripts/make-media.sh first)\n", qPrintable(recording));
        return 1;
    }
    QTemporaryDir out;
    ClipRequest request;
    request.frontPath = recording;
    request.hasRear = true;
    request.startMs = 0;
    request.endMs = kClipMs;
    request.picture = ClipPicture::RearInset;
    request.frontSize = QSize(1920, 1080);
    request.rearSize = QSize(1280, 720);
    request.tables = ReadRecordingTelemetry(recording);
    request.start = QDateTime(QDate(2026, 1, 15), QTime(10, 15, 0));
    request.outputPath = out.filePath(QStringLiteral("ours.mp4"));
    const ClipLayout layout = LayoutClip(request.picture, request.frontSize, true, request.rearSize);

    Cost bare;
    Cost ours;
    const auto best = [](Cost& kept, const Cost& run) {
        kept.wallMs = kept.wallMs < 0 ? run.wallMs : std::min(kept.wallMs, run.wallMs);
        kept.cpuMs = kept.cpuMs < 0 ? run.cpuMs : std::min(kept.cpuMs, run.cpuMs);
    };
    for (int round = 0; round < kRounds; ++round) {
        const Cost b = Bare(recording, layout, out.filePath(QStringLiteral("bare.mp4")));
        const Cost o = Ours(request);
        if (b.wallMs <= 0 || o.wallMs <= 0)
            return 1;
        std::printf("round %d: bare pipeline %.0f ms (processor %.0f ms), ours %.0f ms (processor %.0f ms)\n",
                    round + 1, b.wallMs, b.cpuMs, o.wallMs, o.cpuMs);
        best(bare, b);
        best(ours, o);
    }
    std::printf("real-time factor (clip seconds per second on the clock): bare %.2f, ours %.2f\n",
                kClipMs / bare.wallMs, kClipMs / ours.wallMs);
    std::printf("clock time: ratio %.3f\n", ours.wallMs / bare.wallMs);
    std::printf("export: ratio %.3f (goal <= %.1f)\n", ours.cpuMs / bare.cpuMs, kGoal);
    return 0;
}
