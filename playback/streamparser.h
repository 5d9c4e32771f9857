#pragma once
// The "parser" of a playback graph: it loads the recording, names its streams as output pins
// ("Video 1", "Video 2" in file order, front camera first, and "Audio") and hands out the timed
// text samples. The pixels and the sound themselves flow through the GStreamer demuxer.

#include "playback/hresult.h"
#include "playback/textsamplereader.h"

#include <QString>

#include <vector>

namespace talvo {

// The telemetry side of the parser, as the recording loader uses it.
class IStreamParseControl
{
public:
    virtual ~IStreamParseControl() = default;
    virtual HResult SetOption(int value) = 0;
    // One sample per call in file order: kS_OK, then kEndOfSamples (or kE_FAIL on an error).
    virtual HResult ReadTextSample(char* buffer, int* size, int* timeMs) = 0;
};

struct ParserPin
{
    QString name;
    bool output = true;
    bool pcm = false; // the first media type offered is uncompressed PCM
    StreamInfo stream;
};

class CStreamParser : public IStreamParseControl
{
public:
    // Loads the file: kS_OK, or kE_FAIL when it is not a recording this parser can read.
    HResult Load(const QString& path);

    HResult SetOption(int value) override;
    HResult ReadTextSample(char* buffer, int* size, int* timeMs) override;

    const std::vector<ParserPin>& pins() const { return m_pins; }
    ContainerType container() const { return m_container; }
    qint64 durationMs() const { return m_reader.durationMs(); }
    int option() const { return m_option; }

private:
    TextSampleReader m_reader;
    std::vector<ParserPin> m_pins;
    ContainerType m_container = ContainerType::Unknown;
    int m_option = 1;
};

// Pins counted the way the graph builder counts them: output pins whose name holds "Video";
// for "Audio" each pin counts 1 and a PCM pin 1000 more (0 none, 1..999 compressed, 1000+ PCM).
int CountVideoPins(const std::vector<ParserPin>& pins);
int CountAudioPins(const std::vector<ParserPin>& pins);

} // namespace talvo
