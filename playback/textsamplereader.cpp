#include "playback/textsamplereader.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace talvo {
namespace {

constexpr int kReadBufferSize = 65536;
// No timed text sample comes near this; a longer one is cut to it.
constexpr int kLongestSample = 64 * 1024;
// Text samples that lie close together are read with one call: on a virtual machine a call costs
// as much as copying a few kilobytes.
constexpr int64_t kReadWindow = 64 * 1024;

} // namespace

int TextSampleReader::readFile(void* self, uint8_t* buffer, int size)
{
    const ssize_t n = ::read(static_cast<TextSampleReader*>(self)->m_file, buffer, static_cast<size_t>(size));
    if (n < 0)
        return AVERROR(errno);
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t TextSampleReader::seekFile(void* self, int64_t offset, int whence)
{
    const int file = static_cast<TextSampleReader*>(self)->m_file;
    if (whence == AVSEEK_SIZE) {
        struct stat info
        {
        };
        return fstat(file, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    const off_t position = ::lseek(file, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

ContainerType ContainerTypeOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mp4"))
        return ContainerType::Mp4;
    if (suffix == QLatin1String("avi"))
        return ContainerType::Avi;
    return ContainerType::Unknown;
}

TextSampleReader::TextSampleReader() = default;

TextSampleReader::~TextSampleReader()
{
    close();
}

void TextSampleReader::close()
{
    if (m_packet)
        av_packet_free(&m_packet);
    if (m_context)
        avformat_close_input(&m_context);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
    m_streams.clear();
    m_index.clear();
    m_nextIndexed = 0;
    m_window.clear();
    m_windowStart = 0;
    m_useIndex = false;
}

bool TextSampleReader::open(const QString& path)
{
    close();
    const ContainerType type = ContainerTypeOf(path);
    if (type == ContainerType::Unknown)
        return false;
    av_log_set_level(AV_LOG_FATAL);
    const AVInputFormat* format = av_find_input_format(type == ContainerType::Mp4 ? "mp4" : "avi");
    if (!format)
        return false;

    const QByteArray file = QFile::encodeName(path);
    // Only a regular file is a recording: opening a named pipe with a recording's name would
    // wait for a writer for ever (so the open itself must not block), a device could be anything.
    m_file = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_file < 0)
        return false;
    struct stat info
    {
    };
    if (::fstat(m_file, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(m_file, F_SETFL, ::fcntl(m_file, F_GETFL) & ~O_NONBLOCK) != 0) {
        close();
        return false;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferSize));
    m_io = buffer ? avio_alloc_context(buffer, kReadBufferSize, 0, this, &readFile, nullptr, &seekFile)
                  : nullptr;
    m_context = m_io ? avformat_alloc_context() : nullptr;
    if (!m_context) {
        if (!m_io)
            av_free(buffer);
        close();
        return false;
    }
    m_context->pb = m_io;
    m_context->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&m_context, file.constData(), format, nullptr) < 0) {
        m_context = nullptr; // freed by the failed open
        close();
        return false;
    }
    bool hasMedia = false;
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        AVStream* stream = m_context->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        StreamInfo info;
        info.index = static_cast<int>(i);
        info.codec = QString::fromLatin1(avcodec_get_name(par->codec_id));
        switch (par->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            info.kind = StreamInfo::Video;
            info.width = par->width;
            info.height = par->height;
            hasMedia = true;
            break;
        case AVMEDIA_TYPE_AUDIO:
            info.kind = StreamInfo::Audio;
            info.pcm = par->codec_id >= AV_CODEC_ID_FIRST_AUDIO && par->codec_id < AV_CODEC_ID_ADPCM_IMA_QT;
            hasMedia = true;
            break;
        case AVMEDIA_TYPE_SUBTITLE:
            info.kind = StreamInfo::Text;
            break;
        default:
            break;
        }
        // Nothing but the text is ever read from the file by this reader.
        stream->discard = info.kind == StreamInfo::Text ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        m_streams.push_back(info);
    }
    // An index without a single audio or video track is not a recording.
    if (!hasMedia) {
        close();
        return false;
    }
    m_packet = av_packet_alloc();
    if (!m_packet)
        return false;
    indexTextSamples();
    return true;
}

qint64 TextSampleReader::durationMs() const
{
    if (!m_context)
        return 0;
    if (m_context->duration != AV_NOPTS_VALUE && m_context->duration > 0)
        return m_context->duration / (AV_TIME_BASE / 1000);
    // Some containers (AVI) state the whole duration only once the stream info is read, which
    // this reader skips because it is slow; their stream headers already say how long each
    // stream is. The longest picture or sound stream is the recording's length.
    //
    // A damaged header can claim centuries (a length or a scale of 2^32 - 1). A stream lasts no
    // longer than its index reaches, and the streams of one recording were recorded together:
    // when they disagree by more than half, the shorter one is believed.
    constexpr int64_t kIndexSlackMs = 2000;
    int64_t longest = 0;
    int64_t shortest = 0; // also of streams whose header states no length: where their index ends
    for (const StreamInfo& info : m_streams) {
        if (info.kind != StreamInfo::Video && info.kind != StreamInfo::Audio)
            continue;
        AVStream* stream = m_context->streams[info.index];
        int64_t indexEnd = -1;
        const int entries = avformat_index_get_entries_count(stream);
        if (const AVIndexEntry* last = entries > 0 ? avformat_index_get_entry(stream, entries - 1) : nullptr) {
            if (last->timestamp >= 0 && last->timestamp < INT64_MAX)
                indexEnd = av_rescale_q_rnd(last->timestamp + 1, stream->time_base, AVRational{1, 1000}, AV_ROUND_DOWN);
        }
        int64_t ms = 0;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
            // Cut to the millisecond below, as the container's own duration is.
            ms = av_rescale_q_rnd(stream->duration, stream->time_base, AVRational{1, 1000}, AV_ROUND_DOWN);
            if (indexEnd >= 0 && ms > indexEnd + kIndexSlackMs)
                ms = indexEnd;
            longest = std::max(longest, ms);
        } else {
            ms = indexEnd;
        }
        if (ms > 0)
            shortest = shortest == 0 ? ms : std::min(shortest, ms);
    }
    if (shortest > 0 && longest / 2 > shortest)
        return shortest;
    return longest;
}

