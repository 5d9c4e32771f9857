// The demuxer's streams as they appear: each one shown gets the parser and decoder the registry
// offers for its format, put between the demuxer and its chain; the others are dropped.
#include "playback/cdshowgraph.h"

#include "playback/decoderpicker.h"

#include <QMutexLocker>

#include <gst/gst.h>

#include <algorithm>
#include <vector>

namespace talvo {
namespace {

bool linkPadTo(GstPad* pad, GstElement* element)
{
    GstPad* sinkPad = gst_element_get_static_pad(element, "sink");
    const bool linked =
        sinkPad && !gst_pad_is_linked(sinkPad) && GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, sinkPad));
    if (sinkPad)
        gst_object_unref(sinkPad);
    return linked;
}

// Decoders that can decode straight into the pipeline's buffers (avdec_*'s direct rendering)
// hand such a frame on only as a copy in freshly allocated memory, as they keep it mapped for
// their own later frames: faulting in 12 MB a frame at 4K. Decoding into their own buffers and
// copying once into the pipeline's, which are recycled, costs far less.
void tuneDecoder(GstElement* decoder)
{
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(decoder), "direct-rendering"))
        g_object_set(decoder, "direct-rendering", FALSE, nullptr);
}

} // namespace

bool CDShowGraph::plugDecoders(GstPad* pad, GstElement* from, GstElement* to, const QByteArray& parseName,
                               const QByteArray& decoderName)
{
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const std::vector<DecoderChain> chains = DecoderChainsFor(caps);
    gst_caps_unref(caps);

    // The first chain whose elements all start: a hardware decoder without its device refuses
    // to, and the next one is tried, as the registry ranks them.
    for (const DecoderChain& chain : chains) {
        std::vector<GstElement*> elements;
        bool started = true;
        for (size_t i = 0; i < chain.size(); ++i) {
            const bool isDecoder = i + 1 == chain.size();
            GstElement* element =
                gst_element_factory_create(chain[i], (isDecoder ? decoderName : parseName).constData());
            if (!element) {
                started = false;
                break;
            }
            gst_object_ref_sink(element);
            elements.push_back(element);
            if (isDecoder)
                tuneDecoder(element);
            if (gst_element_set_state(element, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
                started = false;
                break;
            }
        }
        if (started) {
            for (GstElement* element : elements)
                started = gst_bin_add(GST_BIN(m_pipeline), element) && started;
        }
        if (!started) {
            for (GstElement* element : elements) {
                gst_element_set_state(element, GST_STATE_NULL);
                if (GST_OBJECT_PARENT(element))
                    gst_bin_remove(GST_BIN(m_pipeline), element);
                gst_object_unref(element);
            }
            continue;
        }
        bool linked = true;
        GstElement* previous = from;
        for (GstElement* element : elements) {
            linked = linkChain({previous, element}) && linked;
            previous = element;
        }
        linked = linkChain({previous, to}) && linked;
        // Downstream first, so that nothing pushes into an element that is not running yet.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            gst_element_sync_state_with_parent(*it);
            gst_object_unref(*it); // the pipeline holds it now
        }
        return linked;
    }
    return false;
}

void CDShowGraph::failStream(const QString& text)
{
    recordError(text);
    post(BusEvent::Error, text);
}

void CDShowGraph::dropSoundChain()
{
    {
        QMutexLocker lock(&m_volumeMutex);
        m_volumeElement = nullptr;
    }
    // Never started (its elements are locked out of the pipeline's states): it can simply go.
    for (GstElement* element : m_soundChain) {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(m_pipeline), element);
    }
    m_soundChain.clear();
}

void CDShowGraph::onPadAdded(GstElement*, GstPad* pad, void* self)
{
    auto* graph = static_cast<CDShowGraph*>(self);
    gchar* name = gst_pad_get_name(pad);
    const QByteArray padName(name);
    g_free(name);

    if (padName.startsWith("video_")) {
        const int index = padName.mid(6).toInt();
        // With a rear file of its own, camera 2 is that file's picture.
        const int cameras = graph->m_rearDemuxer ? 1 : 2;
        if (index >= 0 && index < cameras && graph->m_channels[index].head) {
            if (graph->linkCamera(pad, index))
                return;
        }
    } else if (padName.startsWith("audio_") && padName.mid(6).toInt() == 0 && graph->m_soundHead &&
               !graph->m_soundChain.empty()) {
        if (graph->plugDecoders(pad, graph->m_soundHead, graph->m_soundConvert, "sound-parse",
                                "sound-decoder")) {
            for (GstElement* element : graph->m_soundChain) {
                gst_element_set_locked_state(element, FALSE);
                gst_element_sync_state_with_parent(element);
            }
            if (linkPadTo(pad, graph->m_soundHead)) {
                graph->m_soundLinked = true;
                return;
            }
        } else {
            graph->dropSoundChain(); // the pictures play without sound
        }
    }
    // Streams nobody shows (the text track, a third camera, sound nothing decodes) are dropped at
    // the demuxer: a sink there would hold the demuxer's only thread while it waits to preroll.
    gst_pad_add_probe(
        pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
}

bool CDShowGraph::linkCamera(GstPad* pad, int index)
{
    Channel& channel = m_channels[index];
    const QByteArray n = QByteArray::number(index + 1);
    if (plugDecoders(pad, channel.head, channel.converter, "parse" + n, "decoder" + n) && linkPadTo(pad, channel.head)) {
        m_cameraLinked[index] = true;
        return true;
    }
    // Without its picture the recording cannot be shown: refused now rather than after the wait
    // for a frame that never comes.
    failStream(QStringLiteral("No decoder for camera %1").arg(index + 1));
    return false;
}

void CDShowGraph::onRearPadAdded(GstElement*, GstPad* pad, void* self)
{
    auto* graph = static_cast<CDShowGraph*>(self);
    gchar* name = gst_pad_get_name(pad);
    const bool firstPicture = g_strcmp0(name, "video_0") == 0;
    g_free(name);
    if (firstPicture && graph->m_channels[1].head && graph->linkCamera(pad, 1))
        return;
    // The rear file's sound, text and any further picture: the front file has its own.
    gst_pad_add_probe(
        pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
}

void CDShowGraph::onRearNoMorePads(GstElement*, void* self)
{
    auto* graph = static_cast<CDShowGraph*>(self);
    if (graph->m_channels[1].head && !graph->m_cameraLinked[1])
        graph->failStream(QStringLiteral("Camera 2 is not readable"));
}

void CDShowGraph::onNoMorePads(GstElement*, void* self)
{
    auto* graph = static_cast<CDShowGraph*>(self);
    // A stream the container lists but the demuxer never hands out would be waited for in vain.
    // Camera 2 of a recording with a rear file of its own is that demuxer's to check.
    const int own = graph->m_rearDemuxer ? 1 : std::min(graph->m_videoStreamCount, 2);
    for (int i = 0; i < own; ++i) {
        if (graph->m_channels[i].head && !graph->m_cameraLinked[i])
            graph->failStream(QStringLiteral("Camera %1 is not readable").arg(i + 1));
    }
    if (!graph->m_soundLinked && !graph->m_soundChain.empty())
        graph->dropSoundChain();
}

} // namespace talvo
