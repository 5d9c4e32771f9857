/*
 * Cuts a time range out of a recording into a new MP4 with GStreamer: one or two cameras are
 * decoded, composed into one picture, drawn on, encoded and muxed with the sound and a track of
 * NMEA sentences. start() checks the request and build() makes all the chains; the pipeline then
 * plays until the demuxers and decoders have reported, and only then does onPrerolled seek to the
 * range and queue the sentences. GStreamer's callbacks come on its own threads and pass through
 * post(), which drops them once teardown() has moved m_generation on. The clip grows under a
 * temporary name and takes its real one in onEnded, after it could be opened; errors and
 * cancelling go through discard().
 */
#include "capture/clipexport.h"

#include "capture/clipoverlay.h"
#include "core/wholefile.h"
#include "playback/gstsetup.h"
#include "playback/textsamplereader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>

namespace talvo {
namespace {

// One knot is 1.852 km/h.
constexpr double kKnotsPerKmh = 1 / 1.852;
constexpr int kTickMs = 200;
constexpr int kStartTimeoutMs = 15000;
constexpr double kInsetWidth = 0.32; // of the clip's width
constexpr int kInsetMargin = 16;

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// ddmm.mmmm (or dddmm.mmmm) of an angle's magnitude, four decimals of minutes.
QString NmeaAngle(double degrees, int width)
{
    // The minutes are rounded once, as a whole number of ten-thousandths, and a full 60 is carried
    // into the degrees. 9.9999999 rounds to 600000 units and gives 1000.0000 with width 2, where
    // separate rounding could print 60 minutes. 47.5 gives 4730.0000. The sign is lost here, so
    // the caller has to add the hemisphere letter.
    const double magnitude = std::abs(degrees);
    int whole = static_cast<int>(std::floor(magnitude));
    qint64 units = std::llround((magnitude - whole) * 60 * 10000);
    if (units >= 600000) {
        ++whole;
        units -= 600000;
    }
    return QStringLiteral("%1%2.%3")
        .arg(whole, width, 10, QLatin1Char('0'))
        .arg(units / 10000, 2, 10, QLatin1Char('0'))
        .arg(units % 10000, 4, 10, QLatin1Char('0'));
}

// The checksum is the XOR of the characters between $ and *, as two hex digits. It is taken before
// toUpper() runs over the whole sentence, so the body must already be in capitals or the sum would
// no longer match.
QString WithChecksum(const QString& body)
{
    int sum = 0;
    for (const QChar c : body)
        sum ^= c.toLatin1();
    return QStringLiteral("$%1*%2").arg(body).arg(sum, 2, 16, QLatin1Char('0')).toUpper();
}

// Gives null when the element is not installed, which callers test for. The new element's floating
// reference is taken over by the bin it is added to.
GstElement* Make(const char* factory, const char* name = nullptr)
{
    return gst_element_factory_make(factory, name);
}

// The streams of a recording's container, as its header lists them.
std::vector<StreamInfo> StreamsOf(const QString& path)
{
    // A file that cannot be opened gives an empty list, which build() then reports as a recording
    // without a picture.
    TextSampleReader reader;
    return reader.open(path) ? reader.streams() : std::vector<StreamInfo>{};
}

// Opens the gate at the flush of the range's seek (the only flush an export has): PASS for a
// buffer of the range, OK for an event, DROP for a buffer from before.
GstPadProbeReturn RangeGate(GstPadProbeInfo* info, std::atomic<bool>& open)
{
    // Only the stop of the flush opens the gate: by then the old data is gone and the next buffer
    // belongs to the range. The start of the flush passes and changes nothing.
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_FLUSH) {
        if (GST_EVENT_TYPE(gst_pad_probe_info_get_event(info)) == GST_EVENT_FLUSH_STOP)
            open.store(true);
        return GST_PAD_PROBE_OK;
    }
    return open.load() ? GST_PAD_PROBE_PASS : GST_PAD_PROBE_DROP;
}

// A decodebin's output goes to `next` once the decoder is found.
void LinkWhenDecoded(GstElement* decode, GstElement* next)
{
    // A decodebin has no output pad until it has recognised its input, so the link can only be
    // made in this callback. If it offers more than one pad, the first keeps the link. The lambda
    // captures nothing, so the plus sign can turn it into the plain function pointer GLib needs.
    g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* decoded, gpointer sinkElement) {
                         GstPad* sinkPad = gst_element_get_static_pad(GST_ELEMENT(sinkElement), "sink");
                         if (!gst_pad_is_linked(sinkPad))
                             gst_pad_link(decoded, sinkPad);
                         gst_object_unref(sinkPad);
                     }),
                     next);
}

} // namespace