void TextSampleReader::indexTextSamples()
{
    // Reading through the demuxer would seek past and refill a buffer for every picture and sound
    // sample between two text samples; the index says where the text is, so only that is read.
    bool hasText = false;
    for (const StreamInfo& info : m_streams) {
        if (info.kind != StreamInfo::Text)
            continue;
        hasText = true;
        AVStream* stream = m_context->streams[info.index];
        const int count = avformat_index_get_entries_count(stream);
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(stream, i);
            if (!entry || (entry->flags & AVINDEX_DISCARD_FRAME))
                continue;
            m_index.push_back({entry->pos, entry->size, entry->timestamp, info.index});
        }
    }
    std::stable_sort(m_index.begin(), m_index.end(),
                     [](const IndexedSample& a, const IndexedSample& b) { return a.position < b.position; });
    // A container without an index of its text (a fragmented file) is read the slow way.
    m_useIndex = hasText && !m_index.empty();
}

EngineResult TextSampleReader::copySample(int streamIndex, const uint8_t* data, int length, int64_t timestamp,
                                          char* buffer, int* size, int* timeMs) const
{
    const AVStream* stream = m_context->streams[streamIndex];
    // Timed text in MP4 starts with its own 16-bit big-endian length.
    if (stream->codecpar->codec_id == AV_CODEC_ID_MOV_TEXT && length >= 2) {
        const int textLength = (data[0] << 8) | data[1];
        data += 2;
        length = std::min(textLength, length - 2);
    }
    const int copied = std::max(0, std::min(length, *size - 1));
    if (copied > 0)
        std::memcpy(buffer, data, static_cast<size_t>(copied));
    buffer[copied] = '\0';

    if (timestamp == AV_NOPTS_VALUE)
        timestamp = 0;
    if (stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0)
        timestamp -= stream->start_time;
    const int64_t ms = av_rescale_q(timestamp, stream->time_base, AVRational{1, 1000});
    if (timeMs)
        *timeMs = static_cast<int>(std::clamp<int64_t>(ms, 0, INT32_MAX));
    return EngineResult::Ok;
}

EngineResult TextSampleReader::readSample(char* buffer, int* size, int* timeMs)
{
    if (!m_context || !m_packet || !buffer || !size || *size <= 0)
        return EngineResult::Failed;
    if (m_useIndex) {
        if (m_nextIndexed >= m_index.size())
            return EngineResult::EndOfSamples;
        const IndexedSample& sample = m_index[m_nextIndexed];
        const int length = std::clamp(sample.size, 0, kLongestSample);
        if (sample.position < m_windowStart ||
            sample.position + length > m_windowStart + int64_t(m_window.size())) {
            // Take in this sample and those that follow it closely.
            int64_t end = sample.position + length;
            for (size_t j = m_nextIndexed + 1; j < m_index.size(); ++j) {
                const int64_t next = m_index[j].position + std::clamp(m_index[j].size, 0, kLongestSample);
                if (m_index[j].position < sample.position || next - sample.position > kReadWindow)
                    break;
                end = std::max(end, next);
            }
            m_window.resize(static_cast<size_t>(end - sample.position));
            m_windowStart = sample.position;
            if (!m_window.empty() && ::pread(m_file, m_window.data(), m_window.size(), sample.position) !=
                                         ssize_t(m_window.size())) {
                m_window.clear();
                return EngineResult::Failed; // the file was cut short or the card is gone
            }
        }
        ++m_nextIndexed;
        return copySample(sample.stream, m_window.data() + (sample.position - m_windowStart), length,
                          sample.timestamp, buffer, size, timeMs);
    }
    for (;;) {
        const int result = av_read_frame(m_context, m_packet);
        if (result == AVERROR_EOF)
            return EngineResult::EndOfSamples;
        if (result < 0)
            return EngineResult::Failed;
        const int index = m_packet->stream_index;
        if (index < 0 || index >= static_cast<int>(m_streams.size()) ||
            m_streams[index].kind != StreamInfo::Text) {
            av_packet_unref(m_packet);
            continue;
        }
        const int64_t timestamp = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
        const EngineResult hr =
            copySample(index, m_packet->data, m_packet->size, timestamp, buffer, size, timeMs);
        av_packet_unref(m_packet);
        return hr;
    }
}

} // namespace talvo
