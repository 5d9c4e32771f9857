#include "playback/cdshowgraph.h"

#include "playback/framerenderer.h"
#include "playback/gstsetup.h"
#include "playback/videoframetarget.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <gst/app/gstappsink.h>
#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace talvo {
namespace {

CDShowGraph::PipelineHook g_pipelineHook = nullptr; // set before any graph is made

// A seek exactly onto a frame boundary can land one frame early.
constexpr gint64 kSeekLate = GST_MSECOND;

GstFlowReturn present(GstSample* sample, gpointer renderer)
{
    if (!sample)
        return GST_FLOW_ERROR;
    static_cast<FrameRenderer*>(renderer)->present(sample);
    return GST_FLOW_OK;
}

GstFlowReturn onNewSample(GstAppSink* sink, gpointer renderer)
{
    return present(gst_app_sink_pull_sample(sink), renderer);
}

GstFlowReturn onNewPreroll(GstAppSink* sink, gpointer renderer)
{
    return present(gst_app_sink_pull_preroll(sink), renderer);
}

GstPadProbeReturn onRendererEvent(GstPad*, GstPadProbeInfo* info, gpointer renderer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (event && GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT)
        static_cast<FrameRenderer*>(renderer)->setSegmentSeqnum(gst_event_get_seqnum(event));
    else if (event && GST_EVENT_TYPE(event) == GST_EVENT_EOS)
        static_cast<FrameRenderer*>(renderer)->setEndSeqnum(gst_event_get_seqnum(event));
    return GST_PAD_PROBE_OK;
}

} // namespace

// Links each element's "src" pad to the next one's "sink" pad, checking the pads' templates only.
// gst_element_link asks every element for the formats it can take, which costs over a millisecond
// per camera chain; the chains here are fixed, and the formats are settled anyway once the first
// buffers flow. False when any link failed.
bool CDShowGraph::linkChain(std::initializer_list<GstElement*> chain)
{
    bool linked = true;
    GstElement* previous = nullptr;
    for (GstElement* element : chain) {
        if (previous)
            linked =
                gst_element_link_pads_full(previous, "src", element, "sink",
                                           static_cast<GstPadLinkCheck>(GST_PAD_LINK_CHECK_HIERARCHY |
                                                                        GST_PAD_LINK_CHECK_TEMPLATE_CAPS)) &&
                linked;
        previous = element;
    }
    return linked;
}

CDShowGraph::CDShowGraph(int mode, VideoFrameTarget* front, VideoFrameTarget* rear, int parserOption)
    : m_mode(mode), m_parserOption(parserOption)
{
    InitPlayback();
    m_channels[0].target = front;
    m_channels[1].target = mode >= 2 ? rear : nullptr;
    for (const Channel& channel : m_channels) {
        if (!channel.target)
            continue;
        connect(channel.target, &VideoFrameTarget::displaySizeChanged, this, [this, target = channel.target.data()] {
            for (const Channel& shown : m_channels) {
                if (shown.target == target && shown.frames && !shown.frames->isHeld())
                    shown.frames->presentAgain();
            }
        });
    }
    m_cueTimeout.setSingleShot(true);
    m_stallTimeout.setSingleShot(true);
    m_seekTimeout.setSingleShot(true);
    connect(&m_cueTimeout, &QTimer::timeout, this, [this] {
        if (m_cueing)
            refuse(QStringLiteral("No picture came in time"));
    });
    connect(&m_stallTimeout, &QTimer::timeout, this, [this] {
        if (!m_cueing)
            return;
        // A slow decoder is still at work on data it has: the cue's own timeout bounds that.
        if (!startIsStuck()) {
            m_stallTimeout.start(kStallGraceMs);
            return;
        }
        refuse(QStringLiteral("The streams of this file cannot be played together"));
    });
    connect(&m_seekTimeout, &QTimer::timeout, this, [this] {
        // A seek the pipeline never confirmed: the position reads from the pipeline again.
        if (m_seekInFlight)
            onAsyncDone();
    });
}

CDShowGraph::~CDShowGraph()
{
    ReleaseGraph();
    if (m_disposer.joinable())
        m_disposer.join();
}

