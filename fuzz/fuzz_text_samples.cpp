// The text-sample reader on arbitrary files. Input: one byte whose lowest bit picks the container
// (0 MP4, 1 AVI, as the file's type says), then the file's bytes. Every sample is read to the
// end with the engine's buffer, and once more with a buffer of a few bytes.
#include "fuzzinput.h"
#include "playback/textsamplereader.h"

#include <array>

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString name = (data[0] & 1) ? QStringLiteral("fuzz.avi") : QStringLiteral("fuzz.mp4");
    const QString path = fuzz::WriteScratchFile(name, fuzz::Bytes(data + 1, size - 1));
    for (const int bufferSize : {1024, 3}) {
        TextSampleReader reader;
        if (!reader.open(path))
            return 0;
        reader.durationMs();
        std::array<char, 1024> buffer{};
        // A file's samples are bounded by its size; the cap only keeps a reader fault from
        // looking like a hang.
        for (int samples = 0; samples < 100000; ++samples) {
            int got = bufferSize;
            int timeMs = 0;
            if (reader.readSample(buffer.data(), &got, &timeMs) != EngineResult::Ok)
                break;
        }
    }
    return 0;
}
