// Exporting 60 s of the dual 1080p recording as a clip (front with the rear inset, every overlay,
// as recorded) against a bare GStreamer pipeline with the same demuxer, decoders, compositor
// layout and encoder settings, without overlays or a text track, in the same run. Prints the
// real-time factor of each and, last, our time over the bare pipeline's.
#include "capture/clipexport.h"
#include "playback/gstsetup.h"
#include "recordings/recordingtelemetry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <algorithm>
#include <cstdio>

using namespace talvo;

namespace {

constexpr double kGoal = 1.1;
constexpr int kRounds = 3;
constexpr qint64 kClipMs = 60000;

QString Media(const char* name)
{
    return QStringLiteral(TALVO_MEDIA_DIR "/") + QLatin1String(name);
}

// The bare pipeline: ms to write the clip, or negative on an error.
double BareMs(const QString& recording, const ClipLayout& layout, const QString& output)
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
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    const double ms = clock.nsecsElapsed() / 1e6;
    if (message)
        gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok ? ms : -1;
}

// Our export: ms from the start to the clip in place, or negative on a failure.
double OursMs(const ClipRequest& request)
{
    ClipExporter exporter;
    bool done = false;
    bool ok = false;
    QObject::connect(&exporter, &ClipExporter::finished, [&] { done = ok = true; });
    QObject::connect(&exporter, &ClipExporter::failed, [&](const QString& reason) {
        std::fprintf(stderr, "bench_export: %s\n", qPrintable(reason));
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    if (!exporter.start(request)) {
        std::fprintf(stderr, "bench_export: %s\n", qPrintable(exporter.errorText()));
        return -1;
    }
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return ok ? clock.nsecsElapsed() / 1e6 : -1;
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

    double bare = -1;
    double ours = -1;
    for (int round = 0; round < kRounds; ++round) {
        const double b = BareMs(recording, layout, out.filePath(QStringLiteral("bare.mp4")));
        const double o = OursMs(request);
        if (b <= 0 || o <= 0)
            return 1;
        std::printf("round %d: bare pipeline %.0f ms, ours %.0f ms\n", round + 1, b, o);
        bare = bare < 0 ? b : std::min(bare, b);
        ours = ours < 0 ? o : std::min(ours, o);
    }
    std::printf("real-time factor (clip seconds per second): bare %.2f, ours %.2f\n", kClipMs / bare,
                kClipMs / ours);
    std::printf("export: ratio %.3f (goal <= %.1f)\n", ours / bare, kGoal);
    return 0;
}