bool CDShowGraph::startIsStuck() const
{
    // Stuck: a queue is full, so the demuxer waits to hand it more, while a sink still waiting
    // for its first data has nothing in its own queue to get it from.
    bool full = false;
    bool starved = false;
    const auto look = [&](GstElement* queue, GstElement* sink) {
        if (!queue || !sink)
            return;
        guint buffers = 0, maxBuffers = 0, bytes = 0, maxBytes = 0;
        guint64 time = 0, maxTime = 0;
        g_object_get(queue, "current-level-buffers", &buffers, "max-size-buffers", &maxBuffers,
                     "current-level-bytes", &bytes, "max-size-bytes", &maxBytes, "current-level-time", &time,
                     "max-size-time", &maxTime, nullptr);
        full = full || (maxBuffers > 0 && buffers >= maxBuffers) || (maxBytes > 0 && bytes >= maxBytes) ||
               (maxTime > 0 && time >= maxTime);
        const bool waiting = gst_element_get_state(sink, nullptr, nullptr, 0) == GST_STATE_CHANGE_ASYNC;
        starved = starved || (waiting && buffers == 0);
    };
    for (const Channel& channel : m_channels)
        look(channel.head, channel.renderer);
    if (m_soundLinked && !m_soundChain.empty())
        look(m_soundHead, m_soundChain.front());
    return full && starved;
}

void CDShowGraph::watchQueue(GstElement* queue)
{
    if (!queue)
        return;
    // Emitted on the streaming thread that fills the queue.
    g_signal_connect(queue, "overrun", G_CALLBACK(+[](GstElement*, gpointer self) {
                         static_cast<CDShowGraph*>(self)->post(BusEvent::QueueFull);
                     }),
                     this);
}

GstElement* CDShowGraph::makeElement(const char* factory, const char* name)
{
    GstElement* element = gst_element_factory_make(factory, name);
    if (element && !gst_bin_add(GST_BIN(m_pipeline), element)) {
        gst_object_unref(element);
        return nullptr;
    }
    return element;
}

EngineResult CDShowGraph::Load(const QString& path, const CameraPictures& pictures, MediaTime start,
                               const QString& rearPath)
{
    // Whatever an earlier Load left goes before anything new is made.
    ReleaseGraph();
    if (path.isEmpty())
        return EngineResult::Declined;
    // Only a regular file (or a link to one) is a recording: a named pipe or a device with a
    // recording's name would hold the pipeline's reader for ever.
    if (!QFileInfo(path).isFile())
        return EngineResult::Declined;
    m_path = path;

    m_parser = std::make_unique<CStreamParser>();
    m_parser->SetOption(m_parserOption);
    int cameras = IsFailure(m_parser->Load(path)) ? 0 : CountVideoPins(m_parser->pins());
    // Nothing to show: a file of sound alone is no recording. More cameras than the two views:
    // the first two are shown.
    if (cameras == 0) {
        ReleaseGraph();
        return EngineResult::Declined;
    }
    // A rear file without a picture of its own leaves the front file to play alone.
    bool withRear = false;
    if (!rearPath.isEmpty() && QFileInfo(rearPath).isFile()) {
        CStreamParser rear;
        withRear = !IsFailure(rear.Load(rearPath)) && CountVideoPins(rear.pins()) > 0;
        cameras = withRear ? 2 : cameras;
    }
    m_videoStreamCount = std::min(cameras, 2);

    m_pipeline = gst_pipeline_new("graph");
    if (!m_pipeline)
        return EngineResult::Failed;
    // One clock for every graph: a recording that follows another is timed on the clock of the
    // one it follows. A sound device's own clock would stop with its graph.
    GstClock* clock = gst_system_clock_obtain();
    gst_pipeline_use_clock(GST_PIPELINE(m_pipeline), clock);
    gst_object_unref(clock);
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, reinterpret_cast<GstBusSyncHandler>(&CDShowGraph::onBusMessage), this,
                             nullptr);
    gst_object_unref(bus);

    GstElement* source = makeElement("filesrc", "source");
    m_demuxer = makeElement(m_parser->container() == ContainerType::Avi ? "avidemux" : "qtdemux", "parser");
    if (!source || !m_demuxer) {
        ReleaseGraph();
        return EngineResult::Failed;
    }
    const QByteArray file = QFile::encodeName(path);
    g_object_set(source, "location", file.constData(), nullptr);
    if (!gst_element_link(source, m_demuxer)) {
        ReleaseGraph();
        return EngineResult::Failed;
    }
    g_signal_connect(m_demuxer, "pad-added", G_CALLBACK(&CDShowGraph::onPadAdded), this);
    g_signal_connect(m_demuxer, "no-more-pads", G_CALLBACK(&CDShowGraph::onNoMorePads), this);
    if (withRear && !addRearSource(rearPath)) {
        ReleaseGraph();
        return EngineResult::Failed;
    }

    if (const EngineResult hr = BuildGraph(m_videoStreamCount, pictures); IsFailure(hr)) {
        ReleaseGraph();
        return hr;
    }
    if (start > MediaTime::zero()) {
        // The first frames are decoded at the start and then again at the position: the views
        // see only the second.
        const qint64 ns = NanosecondsOf(start);
        m_queuedSeek = Seek{ns + kSeekLate, m_appliedRate, ns};
        holdFrames(true);
    }
    if (g_pipelineHook)
        g_pipelineHook(m_pipeline);
    if (m_preparing) {
        // Held before the pipeline starts: not even the first frame may reach the views.
        m_prepared = true;
        holdFrames(true);
    }
    return Cue();
}

