#pragma once
// The "parser" of a playback graph: it loads the recording, names its streams as output pins
// ("Video 1", "Video 2" in file order, front camera first, and "Audio") and hands out the timed
// text samples. The pixels and the sound themselves flow through the GStreamer demuxer.

#include "playback/engineresult.h"
#include "playback/textsamplereader.h"

#include <QString>

#include <vector>

namespace talvo {

// The telemetry side of the parser, as the recording loader uses it.
class IStreamParseControl
{
public:
    virtual ~IStreamParseControl() = default;
    virtual EngineResult SetOption(int value) = 0;
    // One sample per call in file order: EngineResult::Ok, then EngineResult::EndOfSamples (or
    // EngineResult::Failed on an error).
    virtual EngineResult ReadTextSample(char* buffer, int* size, int* timeMs) = 0;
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
    // Loads the file: EngineResult::Ok, or EngineResult::Failed when it is not a recording this parser can
    // read.
    EngineResult Load(const QString& path);

    EngineResult SetOption(int value) override;
    EngineResult ReadTextSample(char* buffer, int* size, int* timeMs) override;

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