ClipLayout LayoutClip(ClipPicture picture, QSize size, bool hasRear, QSize rearSize, int bandHeight)
{
    // An unknown rear size is taken to have the clip's shape, which also keeps the inset's height
    // from being divided by zero.
    if (rearSize.isEmpty())
        rearSize = size;
    ClipLayout layout;
    layout.size = size;
    const int width = size.width();
    const int height = size.height();
    if (!hasRear || picture == ClipPicture::FrontOnly) {
        layout.front = QRect(QPoint(0, 0), size);
    } else if (picture == ClipPicture::RearInset) {
        layout.front = QRect(QPoint(0, 0), size);
        // For a 1280 x 720 clip and a rear camera of the same shape, 409.6 is cut to 409 and made
        // even at 408, and the height goes from 229 to 228. Without a band the inset then lies at
        // 856, 476, which is 16 pixels from the right and the bottom edge.
        const int insetWidth = static_cast<int>(width * kInsetWidth) & ~1;
        const int insetHeight = (insetWidth * rearSize.height() / rearSize.width()) & ~1;
        // Above the telemetry band, which runs the picture's whole width.
        layout.rear = QRect(width - insetWidth - kInsetMargin, height - bandHeight - insetHeight - kInsetMargin,
                            insetWidth, insetHeight);
    } else {
        // Both sides are halved, so each picture keeps the clip's proportions and the rest stays
        // background. In 1280 x 720 the front lies at 0, 180 and the rear at 640, 180, each 640 x
        // 360.
        const int half = (width / 2) & ~1;
        const int halfHeight = (height / 2) & ~1;
        const int top = ((height - halfHeight) / 2) & ~1;
        layout.front = QRect(0, top, half, halfHeight);
        layout.rear = QRect(width - half, top, half, halfHeight);
    }
    return layout;
}

QStringList ClipSentences(const TelemetryTables& tables, const QDateTime& start, int startSecond, int seconds)
{
    QStringList sentences;
    const QDateTime startUtc = start.toUTC();
    for (int i = 0; i < seconds; ++i) {
        const int second = startSecond + i;
        // The sentence carries UTC, and the date comes from the same sum as the time, so it
        // changes at midnight: three seconds after 23:59:58 is 00:00:01 of the next day.
        const QDateTime at = startUtc.addSecs(second);
        const QString time = TwoDigits(at.time().hour()) + TwoDigits(at.time().minute()) +
                             TwoDigits(at.time().second()) + QStringLiteral(".000");
        const QString date =
            TwoDigits(at.date().day()) + TwoDigits(at.date().month()) + TwoDigits(at.date().year() % 100);
        const bool inTables = second >= 0 && static_cast<std::size_t>(second) < tables.gps.size();
        const GeoPoint point = inTables ? tables.gps[static_cast<std::size_t>(second)] : GeoPoint{};
        // Seconds outside the table and those at 0, 0 count as having no fix. They still give a
        // sentence, marked V, because pushSentences takes the index in the list for the second. A
        // zero in just one coordinate is a valid position.
        if (point.latitude == 0 && point.longitude == 0) {
            sentences << WithChecksum(QStringLiteral("GPRMC,%1,V,,,,,,,%2,,,N").arg(time, date));
            continue;
        }
        // The speed table may be shorter than the positions; a missing speed is 0. Why the half
        // below is needed: 120 km/h would be written as 64.79 knots and read back as 119.99, so
        // 119, while 120.5 gives 65.06 knots and 120.49, so 120.
        const int kmh = static_cast<std::size_t>(second) < tables.speed.size()
                            ? tables.speed[static_cast<std::size_t>(second)]
                            : 0;
        // Half a km/h more, so that the reader's truncation of knots x 1.852 gives kmh back.
        const QString knots = QString::number(kmh > 0 ? (kmh + 0.5) * kKnotsPerKmh : 0.0, 'f', 2);
        sentences << WithChecksum(QStringLiteral("GPRMC,%1,A,%2,%3,%4,%5,%6,0.0,%7,,,A")
                                      .arg(time, NmeaAngle(point.latitude, 2),
                                           point.latitude < 0 ? QStringLiteral("S") : QStringLiteral("N"),
                                           NmeaAngle(point.longitude, 3),
                                           point.longitude < 0 ? QStringLiteral("W") : QStringLiteral("E"), knots,
                                           date));
    }
    return sentences;
}

