#include "playback/framerenderer.h"

#include "playback/videoframetarget.h"

#include <QMutexLocker>

#include <gst/video/video.h>

namespace talvo {
namespace {

GstVideoConverter* makeConverter(const GstVideoInfo& in, const GstVideoInfo& out)
{
    // Bilinear is plenty for a picture shown at or below its size and costs half of the default.
    GstStructure* options =
        gst_structure_new("options", GST_VIDEO_CONVERTER_OPT_RESAMPLER_METHOD,
                          GST_TYPE_VIDEO_RESAMPLER_METHOD, GST_VIDEO_RESAMPLER_METHOD_LINEAR, nullptr);
    return gst_video_converter_new(const_cast<GstVideoInfo*>(&in), const_cast<GstVideoInfo*>(&out), options);
}

bool convertFrame(GstVideoConverter* converter, const GstVideoFrame* source, GstVideoFrame* destination)
{
    if (!converter)
        return false;
    gst_video_converter_frame(converter, source, destination);
    return true;
}

} // namespace

FrameRenderer::FrameRenderer(VideoFrameTarget* target) : m_target(target) {}

FrameRenderer::~FrameRenderer()
{
    clear();
    if (m_converter)
        gst_video_converter_free(m_converter);
}

QImage FrameRenderer::convert(GstSample* sample, QSize size, bool cached) const
{
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo in;
    if (!caps || !buffer || !gst_video_info_from_caps(&in, caps))
        return {};
    if (size.isEmpty())
        size = QSize(GST_VIDEO_INFO_WIDTH(&in), GST_VIDEO_INFO_HEIGHT(&in));

    QImage image(size, QImage::Format_RGB32);
    GstVideoInfo out;
    gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, size.width(), size.height());
    // The converter only scales and converts; it wants the timing fields to agree.
    GST_VIDEO_INFO_FPS_N(&out) = GST_VIDEO_INFO_FPS_N(&in);
    GST_VIDEO_INFO_FPS_D(&out) = GST_VIDEO_INFO_FPS_D(&in);
    GST_VIDEO_INFO_INTERLACE_MODE(&out) = GST_VIDEO_INFO_INTERLACE_MODE(&in);
    GST_VIDEO_INFO_PLANE_STRIDE(&out, 0) = image.bytesPerLine();
    GST_VIDEO_INFO_SIZE(&out) = image.sizeInBytes();

    GstVideoFrame source;
    if (!gst_video_frame_map(&source, &in, buffer, GST_MAP_READ))
        return {};
    GstBuffer* target =
        gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_NO_SHARE, image.bits(), image.sizeInBytes(), 0,
                                    image.sizeInBytes(), nullptr, nullptr);
    GstVideoFrame destination;
    bool converted = false;
    if (gst_video_frame_map(&destination, &out, target, GST_MAP_WRITE)) {
        if (cached) {
            QMutexLocker lock(&m_converterMutex);
            const QByteArray key = QByteArray(gst_video_format_to_string(GST_VIDEO_INFO_FORMAT(&in))) + ' ' +
                                   QByteArray::number(GST_VIDEO_INFO_WIDTH(&in)) + 'x' +
                                   QByteArray::number(GST_VIDEO_INFO_HEIGHT(&in)) + ' ' +
                                   QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            if (!m_converter || key != m_converterKey) {
                if (m_converter)
                    gst_video_converter_free(m_converter);
                m_converter = makeConverter(in, out);
                m_converterKey = key;
            }
            converted = convertFrame(m_converter, &source, &destination);
        } else {
            GstVideoConverter* converter = makeConverter(in, out);
            converted = convertFrame(converter, &source, &destination);
            if (converter)
                gst_video_converter_free(converter);
        }
        gst_video_frame_unmap(&destination);
    }
    gst_buffer_unref(target);
    gst_video_frame_unmap(&source);
    return converted ? image : QImage();
}

void FrameRenderer::present(GstSample* sample)
{
    const QImage image = m_target ? convert(sample, m_target->displaySize(), true) : QImage();
    {
        QMutexLocker lock(&m_sampleMutex);
        if (m_last)
            gst_sample_unref(m_last);
        m_last = sample;
    }
    if (!image.isNull())
        m_target->deliver(image);
}

void FrameRenderer::presentAgain()
{
    GstSample* sample = nullptr;
    {
        QMutexLocker lock(&m_sampleMutex);
        if (m_last)
            sample = gst_sample_ref(m_last);
    }
    if (!sample || !m_target)
        return;
    const QImage image = convert(sample, m_target->displaySize(), true);
    gst_sample_unref(sample);
    if (!image.isNull())
        m_target->deliver(image);
}

QImage FrameRenderer::fullFrame() const
{
    GstSample* sample = nullptr;
    {
        QMutexLocker lock(&m_sampleMutex);
        if (m_last)
            sample = gst_sample_ref(m_last);
    }
    if (!sample)
        return {};
    const QImage image = convert(sample, QSize(), false);
    gst_sample_unref(sample);
    return image;
}

void FrameRenderer::clear()
{
    QMutexLocker lock(&m_sampleMutex);
    if (m_last)
        gst_sample_unref(m_last);
    m_last = nullptr;
}

} // namespace talvo