bool CDShowGraph::addRearSource(const QString& rearPath)
{
    GstElement* source = makeElement("filesrc", "rear-source");
    m_rearDemuxer =
        makeElement(ContainerTypeOf(rearPath) == ContainerType::Avi ? "avidemux" : "qtdemux", "rear-parser");
    if (!source || !m_rearDemuxer)
        return false;
    const QByteArray file = QFile::encodeName(rearPath);
    g_object_set(source, "location", file.constData(), nullptr);
    if (!gst_element_link(source, m_rearDemuxer))
        return false;
    g_signal_connect(m_rearDemuxer, "pad-added", G_CALLBACK(&CDShowGraph::onRearPadAdded), this);
    g_signal_connect(m_rearDemuxer, "no-more-pads", G_CALLBACK(&CDShowGraph::onRearNoMorePads), this);
    return true;
}

void CDShowGraph::disconnectDemuxers()
{
    for (GstElement* demuxer : {m_demuxer, m_rearDemuxer}) {
        if (demuxer)
            g_signal_handlers_disconnect_by_data(demuxer, this);
    }
}

EngineResult CDShowGraph::BuildGraph(int cameras, const CameraPictures& pictures)
{
    m_audioCount = CountAudioPins(m_parser->pins());
    if (m_audioCount > 0) {
        if (const EngineResult hr = AddSoundChain(m_audioCount); IsFailure(hr))
            return hr;
    }
    for (int camera = 0; camera < cameras; ++camera) {
        if (const EngineResult hr = AddVideoChain(camera, pictures[static_cast<std::size_t>(camera)]);
            IsFailure(hr))
            return hr;
    }
    m_cachedDuration = MediaTime::zero();
    return EngineResult::Ok;
}

EngineResult CDShowGraph::AddSoundChain(int)
{
    // Built now, where it costs the opening nothing, but kept out of the pipeline's states (a
    // sink that never gets data would hold the first frames back) until the demuxer's sound
    // pad shows what decodes it. The decoder goes in between then, or, when nothing can decode
    // the sound, the chain goes and the recording plays without sound.
    GstElement* queue = makeElement("queue", "sound-queue");
    watchQueue(queue);
    GstElement* convert = makeElement("audioconvert", "sound-convert");
    GstElement* resample = makeElement("audioresample", "sound-resample");
    GstElement* tempo = makeElement("scaletempo", "sound-tempo");
    GstElement* convertOut = makeElement("audioconvert", "sound-convert-out");
    GstElement* volume = makeElement("volume", "sound-volume");
    GstElement* sink = makeElement(SoundSinkFactory(), "sound-renderer");
    if (!queue || !convert || !resample || !tempo || !convertOut || !volume || !sink)
        return EngineResult::Failed;
    if (std::strcmp(SoundSinkFactory(), "fakesink") == 0)
        g_object_set(sink, "sync", TRUE, nullptr);
    // Downstream first: that is the order they are started in.
    m_soundChain = {sink, volume, convertOut, tempo, resample, convert, queue};
    for (GstElement* element : m_soundChain)
        gst_element_set_locked_state(element, TRUE);
    {
        QMutexLocker lock(&m_volumeMutex);
        m_volumeElement = volume;
        g_object_set(m_volumeElement, "volume", m_volume, nullptr);
    }
    linkChain({convert, resample, tempo, convertOut, volume, sink});
    m_soundHead = queue;
    m_soundConvert = convert;
    return EngineResult::Ok;
}