// What the picture probe needs: the overlays and whether the range has been reached yet.
struct ClipExporter::Overlay
{
    ClipOverlayPainter painter;
    // Added to a picture's time in the clip to find its place in the recording: with a range from
    // 60000 ms, the picture at 1500 ms is drawn with the data of 61500 ms.
    qint64 rangeStartMs = 0;
    // Whether the range's data reaches the picture and the sound probes: from the flush of the
    // range's seek on. Whatever came before it (the first frames the decoders were found with)
    // is dropped, and nothing of the range is (its first data can come before the seek call
    // returns).
    std::atomic<bool> picturesOpen{false};
    // Sound has a gate of its own because the flush reaches its branch apart from the pictures.
    // Both are atomic since they are used on GStreamer's threads.
    std::atomic<bool> soundOpen{false};
};

ClipExporter::ClipExporter(QObject* parent)
    : QObject(parent)
{
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &ClipExporter::onTick);
    // A stream that never reaches its decoder would leave the export waiting for ever.
    m_startTimeout.setSingleShot(true);
    m_startTimeout.setInterval(kStartTimeoutMs);
    connect(&m_startTimeout, &QTimer::timeout, this, [this] {
        // onPrerolled stops this timer when it seeks, so if it fires, some demuxer or decoder has
        // never reported.
        if (m_pipeline && !m_seeked)
            onError(QStringLiteral("The recording could not be read."));
    });
}

// Nothing is emitted here; a running export just goes, with its temporary files.
ClipExporter::~ClipExporter()
{
    if (m_pipeline)
        discard();
}

QString ClipExporter::TemporaryPathFor(const QString& outputPath)
{
    // Hidden, and still an MP4 by its name, so it can be checked before it takes the target's.
    const QFileInfo target(outputPath);
    // "clip.mp4" becomes ".clip.part.mp4" in the same folder, so that giving the clip its name
    // does not mean copying it to another disk.
    return target.dir().filePath(QStringLiteral(".") + target.completeBaseName() + QStringLiteral(".part.") +
                                 (target.suffix().isEmpty() ? QStringLiteral("mp4") : target.suffix()));
}

// build() gives this name to the muxer and discard() removes it, so both have to get it from here.
QString ClipExporter::FaststartPathFor(const QString& temporaryPath)
{
    return temporaryPath + QStringLiteral(".data");
}

// Every refusal returns false with m_error set and emits no signal; failed is kept for exports
// that did start. The stored request is replaced only after the checks, so a call during a running
// export leaves that one untouched.
bool ClipExporter::start(const ClipRequest& request)
{
    m_error.clear();
    if (m_pipeline) {
        m_error = QStringLiteral("An export is already running.");
        return false;
    }
    // An empty rear path is allowed: the rear camera can be a second video stream in the front
    // file.
    if (!QFileInfo::exists(request.frontPath) || (!request.rearPath.isEmpty() && !QFileInfo::exists(request.rearPath))) {
        m_error = QStringLiteral("The recording cannot be found.");
        return false;
    }
    if (request.endMs <= request.startMs || request.startMs < 0) {
        m_error = QStringLiteral("The range is empty.");
        return false;
    }
    if (request.outputPath.isEmpty() || !QFileInfo(QFileInfo(request.outputPath).path()).isWritable()) {
        m_error = QStringLiteral("The folder of the clip cannot be written.");
        return false;
    }
    // The recording would be gone the moment its clip took its name.
    const QString target = QFileInfo(request.outputPath).canonicalFilePath();
    // The canonical path resolves links and relative parts, so another spelling of the recording's
    // path is caught too. It is empty for a file that does not exist, so a new clip passes.
    if (!target.isEmpty() && (target == QFileInfo(request.frontPath).canonicalFilePath() ||
                              (!request.rearPath.isEmpty() && target == QFileInfo(request.rearPath).canonicalFilePath()))) {
        m_error = QStringLiteral("The clip cannot take the place of the recording it is cut from.");
        return false;
    }
    InitPlayback();
    // Checked one by one so that the message can name the missing element; build() could only say
    // that the pipeline failed.
    for (const char* factory : {"x264enc", "compositor", "mp4mux", "avenc_aac"}) {
        GstElementFactory* found = gst_element_factory_find(factory);
        if (!found) {
            m_error = QStringLiteral("The %1 element of GStreamer is not installed.").arg(QLatin1String(factory));
            return false;
        }
        gst_object_unref(found);
    }
    m_request = request;
    const QSize size = request.size.isEmpty() ? request.frontSize : request.size;
    // Odd sides lose a pixel, 853 x 480 becoming 852 x 480, because the 4:2:0 pictures usual in
    // H.264 need even ones.
    const QSize evenSize(size.width() & ~1, size.height() & ~1);
    // The band takes room only when an overlay is on; with 0 the inset moves down to the bottom
    // margin.
    m_layout = LayoutClip(request.picture, evenSize, request.hasRear, request.rearSize,
                          request.overlays.any() ? ClipBandHeight(evenSize) : 0);
    m_temporary = TemporaryPathFor(request.outputPath);
    QFile::remove(m_temporary);
    // A new object for each export, so both gates begin closed. build() hands its address to the
    // probes, so it must exist before that call and stay until the pipeline has stopped.
    m_overlay = std::make_unique<Overlay>();
    m_overlay->painter.setup(request.overlays, request.tables, request.start, m_layout.size);
    m_overlay->rangeStartMs = request.startMs;
    m_seeked = false;
    // A failed build() can leave a pipeline half made; discard() takes it down, and without that
    // the next start() would find an export running.
    if (!build()) {
        discard();
        return false;
    }
    // The time left is worked out from this moment, so the wait for the decoders counts in it.
    m_clock.start();
    m_tick.start();
    m_startTimeout.start();
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        m_error = QStringLiteral("The export could not start.");
        discard();
        return false;
    }
    return true;
}

