/*
 * Turns the streams of an opened recording into named pins and passes its text samples on
 * unchanged from the reader. Load has to succeed before ReadTextSample can yield a sample. The two
 * counting functions go by pin names and flags alone, so the names given in Load decide what they
 * find.
 */
#include "playback/streamparser.h"

namespace talvo {

EngineResult CStreamParser::Load(const QString& path)
{
    // Cleared first, so that a failed load leaves no pins of the previous file behind.
    m_pins.clear();
    m_container = ContainerTypeOf(path);
    if (!m_reader.open(path))
        return EngineResult::Failed;
    int video = 0;
    for (const StreamInfo& stream : m_reader.streams()) {
        ParserPin pin;
        pin.stream = stream;
        if (stream.kind == StreamInfo::Video)
            pin.name = QStringLiteral("Video %1").arg(++video);
        else if (stream.kind == StreamInfo::Audio)
            pin.name = QStringLiteral("Audio");
        else if (stream.kind == StreamInfo::Text)
            pin.name = QStringLiteral("Text");
        else
            continue;
        pin.pcm = stream.pcm;
        m_pins.push_back(pin);
    }
    return EngineResult::Ok;
}

EngineResult CStreamParser::SetOption(int value)
{
    m_option = value;
    return EngineResult::Ok;
}

EngineResult CStreamParser::ReadTextSample(char* buffer, int* size, int* timeMs)
{
    return m_reader.readSample(buffer, size, timeMs);
}

int CountVideoPins(const std::vector<ParserPin>& pins)
{
    int count = 0;
    for (const ParserPin& pin : pins) {
        if (pin.output && pin.name.contains(QLatin1String("Video")))
            ++count;
    }
    return count;
}

int CountAudioPins(const std::vector<ParserPin>& pins)
{
    int count = 0;
    for (const ParserPin& pin : pins) {
        if (!pin.output || !pin.name.contains(QLatin1String("Audio")))
            continue;
        // Two compressed pins give 2, one PCM pin gives 1001.
        count += 1;
        if (pin.pcm)
            count += 1000;
    }
    return count;
}

} // namespace talvo
