#include "playback/decoderpicker.h"

#include "playback/gstsetup.h"

#include <gst/gst.h>

#include <algorithm>
#include <cstring>

namespace talvo {
namespace {

struct Candidates
{
    std::vector<GstElementFactory*> decoders; // by rank, best first
    std::vector<GstElementFactory*> parsers;
};

// The registry does not change while the program runs; walking it costs more than a recording's
// whole pipeline, so it is walked once.
const Candidates& candidates()
{
    static const Candidates all = [] {
        InitPlayback();
        Candidates found;
        GList* list = gst_element_factory_list_get_elements(
            GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_PARSER, GST_RANK_MARGINAL);
        list = g_list_sort(list, gst_plugin_feature_rank_compare_func);
        for (GList* item = list; item; item = item->next) {
            auto* factory = GST_ELEMENT_FACTORY(item->data);
            gst_object_ref(factory);
            if (gst_element_factory_list_is_type(factory, GST_ELEMENT_FACTORY_TYPE_DECODER))
                found.decoders.push_back(factory);
            else
                found.parsers.push_back(factory);
        }
        gst_plugin_feature_list_free(list);
        return found;
    }();
    return all;
}

// "video/x-raw" for a video stream's caps, "audio/x-raw" for sound, empty for anything else.
const char* rawKindOf(const GstCaps* caps)
{
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps))
        return nullptr;
    const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
    if (g_str_has_prefix(name, "video/") || g_str_has_prefix(name, "image/"))
        return "video/x-raw";
    if (g_str_has_prefix(name, "audio/"))
        return "audio/x-raw";
    return nullptr;
}

// Whether the factory turns its input into raw data of this kind ("video/x-raw" or "audio/x-raw").
bool makesRaw(GstElementFactory* factory, const char* rawKind)
{
    for (const GList* item = gst_element_factory_get_static_pad_templates(factory); item; item = item->next) {
        auto* pad = static_cast<GstStaticPadTemplate*>(item->data);
        if (pad->direction != GST_PAD_SRC)
            continue;
        GstCaps* caps = gst_static_caps_get(&pad->static_caps);
        bool raw = false;
        for (guint i = 0; i < gst_caps_get_size(caps) && !raw; ++i)
            raw = gst_structure_has_name(gst_caps_get_structure(caps, i), rawKind);
        gst_caps_unref(caps);
        if (raw)
            return true;
    }
    return false;
}

// What a parser can make of the stream: its output formats, narrowed by everything the stream
// says about itself except the fields the parser exists to set.
GstCaps* parsedCaps(GstElementFactory* parser, const GstCaps* caps)
{
    GstCaps* loose = gst_caps_copy(caps);
    for (guint i = 0; i < gst_caps_get_size(loose); ++i)
        gst_structure_remove_fields(gst_caps_get_structure(loose, i), "parsed", "framed", "stream-format",
                                    "alignment", nullptr);
    GstCaps* made = gst_caps_new_empty();
    for (const GList* item = gst_element_factory_get_static_pad_templates(parser); item; item = item->next) {
        auto* pad = static_cast<GstStaticPadTemplate*>(item->data);
        if (pad->direction != GST_PAD_SRC)
            continue;
        GstCaps* templ = gst_static_caps_get(&pad->static_caps);
        made = gst_caps_merge(made, gst_caps_intersect(templ, loose));
        gst_caps_unref(templ);
    }
    gst_caps_unref(loose);
    return made;
}

// Whether chains[from..] already hold this parser (or none) followed by this decoder.
bool listed(const std::vector<DecoderChain>& chains, GstElementFactory* parser, GstElementFactory* decoder,
            size_t from = 0)
{
    const DecoderChain wanted = parser ? DecoderChain{parser, decoder} : DecoderChain{decoder};
    return std::find(chains.begin() + static_cast<std::ptrdiff_t>(from), chains.end(), wanted) !=
           chains.end();
}

} // namespace

bool IsRawStream(const GstCaps* caps)
{
    const char* kind = rawKindOf(caps);
    return kind && gst_structure_has_name(gst_caps_get_structure(caps, 0), kind);
}

std::vector<DecoderChain> DecoderChainsFor(const GstCaps* caps)
{
    std::vector<DecoderChain> chains;
    const char* rawKind = rawKindOf(caps);
    if (!rawKind)
        return chains;
    if (IsRawStream(caps)) {
        chains.emplace_back();
        return chains;
    }
    const Candidates& all = candidates();
    for (GstElementFactory* decoder : all.decoders) {
        if (gst_element_factory_can_sink_all_caps(decoder, caps) && makesRaw(decoder, rawKind))
            chains.push_back({decoder});
    }
    for (GstElementFactory* parser : all.parsers) {
        if (!gst_element_factory_can_sink_all_caps(parser, caps))
            continue;
        // What the parser will make of the stream is known only once it runs: a decoder that
        // takes all of what it may make comes before one that takes some of it (MPEG sound of
        // an unstated layer goes to the decoder of all three layers, not to the first layer's).
        GstCaps* parsed = parsedCaps(parser, caps);
        const size_t before = chains.size();
        if (!gst_caps_is_empty(parsed)) {
            for (GstElementFactory* decoder : all.decoders) {
                if (gst_element_factory_can_sink_all_caps(decoder, parsed) && makesRaw(decoder, rawKind))
                    chains.push_back({parser, decoder});
            }
            for (GstElementFactory* decoder : all.decoders) {
                if (!listed(chains, parser, decoder, before) &&
                    gst_element_factory_can_sink_any_caps(decoder, parsed) && makesRaw(decoder, rawKind))
                    chains.push_back({parser, decoder});
            }
        }
        gst_caps_unref(parsed);
    }
    for (GstElementFactory* decoder : all.decoders) {
        if (!listed(chains, nullptr, decoder) && gst_element_factory_can_sink_any_caps(decoder, caps) &&
            makesRaw(decoder, rawKind))
            chains.push_back({decoder});
    }
    return chains;
}

} // namespace talvo