// Works from the output back to the inputs: muxer and encoder first, then the picture probe and
// the bus, then a chain for each stream used. On false, m_error says why and the caller has to
// discard what was made.
bool ClipExporter::build()
{
    m_pipeline = gst_pipeline_new("clip-export");
    m_compositor = Make("compositor", "picture");
    GstElement* caps = Make("capsfilter");
    GstElement* convert = Make("videoconvert");
    GstElement* encoder = Make("x264enc");
    GstElement* parse = Make("h264parse");
    m_muxer = Make("mp4mux", "muxer");
    GstElement* sink = Make("filesink");
    m_sentences = Make("appsrc", "sentences");
    if (!m_compositor || !caps || !convert || !encoder || !parse || !m_muxer || !sink || !m_sentences) {
        m_error = QStringLiteral("The export pipeline could not be built.");
        return false;
    }
    g_object_set(m_compositor, "background", 1 /* black */, nullptr);
    // The painter writes straight into the picture's bytes, so format and size are fixed here to
    // the size painter.setup() was given.
    GstCaps* pictureCaps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT,
                                               m_layout.size.width(), "height", G_TYPE_INT,
                                               m_layout.size.height(), nullptr);
    g_object_set(caps, "caps", pictureCaps, nullptr);
    gst_caps_unref(pictureCaps);
    // In this mode the quantizer sets a constant quality, and the bitrate follows from the
    // picture.
    gst_util_set_object_arg(G_OBJECT(encoder), "pass", "qual");
    gst_util_set_object_arg(G_OBJECT(encoder), "speed-preset", kClipSpeedPreset);
    g_object_set(encoder, "quantizer", guint(kClipQuality), nullptr);
    // The pictures wait in a file of their own until the index is written in front of them: it
    // goes beside the clip, on the disk the user chose, not in the system's temporary folder.
    const QByteArray waiting = QFile::encodeName(FaststartPathFor(m_temporary));
    g_object_set(m_muxer, "faststart", TRUE, "faststart-file", waiting.constData(), nullptr);
    const QByteArray location = QFile::encodeName(m_temporary);
    // With async off the sink does not wait for a first buffer before the pipeline may play. None
    // could come: the gates drop everything until the range has been sought.
    g_object_set(sink, "location", location.constData(), "async", FALSE, nullptr);
    GstCaps* textCaps = gst_caps_new_simple("text/x-raw", "format", G_TYPE_STRING, "utf8", nullptr);
    g_object_set(m_sentences, "caps", textCaps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(textCaps);

    gst_bin_add_many(GST_BIN(m_pipeline), m_compositor, caps, convert, encoder, parse, m_muxer, sink, m_sentences,
                     nullptr);
    // A name with %u is a template, from which the muxer makes a new pad on request.
    if (!gst_element_link_many(m_compositor, caps, convert, encoder, parse, m_muxer, sink, nullptr) ||
        !gst_element_link_pads(m_sentences, "src", m_muxer, "subtitle_%u")) {
        m_error = QStringLiteral("The export pipeline could not be built.");
        return false;
    }

    // Every picture passes here: dropped before the range is reached, drawn on after.
    GstPad* pictures = gst_element_get_static_pad(caps, "src");
    gst_pad_add_probe(
        pictures, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
        [](GstPad* pad, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
            auto* overlay = static_cast<Overlay*>(data);
            if (const auto gate = RangeGate(info, overlay->picturesOpen); gate != GST_PAD_PROBE_PASS)
                return gate;
            // Making the buffer writable can replace it by a copy and gives up the old one, so the
            // probe's data must be set to the result before the buffer goes on downstream.
            GstBuffer* buffer = gst_buffer_make_writable(gst_pad_probe_info_get_buffer(info));
            GST_PAD_PROBE_INFO_DATA(info) = buffer;
            // The clip's own time (running time, 0 at the range's start; the composed picture's
            // segment need not carry the recording's times), placed in the recording.
            GstEvent* segmentEvent = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
            // Without a segment the buffer's own time stands in for the running time.
            guint64 clipTime = GST_BUFFER_PTS(buffer);
            if (segmentEvent) {
                const GstSegment* segment = nullptr;
                gst_event_parse_segment(segmentEvent, &segment);
                clipTime = gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
                gst_event_unref(segmentEvent);
            }
            // A picture without a valid time is drawn with the data of the range's start.
            const qint64 clipMs = GST_CLOCK_TIME_IS_VALID(clipTime) ? static_cast<qint64>(clipTime / GST_MSECOND) : 0;
            GstMapInfo map;
            if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
                overlay->painter.paint(map.data, overlay->rangeStartMs + clipMs);
                gst_buffer_unmap(buffer, &map);
            }
            return GST_PAD_PROBE_OK;
        },
        m_overlay.get(), nullptr);
    gst_object_unref(pictures);

    // The sync handler gets each message on the thread that posts it, so no GLib main loop has to
    // run for the bus.
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, reinterpret_cast<GstBusSyncHandler>(&ClipExporter::onBusMessage), this, nullptr);
    gst_object_unref(bus);

    // Every chain is in place before the pipeline starts: a demuxer's pad is only linked to its
    // queue when it comes. (Elements added while the pipeline changes state can fail to follow.)
    const std::vector<StreamInfo> front = StreamsOf(m_request.frontPath);
    const int frontVideos = static_cast<int>(
        std::count_if(front.begin(), front.end(), [](const StreamInfo& s) { return s.kind == StreamInfo::Video; }));
    // The number of videos is needed again below: a second one in this file serves as the rear
    // camera when there is no rear file.
    if (frontVideos == 0) {
        m_error = QStringLiteral("The recording has no picture.");
        return false;
    }
    // The chain's name is the demuxer's name, a slash and the pad's name. linkDemuxedPad builds
    // the same string to find the queue, so the two must stay in step.
    if (!addSource(m_request.frontPath, "front") || !addVideoChain("front/video_0", m_layout.front, false))
        return false;
    // A front-only layout leaves the rear rectangle null and so invalid, and the rear file is then
    // not even opened.
    if (m_layout.rear.isValid()) {
        if (!m_request.rearPath.isEmpty()) {
            if (!addSource(m_request.rearPath, "rear") || !addVideoChain("rear/video_0", m_layout.rear, true))
                return false;
        } else if (frontVideos > 1 && !addVideoChain("front/video_1", m_layout.rear, true)) {
            return false;
        }
    }
    // The chain is made only if the file lists a sound stream. A chain without one would be
    // counted in m_chains, its decoder would never report, and the export would wait until the
    // start timeout.
    if (std::any_of(front.begin(), front.end(), [](const StreamInfo& s) { return s.kind == StreamInfo::Audio; }) &&
        !addSoundChain("front/audio_0"))
        return false;
    return true;
}