EngineResult CDShowGraph::AddVideoChain(int index, const PictureSettings& picture)
{
    Channel& channel = m_channels[index];
    const QByteArray n = QByteArray::number(index + 1);
    auto named = [&n](const char* base) -> QByteArray {
        return QByteArray(base) + n;
    };
    // The decoder goes between the queue and the converter once the demuxer's pad tells the
    // stream's format. The converter comes first: it passes the decoder's pictures through
    // untouched when the renderer takes their format (the cameras' 4:2:0), so brightness and
    // mirror work in the decoder's own format, and converts any other (planar RGB from a 4:4:4
    // VP9 stream, grey from a monochrome MJPEG one) before the balance, which could not take it.
    channel.head = makeElement("queue", named("video-queue").constData());
    watchQueue(channel.head);
    channel.converter = makeElement("videoconvert", named("converter").constData());
    channel.balance = makeElement("videobalance", named("balance").constData());
    channel.flip = makeElement("videoflip", named("flip").constData());
    channel.renderer = makeElement("appsink", named("renderer").constData());
    if (!channel.head || !channel.converter || !channel.balance || !channel.flip || !channel.renderer)
        return EngineResult::Failed;

    // The frames stay in the decoder's format: the renderer converts each one once, straight to
    // the size it is shown at, which costs far less than converting the full picture first.
    GstCaps* caps = gst_caps_from_string("video/x-raw, format=(string){ I420, NV12, Y42B, Y444 }");
    g_object_set(channel.renderer, "caps", caps, "sync", TRUE, "max-buffers", 2u, nullptr);
    gst_caps_unref(caps);
    channel.frames = std::make_shared<FrameRenderer>(channel.target);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &onNewPreroll;
    callbacks.new_sample = &onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(channel.renderer), &callbacks, channel.frames.get(), nullptr);
    // Which seek a frame belongs to: the demuxer gives the segment it starts after a seek the
    // seek's sequence number, and the decoders pass the segment on.
    GstPad* sinkPad = gst_element_get_static_pad(channel.renderer, "sink");
    gst_pad_add_probe(sinkPad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &onRendererEvent, channel.frames.get(),
                      nullptr);
    gst_object_unref(sinkPad);
    channel.frames->setFrameSeqnumChanged([this] { post(BusEvent::FramePresented); });

    linkChain({channel.converter, channel.balance, channel.flip, channel.renderer});
    // The picture is set before the first frame, so the opening never decodes one twice.
    channel.pictureEnabled = true;
    channel.brightness = picture.brightness;
    channel.flipEnabled = true;
    channel.mirrored = picture.mirrored;
    applyPicture(channel);
    return EngineResult::Ok;
}

int CDShowGraph::onBusMessage(GstBus*, GstMessage* message, void* self)
{
    auto* graph = static_cast<CDShowGraph*>(self);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS: {
        // Read before the end is recorded: a seek made meanwhile no longer matches what is
        // stored, so hasEnded() stays false for it.
        const qint64 seek = graph->m_seekSeqnum.load();
        graph->m_endSeqnum.store(seek == kNoSeek ? kNoSeek : qint64(GST_MESSAGE_SEQNUM(message)));
        graph->post(BusEvent::Ended);
        break;
    }
    case GST_MESSAGE_ERROR:
    case GST_MESSAGE_WARNING: {
        const bool isError = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        GError* error = nullptr;
        if (isError)
            gst_message_parse_error(message, &error, nullptr);
        else
            gst_message_parse_warning(message, &error, nullptr);
        const QString text = QString::fromUtf8(error ? error->message : "playback error");
        if (error)
            g_error_free(error);
        if (isError)
            graph->recordError(text);
        graph->post(isError ? BusEvent::Error : BusEvent::Warning, text);
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        // The elements' own are taken in by the pipeline, which posts one for all of them.
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(graph->m_pipeline))
            graph->post(BusEvent::AsyncDone);
        break;
    default:
        break;
    }
    // Everything that matters went out as an event: kept, messages would only pile up. A message
    // dropped here is the handler's to release; each one holds its sender, and through it the
    // whole pipeline with its buffers and sockets.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void CDShowGraph::post(BusEvent event, const QString& text)
{
    const int generation = m_generation.load();
    QMetaObject::invokeMethod(
        this,
        [this, generation, event, text] {
            if (generation == m_generation.load() && m_pipeline)
                onBusEvent(event, text);
        },
        Qt::QueuedConnection);
}

