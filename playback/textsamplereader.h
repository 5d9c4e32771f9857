#pragma once
// Reads a recording's timed text samples (GPS sentences and G-sensor lines) in file order.
// Only the container is parsed: no stream is decoded and every other stream is discarded, so a
// ten-minute recording is read in tens of milliseconds.

#include "playback/engineresult.h"

#include <QString>

#include <vector>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

namespace talvo {

// How a recording's container is read: by its file type, never by sniffing the content.
enum class ContainerType
{
    Unknown,
    Mp4,
    Avi
};
ContainerType ContainerTypeOf(const QString& path);

// One stream of a recording as the container describes it.
struct StreamInfo
{
    enum Kind
    {
        Video,
        Audio,
        Text,
        Other
    };
    Kind kind = Other;
    int index = 0; // position in the file
    QString codec; // "h264", "aac", "pcm_s16le", "mov_text" ...
    bool pcm = false;
    int width = 0, height = 0;
};

class TextSampleReader
{
public:
    TextSampleReader();
    ~TextSampleReader();
    TextSampleReader(const TextSampleReader&) = delete;
    TextSampleReader& operator=(const TextSampleReader&) = delete;

    // Opens the container and reads its header. False when the file is missing, empty, of an
    // unknown type, or not a container of its type (an MP4 without its index included).
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_context != nullptr; }

    const std::vector<StreamInfo>& streams() const { return m_streams; }
    // The recording's duration in milliseconds: the container's, or else its longest picture or
    // sound stream's; 0 when neither says.
    qint64 durationMs() const;

    // The next text sample: copied into buffer as a NUL-terminated byte string (cut to
    // *size - 1 bytes), its time from the start of the recording in ms into *timeMs. Answers
    // EngineResult::Ok, EngineResult::EndOfSamples when there are no more, EngineResult::Failed on a read
    // error or without a file.
    EngineResult readSample(char* buffer, int* size, int* timeMs);

private:
    // Where each text sample lies in the file, from the container's index, in file order.
    struct IndexedSample
    {
        int64_t position;
        int size;
        int64_t timestamp;
        int stream;
    };

    void indexTextSamples();
    EngineResult copySample(int streamIndex, const uint8_t* data, int length, int64_t timestamp, char* buffer,
                            int* size, int* timeMs) const;
    static int readFile(void* self, uint8_t* buffer, int size);
    static int64_t seekFile(void* self, int64_t offset, int whence);

    int m_file = -1;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<StreamInfo> m_streams;
    std::vector<IndexedSample> m_index;
    size_t m_nextIndexed = 0;
    std::vector<uint8_t> m_window; // bytes of the file from m_windowStart on
    int64_t m_windowStart = 0;
    bool m_useIndex = false;
};

} // namespace talvo