// Runs on any thread: the handler runs on the GUI thread, unless the export it belongs to has
// been torn down by then.
template<typename Handler>
void ClipExporter::post(Handler handler)
{
    // The generation is read on the calling thread and compared when the handler runs. An error
    // posted in generation 4 is dropped if a cancel has made it 5 by then, even when a new export
    // is already running.
    const int generation = m_generation.load();
    QMetaObject::invokeMethod(
        this,
        [this, generation, handler] {
            if (generation == m_generation.load() && m_pipeline)
                handler();
        },
        Qt::QueuedConnection);
}

bool ClipExporter::addSource(const QString& path, const char* name)
{
    GstElement* source = Make("filesrc");
    // The demuxer's name is used again by onPrerolled, which finds it by "front" or "rear" for the
    // seek.
    GstElement* demux = Make(ContainerTypeOf(path) == ContainerType::Avi ? "avidemux" : "qtdemux", name);
    if (!source || !demux) {
        m_error = QStringLiteral("The export pipeline could not be built.");
        return false;
    }
    const QByteArray location = QFile::encodeName(path);
    g_object_set(source, "location", location.constData(), nullptr);
    gst_bin_add_many(GST_BIN(m_pipeline), source, demux, nullptr);
    gst_element_link(source, demux);
    g_signal_connect(demux, "pad-added", G_CALLBACK(+[](GstElement* element, GstPad* pad, gpointer self) {
                         static_cast<ClipExporter*>(self)->linkDemuxedPad(element, pad);
                     }),
                     this);
    // The signal says that the demuxer has shown all its streams. It comes on the demuxer's
    // thread, so the counting is posted and the plain int counters need no lock.
    g_signal_connect(demux, "no-more-pads", G_CALLBACK(+[](GstElement*, gpointer self) {
                         auto* exporter = static_cast<ClipExporter*>(self);
                         exporter->post([exporter] {
                             ++exporter->m_demuxersReady;
                             exporter->onPrerolled();
                         });
                     }),
                     this);
    return true;
}