void CDShowGraph::recordError(const QString& text)
{
    QMutexLocker lock(&m_errorMutex);
    if (m_errorText.isEmpty())
        m_errorText = text;
}

void CDShowGraph::onBusEvent(BusEvent event, const QString& text)
{
    switch (event) {
    case BusEvent::AsyncDone:
        // After the first frames, it is no proof that a seek has settled: pausing a running
        // pipeline posts one too. The seek's own frames tell, below.
        if (m_cueing)
            onAsyncDone();
        else if (m_seekInFlight && seekShown())
            onAsyncDone();
        break;
    case BusEvent::FramePresented:
        if (m_seekInFlight && seekShown())
            onAsyncDone();
        break;
    case BusEvent::Ended:
        // A seek past the last frame ends the stream instead of showing one.
        if (m_seekInFlight && hasEnded())
            onAsyncDone();
        if (!m_cueing && hasEnded())
            emit ended();
        break;
    case BusEvent::Error:
        if (m_cueing) {
            refuse(text);
        } else if (!m_failureReported) {
            m_failureReported = true;
            m_seekTimeout.stop();
            m_seekInFlight = false;
            m_queuedSeek.reset();
            emit failed(text);
        }
        break;
    case BusEvent::Warning:
        emit warned(text);
        break;
    case BusEvent::QueueFull:
        if (m_cueing && !m_stallTimeout.isActive())
            m_stallTimeout.start(kStallGraceMs);
        break;
    }
}

void CDShowGraph::onAsyncDone()
{
    if (m_seekInFlight) {
        m_seekInFlight = false;
        m_seekTimeout.stop();
    }
    // The latest seek asked for meanwhile (or the start position) goes out now.
    if (m_queuedSeek) {
        const Seek next = *m_queuedSeek;
        m_queuedSeek.reset();
        if (sendSeek(next))
            return;
    }
    if (m_cueing)
        finishCue();
    else
        emit seeked();
}

EngineResult CDShowGraph::Cue()
{
    m_cueing = true;
    m_state = kStateStopped;
    m_failureReported = false;
    const GstStateChangeReturn ret = gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    if (ret == GST_STATE_CHANGE_FAILURE) {
        ReleaseGraph();
        return EngineResult::Declined;
    }
    // A file the demuxer or decoders cannot start is refused as soon as a stream has failed
    // (nothing decodes a camera, a decoder gave up), or when no first frame came in time.
    m_cueTimeout.start(kCueTimeoutMs);
    if (ret == GST_STATE_CHANGE_SUCCESS)
        post(BusEvent::AsyncDone);
    return EngineResult::Ok;
}

void CDShowGraph::finishCue()
{
    m_cueing = false;
    m_cueTimeout.stop();
    m_stallTimeout.stop();
    m_graphBuilt = true;
    MediaTime duration{};
    GetDuration(&duration);
    if (!m_prepared)
        holdFrames(false);
    applyCommandedState();
    emit cued();
}

void CDShowGraph::refuse(const QString& reason)
{
    ReleaseGraph();
    recordError(reason);
    emit refused(reason);
}

void CDShowGraph::holdFrames(bool held)
{
    for (Channel& channel : m_channels) {
        if (channel.frames)
            channel.frames->setHeld(held);
    }
}

void CDShowGraph::applyCommandedState()
{
    if (m_state == kStateRunning) {
        applyRate(m_rate);
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }
}

