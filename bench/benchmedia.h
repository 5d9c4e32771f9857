#pragma once
// Finding (and if need be generating) the benchmark recordings, and the bare pipeline the engine
// is compared with.

#include <QFile>
#include <QProcess>
#include <QString>

#include <gst/gst.h>

#include <algorithm>
#include <vector>

#include <cstdio>
#include <cstdlib>

namespace talvo::bench {

// The recording `name` from the build's media folder; generated with the project's own script
// when it is not there yet.
inline QString MediaFile(const char* name)
{
    const QString path = QStringLiteral(TALVO_MEDIA_DIR "/") + QString::fromLatin1(name);
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "generating benchmark media in %s\n", TALVO_MEDIA_DIR);
        QProcess::execute(QStringLiteral("bash"), {QStringLiteral(TALVO_SOURCE_DIR "/scripts/make-media.sh"),
                                                   QStringLiteral(TALVO_MEDIA_DIR)});
    }
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "no benchmark media: %s\n", qPrintable(path));
        std::exit(2);
    }
    return path;
}

// The same demuxer and decoders as the engine, written as a gst-launch-1.0 pipeline: two H.264
// cameras and AAC sound, frames converted for display.
inline QString BarePipeline(const QString& path, const QString& videoSink, const QString& soundSink)
{
    return QStringLiteral("filesrc location=\"%1\" ! qtdemux name=d "
                          "d.video_0 ! queue ! avdec_h264 ! videoconvert ! video/x-raw,format=BGRx ! %2 "
                          "d.video_1 ! queue ! avdec_h264 ! videoconvert ! video/x-raw,format=BGRx ! %2 "
                          "d.audio_0 ! queue ! avdec_aac ! audioconvert ! %3")
        .arg(path, videoSink, soundSink);
}

// The bare pipeline built and prerolled (paused on its first frames), as gst-launch-1.0 would.
inline GstElement* PrerolledBarePipeline(const QString& path, const QString& videoSink)
{
    const QByteArray description =
        BarePipeline(path, videoSink, QStringLiteral("fakesink sync=true")).toUtf8();
    GstElement* pipeline = gst_parse_launch(description.constData(), nullptr);
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
    return pipeline;
}

// Milliseconds to build and preroll the bare pipeline on `path`; it is torn down afterwards.
inline double BarePrerollMs(const QString& path)
{
    const qint64 start = g_get_monotonic_time();
    GstElement* pipeline = PrerolledBarePipeline(path, QStringLiteral("fakesink sync=true"));
    const double ms = (g_get_monotonic_time() - start) / 1000.0;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ms;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace talvo::bench