// Runs on the demuxer's thread: the stream's chain is there already.
void ClipExporter::linkDemuxedPad(GstElement* demux, GstPad* pad)
{
    gchar* padName = gst_pad_get_name(pad);
    const QByteArray key = QByteArray(GST_ELEMENT_NAME(demux)) + '/' + padName;
    g_free(padName);
    // The lookup returns a reference of its own, as does the pad below; both are released at the
    // end, while the bin keeps the queue.
    GstElement* queue = gst_bin_get_by_name(GST_BIN(m_pipeline), key.constData());
    if (!queue)
        return; // a stream the clip does not take (the text track, a third camera)
    GstPad* queueIn = gst_element_get_static_pad(queue, "sink");
    if (!gst_pad_is_linked(queueIn))
        gst_pad_link(pad, queueIn);
    gst_object_unref(queueIn);
    gst_object_unref(queue);
}

// The queue carries the stream's name and gives the stream its own thread, so one camera waiting
// at the compositor does not keep the demuxer from feeding the others. A chain left half made on
// failure is the caller's to discard.
bool ClipExporter::addVideoChain(const char* stream, const QRect& place, bool repeatAfterEnd)
{
    GstElement* queue = Make("queue", stream);
    GstElement* decode = Make("decodebin");
    GstElement* convert = Make("videoconvert");
    if (!queue || !decode || !convert) {
        m_error = QStringLiteral("The export pipeline could not be built.");
        return false;
    }
    gst_bin_add_many(GST_BIN(m_pipeline), queue, decode, convert, nullptr);
    GstPad* compositorPad = gst_element_request_pad_simple(m_compositor, "sink_%u");
    // Only the rear camera repeats its last picture after its end, so a shorter rear recording
    // stands still while the front one decides how long the clip is.
    g_object_set(compositorPad, "xpos", place.x(), "ypos", place.y(), "width", place.width(), "height",
                 place.height(), "repeat-after-eos", gboolean(repeatAfterEnd), nullptr);
    gst_util_set_object_arg(G_OBJECT(compositorPad), "sizing-policy", "keep-aspect-ratio");
    GstPad* convertOut = gst_element_get_static_pad(convert, "src");
    gst_pad_link(convertOut, compositorPad);
    gst_object_unref(convertOut);
    gst_object_unref(compositorPad);
    // This handler is connected before the counting one, so a decoder is linked by the time it is
    // reported.
    LinkWhenDecoded(decode, convert);
    announceDecoded(decode);
    gst_element_link(queue, decode);
    return true;
}