EngineResult CDShowGraph::Run()
{
    if (!m_pipeline)
        return EngineResult::NotSetUp;
    if (m_state != kStatePaused && m_state != kStateStopped)
        return EngineResult::WrongState;
    if (!m_cueing) {
        MediaTime position{};
        MediaTime duration{};
        GetCurrentPosition(&position);
        GetDuration(&duration);
        if (position == duration)
            SetPosition(MediaTime::zero()); // playing an ended recording starts it again
    }
    // Any rate the ladder offers plays as asked (1/8x to 8x); one outside the range an engine
    // can sensibly play is brought to its nearer end.
    m_rate = std::clamp(m_rate, kSlowestRate, kFastestRate);
    if (m_prepared) {
        // Run as any recording after all: shown from where it is.
        m_prepared = false;
        holdFrames(false);
    }
    m_state = kStateRunning;
    if (!m_cueing)
        applyCommandedState();
    return EngineResult::Ok;
}

EngineResult CDShowGraph::Pause()
{
    if (!m_pipeline)
        return EngineResult::NotSetUp;
    EndScheduledRun();
    // A seek sent while running lets each camera show its first frames as they come, so one can
    // stop a frame past the other; sent again once paused it lands both on the frame it asked
    // for.
    if (m_state == kStateRunning && m_seekInFlight && !m_queuedSeek)
        m_queuedSeek = m_seekOut;
    if (!m_cueing)
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    m_state = kStatePaused;
    return EngineResult::Ok;
}

EngineResult CDShowGraph::Stop()
{
    if (!m_pipeline)
        return EngineResult::NotSetUp;
    if (m_state != kStateRunning && m_state != kStatePaused)
        return EngineResult::WrongState;
    EndScheduledRun();
    // Stopped keeps the frame on screen: underneath, the pipeline only pauses.
    if (!m_cueing)
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    m_state = kStateStopped;
    return EngineResult::Ok;
}

bool CDShowGraph::queryPosition(qint64* nanoseconds) const
{
    // The front picture is what the user sees; the sound or text branch can run ahead of it.
    GstElement* element = m_channels[0].renderer ? m_channels[0].renderer : m_pipeline;
    gint64 ns = 0;
    if (!gst_element_query_position(element, GST_FORMAT_TIME, &ns) &&
        !gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &ns))
        return false;
    *nanoseconds = std::max<gint64>(0, ns);
    return true;
}

EngineResult CDShowGraph::GetCurrentPosition(MediaTime* position)
{
    if (!m_pipeline || !position)
        return EngineResult::Ok;
    // Where the picture is going is where it is, as far as the caller is concerned.
    if (m_queuedSeek) {
        *position = FromNanoseconds(m_queuedSeek->reported);
        return EngineResult::Ok;
    }
    if (m_seekInFlight) {
        *position = FromNanoseconds(m_seekOut.reported);
        return EngineResult::Ok;
    }
    if (m_cueing) {
        *position = MediaTime::zero();
        return EngineResult::Ok;
    }
    if (hasEnded()) {
        // At the end the position is the end, also for a file cut short before its duration.
        GetDuration(position);
        return EngineResult::Ok;
    }
    qint64 ns = 0;
    if (!queryPosition(&ns))
        return EngineResult::Failed;
    // The last frame's end can read a moment past the container's duration before the end of
    // the stream is posted: the position is never past the end.
    MediaTime duration{};
    GetDuration(&duration);
    *position = FromNanoseconds(ns);
    if (duration > MediaTime::zero())
        *position = std::min(*position, duration);
    return EngineResult::Ok;
}

bool CDShowGraph::seekShown() const
{
    const quint32 seek = static_cast<quint32>(m_seekSeqnum.load());
    // A camera whose own file ended before the seek's position shows its last frame: it has
    // nothing more to show for it.
    for (const Channel& channel : m_channels) {
        if (channel.frames && channel.frames->frameSeqnum() != seek && channel.frames->endSeqnum() != seek)
            return false;
    }
    return true;
}

bool CDShowGraph::hasEnded() const
{
    const qint64 end = m_endSeqnum.load();
    return end != kNotEnded && end == m_seekSeqnum.load();
}

