#include "playback/textsamplereader.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace talvo {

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
    m_streams.clear();
    m_readingStarted = false;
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
    if (avformat_open_input(&m_context, file.constData(), format, nullptr) < 0) {
        m_context = nullptr;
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
    return m_packet != nullptr;
}

qint64 TextSampleReader::durationMs() const
{
    if (!m_context || m_context->duration == AV_NOPTS_VALUE || m_context->duration <= 0)
        return 0;
    return m_context->duration / (AV_TIME_BASE / 1000);
}

HResult TextSampleReader::readSample(char* buffer, int* size, int* timeMs)
{
    if (!m_context || !m_packet || !buffer || !size || *size <= 0)
        return kE_FAIL;
    for (;;) {
        const int result = av_read_frame(m_context, m_packet);
        if (result == AVERROR_EOF)
            return kEndOfSamples;
        if (result < 0)
            return kE_FAIL;
        const int index = m_packet->stream_index;
        if (index < 0 || index >= static_cast<int>(m_streams.size()) ||
            m_streams[index].kind != StreamInfo::Text) {
            av_packet_unref(m_packet);
            continue;
        }
        const AVStream* stream = m_context->streams[index];
        const uint8_t* data = m_packet->data;
        int length = m_packet->size;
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

        int64_t pts = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
        if (pts == AV_NOPTS_VALUE)
            pts = 0;
        if (stream->start_time != AV_NOPTS_VALUE && stream->start_time > 0)
            pts -= stream->start_time;
        const int64_t ms = av_rescale_q(pts, stream->time_base, AVRational{1, 1000});
        if (timeMs)
            *timeMs = static_cast<int>(std::clamp<int64_t>(ms, 0, INT32_MAX));
        av_packet_unref(m_packet);
        return kS_OK;
    }
}

} // namespace talvo