bool ClipExporter::addSoundChain(const char* stream)
{
    GstElement* queue = Make("queue", stream);
    GstElement* decode = Make("decodebin");
    GstElement* convert = Make("audioconvert");
    GstElement* resample = Make("audioresample");
    GstElement* encoder = Make("avenc_aac");
    // The queue after the encoder puts the muxer's side on another thread, so that waiting for the
    // pictures there does not stop the encoder.
    GstElement* encoded = Make("queue");
    if (!queue || !decode || !convert || !resample || !encoder || !encoded) {
        m_error = QStringLiteral("The export pipeline could not be built.");
        return false;
    }
    gst_bin_add_many(GST_BIN(m_pipeline), queue, decode, convert, resample, encoder, encoded, nullptr);
    gst_element_link_many(convert, resample, encoder, encoded, nullptr);
    // The sound pad is requested while the pipeline is still stopped, since the muxer has to know
    // its tracks before it begins to write.
    gst_element_link_pads(encoded, "src", m_muxer, "audio_%u");
    // Sound before the range is dropped, as the pictures are.
    GstPad* sound = gst_element_get_static_pad(convert, "sink");
    gst_pad_add_probe(
        sound, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
        [](GstPad*, GstPadProbeInfo* info, gpointer data) {
            // PASS is RangeGate's sign for data of the range. There is nothing to draw on sound,
            // so it simply goes on.
            const GstPadProbeReturn gate = RangeGate(info, static_cast<Overlay*>(data)->soundOpen);
            return gate == GST_PAD_PROBE_PASS ? GST_PAD_PROBE_OK : gate;
        },
        m_overlay.get(), nullptr);
    gst_object_unref(sound);
    LinkWhenDecoded(decode, convert);
    announceDecoded(decode);
    gst_element_link(queue, decode);
    return true;
}

void ClipExporter::announceDecoded(GstElement* decode)
{
    // Counted during build(), before the pipeline plays, so onPrerolled compares with the final
    // number of chains.
    ++m_chains;
    g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad*, gpointer self) {
                         auto* exporter = static_cast<ClipExporter*>(self);
                         exporter->post([exporter] {
                             ++exporter->m_chainsDecoded;
                             exporter->onPrerolled();
                         });
                     }),
                     this);
}

void ClipExporter::onPrerolled()
{
    // The range is sought once every demuxer has all its streams and every stream its decoder:
    // a seek's flush while a decoder is still being plugged in would make it fail.
    if (!m_pipeline || m_seeked)
        return;
    // This condition has to match the one in build() that opens the rear file. With two files and
    // sound, the seek waits for two demuxers and three decoders.
    const int demuxers = m_request.rearPath.isEmpty() || !m_layout.rear.isValid() ? 1 : 2;
    if (m_demuxersReady < demuxers || m_chainsDecoded < m_chains)
        return;
    // Set before seeking, so that a later report cannot cause a second seek and close off nothing
    // but repeat the flush. It also lets onTick begin to report.
    m_seeked = true;
    m_startTimeout.stop();
    // To the demuxers themselves: the muxer downstream takes no seek, so the pipeline's own
    // would be refused.
    bool sent = true;
    for (const char* name : {"front", "rear"}) {
        GstElement* demux = gst_bin_get_by_name(GST_BIN(m_pipeline), name);
        if (!demux)
            continue;
        // The seek stands before the && so that it is carried out for the second demuxer even when
        // the first has refused. The stop position is what ends the streams at the range's end.
        sent = gst_element_seek(demux, 1.0, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                GST_SEEK_TYPE_SET, m_request.startMs * GST_MSECOND, GST_SEEK_TYPE_SET,
                                m_request.endMs * GST_MSECOND) &&
               sent;
        gst_object_unref(demux);
    }
    if (!sent) {
        // onError has taken the pipeline down when it returns, and m_sentences with it, so no
        // sentence may be pushed after it.
        onError(QStringLiteral("The recording could not be cut at the range."));
        return;
    }
    pushSentences();
}

void ClipExporter::pushSentences()
{
    // Every second the range touches is taken. From 12400 to 15200 ms, first is 12 and the count
    // (15200 - 12000 + 999) / 1000 = 4, so seconds 12 to 15. Their times in the clip are 0, 600,
    // 1600 and 2600 ms, the first raised from -400.
    const int first = static_cast<int>(m_request.startMs / 1000);
    const int seconds = static_cast<int>((m_request.endMs - first * 1000 + 999) / 1000);
    const QStringList sentences = ClipSentences(m_request.tables, m_request.start, first, seconds);
    for (int i = 0; i < sentences.size(); ++i) {
        // Each second's sentence at that second of the recording, as the clip counts time.
        const qint64 at = std::max<qint64>(0, (first + i) * 1000LL - m_request.startMs);
        const QByteArray text = sentences[i].toLatin1();
        // The bytes are copied because the array goes at the end of the pass. Pushing gives the
        // buffer to the source, so it is not released here.
        GstBuffer* buffer = gst_buffer_new_memdup(text.constData(), static_cast<gsize>(text.size()));
        GST_BUFFER_PTS(buffer) = static_cast<GstClockTime>(at) * GST_MSECOND;
        GST_BUFFER_DURATION(buffer) = 100 * GST_MSECOND;
        gst_app_src_push_buffer(GST_APP_SRC(m_sentences), buffer);
    }
    // The muxer waits for each of its tracks, so the clip could not be completed if this one
    // stayed open.
    gst_app_src_end_of_stream(GST_APP_SRC(m_sentences));
}