bool CDShowGraph::sendSeek(const Seek& seek)
{
    // Above 2x a camera's decoder may not keep up (a 4K recording at 8x is 240 pictures a
    // second): the renderers then leave out pictures that come too late and tell the decoders
    // to skip work, as a video sink does, instead of showing every picture later and later. At
    // the other rates every picture is shown, each in its turn.
    const bool dropLate = seek.rate > 2.0;
    for (Channel& channel : m_channels) {
        if (channel.renderer) {
            g_object_set(channel.renderer, "qos", gboolean(dropLate), "max-lateness",
                         gint64(dropLate ? 20 * GST_MSECOND : -1), nullptr);
        }
    }
    GstEvent* event = gst_event_new_seek(
        seek.rate, GST_FORMAT_TIME, static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
        GST_SEEK_TYPE_SET, seek.nanoseconds, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    if (!event)
        return false;
    // Recorded before the seek goes out: its own end can be posted before the call returns.
    const qint64 previous = m_seekSeqnum.exchange(gst_event_get_seqnum(event));
    if (!gst_element_send_event(m_pipeline, event)) {
        // Nothing moved: the playback that was under way still ends as before.
        m_seekSeqnum.store(previous);
        return false;
    }
    m_seekInFlight = true;
    m_seekOut = seek;
    m_seekTimeout.start(kSeekTimeoutMs);
    return true;
}

void CDShowGraph::requestSeek(const Seek& seek)
{
    // A seek starts the pipeline's own time again.
    EndScheduledRun();
    m_appliedRate = seek.rate;
    // One seek at a time: the pipeline settles each before the next goes out, so the position
    // never reads from a seek that was overtaken.
    if (m_cueing || m_seekInFlight) {
        m_queuedSeek = seek;
        return;
    }
    if (!sendSeek(seek))
        QMetaObject::invokeMethod(this, &CDShowGraph::seeked, Qt::QueuedConnection);
}

EngineResult CDShowGraph::SetPosition(MediaTime position)
{
    if (!m_pipeline)
        return EngineResult::Ok;
    if (!m_graphBuilt && !m_cueing)
        return EngineResult::NoInterface;
    MediaTime duration{};
    GetDuration(&duration);
    const qint64 end = NanosecondsOf(duration);
    qint64 wanted = std::max<qint64>(0, NanosecondsOf(position));
    if (end > 0)
        wanted = std::min<qint64>(wanted, end);
    gint64 ns = wanted + kSeekLate;
    if (end > 0)
        ns = std::min<gint64>(ns, end);
    requestSeek({ns, m_appliedRate, wanted});
    return EngineResult::Ok;
}

bool CDShowGraph::StepFrames(int frames)
{
    if (!m_graphBuilt || m_cueing || m_state == kStateRunning || !m_channels[0].frames || frames == 0)
        return false;
    qint64 shown = 0;
    qint64 frame = 0;
    if (!m_channels[0].frames->lastFrameTime(&shown, &frame) || frame <= 0)
        return false;
    // Steps given faster than the frames come go on from the frame on its way.
    if (m_queuedSeek)
        shown = m_queuedSeek->reported;
    else if (m_seekInFlight)
        shown = m_seekOut.reported;
    // Frame n starts at n × frame: the step goes by frame numbers, so that rounding in the
    // frame's time never adds up over many steps and no frame is skipped.
    const qint64 index = (shown + frame / 2) / frame + frames;
    MediaTime duration{};
    GetDuration(&duration);
    const qint64 target = index * frame;
    // The last frame starts at least a frame before the end; half a frame allows for the
    // container's duration being rounded.
    if (index < 0 || (duration > MediaTime::zero() && target + frame / 2 >= NanosecondsOf(duration)))
        return false;
    // An accurate seek shows the frame that covers its time on every camera; a step event would
    // only go forward, and only on the stream it is sent to.
    requestSeek({target + kSeekLate, m_appliedRate, target + kSeekLate});
    return true;
}

void CDShowGraph::applyRate(double rate)
{
    if (!m_graphBuilt || rate == m_appliedRate)
        return;
    MediaTime position{};
    GetCurrentPosition(&position);
    const qint64 ns = NanosecondsOf(position);
    requestSeek({ns, rate, ns});
}

EngineResult CDShowGraph::GetDuration(MediaTime* duration)
{
    // How far the container's duration may pass the demuxer's before the demuxer's is believed.
    constexpr MediaTime kDurationSlack = Seconds(2);
    if (!duration)
        return EngineResult::NoPointer;
    if (m_cachedDuration != MediaTime::zero()) {
        *duration = m_cachedDuration;
        return EngineResult::Ok;
    }
    if (!m_pipeline)
        return EngineResult::NotSetUp;
    // A recording has one duration: the container's, as the parser reads it. The telemetry
    // tables and the recording lists take theirs from the same reader, so all of them agree to
    // the second, and it is known before the pipeline has prerolled. The pipeline's answer is
    // asked for a container that states none, and once prerolled to check the parser's: a
    // damaged header can claim years where the demuxer, reading the index, finds seconds. When
    // the two disagree wildly the demuxer's is the one playback can reach.
    gint64 ns = 0;
    const bool demuxed = m_graphBuilt && gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &ns) && ns > 0;
    const MediaTime parsed = m_parser && m_parser->durationMs() > 0 ? Milliseconds(m_parser->durationMs()) : MediaTime::zero();
    MediaTime found = parsed;
    if (demuxed) {
        const MediaTime fromDemuxer = FromNanoseconds(ns);
        if (parsed == MediaTime::zero() ||
            (parsed - fromDemuxer > kDurationSlack && parsed * 2 > fromDemuxer * 3))
            found = fromDemuxer;
    }
    *duration = found;
    // Kept once the pipeline has had its say (or there is none to ask).
    if (m_graphBuilt || !m_parser)
        m_cachedDuration = found;
    return found != MediaTime::zero() ? EngineResult::Ok : EngineResult::Failed;
}

