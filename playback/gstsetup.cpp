/*
 * Starts GStreamer, chooses the sound sink by trying the device, and loads plugins ahead of their
 * first use. SoundSinkFactory and PreloadPlaybackPlugins both call InitPlayback themselves, so
 * callers need no particular order. The outcome of the device trial is kept for the life of the
 * process: a sound device that appears later does not change the answer.
 */
#include "playback/gstsetup.h"

#include "playback/decoderpicker.h"

#include <gst/gst.h>

#include <cstring>
#include <mutex>

namespace talvo {
namespace {

// autoaudiosink is a bin that can fall back to a fakesink inside itself and still change state
// successfully, so its children have to be inspected.
bool childIsFakeSink(GstElement* bin)
{
    if (!GST_IS_BIN(bin))
        return false;
    bool fake = false;
    GstIterator* it = gst_bin_iterate_sinks(GST_BIN(bin));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElement* child = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(child);
        if (factory && std::strcmp(GST_OBJECT_NAME(factory), "fakesink") == 0)
            fake = true;
        // Drops the reference to this child so that the value can take the next one.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return fake;
}

bool probeSoundDevice()
{
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    if (!sink)
        return false;
    // READY is enough to open the device; no data has to flow.
    const GstStateChangeReturn ret = gst_element_set_state(sink, GST_STATE_READY);
    const bool usable = ret != GST_STATE_CHANGE_FAILURE && !childIsFakeSink(sink);
    // An element must be back in the NULL state before its last reference goes.
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return usable;
}

} // namespace

void InitPlayback()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

const char* SoundSinkFactory()
{
    InitPlayback();
    static const bool hasDevice = probeSoundDevice();
    return hasDevice ? "autoaudiosink" : "fakesink";
}

void PreloadPlaybackPlugins()
{
    InitPlayback();
    for (const char* name : {"filesrc", "qtdemux", "avidemux", "h264parse", "avdec_h264", "avdec_h265",
                             "avdec_aac", "videobalance", "videoflip", "videoconvert", "appsink",
                             "audioconvert", "audioresample", "scaletempo", "volume", "queue", "fakesink"}) {
        // Creating the element is what loads its plugin; a name that is not installed gives null
        // and is skipped.
        if (GstElement* element = gst_element_factory_make(name, nullptr))
            gst_object_unref(element);
    }
    // Walks the registry for the decoders once, now rather than at the first recording.
    GstCaps* h264 = gst_caps_from_string("video/x-h264, stream-format=avc, alignment=au");
    DecoderChainsFor(h264);
    gst_caps_unref(h264);
    SoundSinkFactory();
}

} // namespace talvo