void ClipExporter::onTick()
{
    if (!m_pipeline || !m_seeked)
        return;
    gint64 position = 0;
    if (!gst_element_query_position(m_compositor, GST_FORMAT_TIME, &position))
        return;
    // The compositor counts the clip's own time, from 0 at the range's start.
    const double range = static_cast<double>(m_request.endMs - m_request.startMs);
    // The position is in nanoseconds, the range in milliseconds.
    const double done = std::clamp(position / 1e6 / range, 0.0, 1.0);
    const qint64 elapsed = m_clock.elapsed();
    // Assumes the rest goes at the speed so far: a quarter done after 10 s leaves 10000 x 0.75 /
    // 0.25 = 30000 ms. Up to one per cent that is too rough, and -1 says there is no estimate.
    const qint64 left = done > 0.01 ? static_cast<qint64>(elapsed * (1 - done) / done) : -1;
    emit progress(done, left);
}

void ClipExporter::onEnded()
{
    // Stopping the pipeline closes the file, which has to happen before it is read back. It also
    // means that a new export can be started from the slots of the signals below.
    teardown();
    // The end of the stream says the muxer is done, not that the clip can be read: a clip that
    // cannot is a failure, not a clip.
    TextSampleReader written;
    if (!written.open(m_temporary) || written.durationMs() <= 0) {
        QFile::remove(m_temporary);
        emit failed(QStringLiteral("The clip could not be written completely."));
        return;
    }
    // Closed before the move, since not every system lets an open file be renamed.
    written.close();
    // An empty string means success; anything else is the reason shown to the user.
    const QString reason = PutInPlace(m_temporary, m_request.outputPath);
    if (!reason.isEmpty()) {
        emit failed(QStringLiteral("The clip could not be given its name: %1").arg(reason));
        return;
    }
    emit progress(1.0, 0);
    emit finished(m_request.outputPath);
}

void ClipExporter::onError(const QString& text)
{
    // Discarded before the signal, so that a slot may call start() again at once.
    discard();
    emit failed(text);
}

void ClipExporter::cancel()
{
    if (!m_pipeline)
        return;
    // Handlers still queued are dropped by this, so neither finished nor failed can follow
    // cancelled.
    discard();
    emit cancelled();
}

void ClipExporter::discard()
{
    // The pipeline goes first, as it holds both files open and could write to them again.
    teardown();
    QFile::remove(m_temporary);
    QFile::remove(FaststartPathFor(m_temporary));
}

void ClipExporter::teardown()
{
    m_tick.stop();
    // Raised first of all, so that whatever is already queued for this export finds another number
    // and does nothing.
    ++m_generation;
    if (!m_pipeline)
        return;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    // The handler goes before the state changes, so messages sent while stopping no longer reach
    // this object; flushing throws away those that wait.
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_bus_set_flushing(bus, TRUE);
    gst_object_unref(bus);
    // Going to NULL ends the streaming threads. After it no probe runs, and the Overlay they point
    // to can be replaced.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_pipeline);
    m_pipeline = nullptr;
    // These were borrowed from the pipeline, which owned the elements, so they are cleared and not
    // released.
    m_compositor = m_muxer = m_sentences = nullptr;
    m_demuxersReady = m_chains = m_chainsDecoded = 0;
    m_startTimeout.stop();
}

int ClipExporter::onBusMessage(GstBus*, GstMessage* message, void* self)
{
    auto* exporter = static_cast<ClipExporter*>(self);
    switch (GST_MESSAGE_TYPE(message)) {
    // A pipeline posts this once its sink has had the end of the stream, so the muxer has finished
    // by then.
    case GST_MESSAGE_EOS:
        exporter->post([exporter] { exporter->onEnded(); });
        break;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        // The text is copied before the error is freed, and the posted handler carries its own
        // copy.
        const QString text = QString::fromUtf8(error ? error->message : "export error");
        if (error)
            g_error_free(error);
        exporter->post([exporter, text] { exporter->onError(text); });
        break;
    }
    default:
        break;
    }
    // With GST_BUS_DROP the message does not go on to the bus, and releasing it falls to the
    // handler.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

} // namespace talvo