QString CDShowGraph::errorText() const
{
    QMutexLocker lock(&m_errorMutex);
    return m_errorText;
}

QStringList CDShowGraph::elementNames() const
{
    QStringList names;
    if (!m_pipeline)
        return names;
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(m_pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        gchar* name = gst_element_get_name(GST_ELEMENT(g_value_get_object(&item)));
        names.append(QString::fromUtf8(name));
        g_free(name);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    names.sort();
    return names;
}

void CDShowGraph::ReleaseGraph(Views views)
{
    m_prepared = false;
    m_scheduled = false;
    m_cueTimeout.stop();
    m_stallTimeout.stop();
    m_seekTimeout.stop();
    m_cueing = false;
    m_seekInFlight = false;
    m_queuedSeek.reset();
    m_state = kStateNothingLoaded;
    m_videoStreamCount = 0;
    m_path.clear();
    if (m_pipeline && views == Views::Kept) {
        disposeElsewhere();
    } else if (m_pipeline) {
        // Stops the streaming threads before anything they use goes away.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        // Nothing posted from now on stays queued on the bus.
        gst_bus_set_flushing(bus, TRUE);
        gst_object_unref(bus);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    // Nothing of that pipeline runs any more: whatever it posted and is still queued is dropped.
    ++m_generation;
    {
        QMutexLocker lock(&m_errorMutex);
        m_errorText.clear();
    }
    m_demuxer = nullptr;
    m_rearDemuxer = nullptr;
    m_soundHead = nullptr;
    m_soundConvert = nullptr;
    m_soundChain.clear();
    m_soundLinked = false;
    m_cameraLinked[0] = m_cameraLinked[1] = false;
    {
        QMutexLocker lock(&m_volumeMutex);
        m_volumeElement = nullptr;
    }
    for (Channel& channel : m_channels) {
        const QPointer<VideoFrameTarget> target = channel.target;
        channel = Channel{};
        channel.target = target;
        if (target && views == Views::Cleared)
            target->clear();
    }
    m_parser.reset();
    m_graphBuilt = false;
    m_failureReported = false;
    m_cachedDuration = MediaTime::zero();
    m_appliedRate = 1.0;
    m_seekSeqnum = kNoSeek;
    m_endSeqnum = kNotEnded;
}

void CDShowGraph::SetPipelineHookForTest(PipelineHook hook)
{
    g_pipelineHook = hook;
}

void CDShowGraph::PostErrorForTest(const QString& text)
{
    if (!m_pipeline)
        return;
    const QByteArray message = text.toUtf8();
    GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, message.constData());
    GstElement* from = m_demuxer ? m_demuxer : m_pipeline;
    gst_element_post_message(from, gst_message_new_error(GST_OBJECT(from), error, "posted by a test"));
    g_error_free(error);
}

} // namespace talvo
