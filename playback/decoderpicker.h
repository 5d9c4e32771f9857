#pragma once
// Decoders for one stream, chosen from the GStreamer registry by the caps its demuxer gives it,
// so that any codec an installed plugin decodes plays, and one that nothing decodes is known
// before the pipeline waits for it.

#include <vector>

typedef struct _GstCaps GstCaps;
typedef struct _GstElementFactory GstElementFactory;

namespace talvo {

// The elements to plug between a demuxer's pad and raw pictures or sound, upstream first: a
// parser when the stream needs one, then the decoder. Empty for a stream that is raw already.
using DecoderChain = std::vector<GstElementFactory*>;

// Every chain that can decode a stream with these caps, best first; none when nothing installed
// can. Preferred: a decoder that takes the stream as it is (no parser costs nothing per frame),
// by rank; then a parser followed by a decoder that takes what the parser makes of it; last, a
// decoder whose formats merely overlap the stream's. The factories live as long as the process.
std::vector<DecoderChain> DecoderChainsFor(const GstCaps* caps);

// Whether a stream with these caps is raw pictures or sound, needing no decoder.
bool IsRawStream(const GstCaps* caps);

} // namespace talvo
