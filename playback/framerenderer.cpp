/*
 * Converts decoded YUV samples to 32-bit pictures and hands them to a VideoFrameTarget. A sample
 * enters through present, which converts it, stores it in m_last and only then delivers the
 * picture; presentAgain and fullFrame later take their own reference to m_last and convert it
 * anew. m_sampleMutex guards just the stored sample and is not held during a conversion. Window
 * frames and full-size grabs use separate Conversion objects, each with its own mutex, so neither
 * waits for the other's scaling.
 */
#include "playback/framerenderer.h"

#include "playback/videoframetarget.h"

#include <QMutexLocker>

#include <gst/video/video.h>

extern "C" {
#include <libswscale/swscale.h>
}

namespace talvo {
namespace {

// The formats the frame sink accepts, as libswscale names them.
AVPixelFormat pixelFormatOf(GstVideoFormat format)
{
    switch (format) {
    case GST_VIDEO_FORMAT_I420:
        return AV_PIX_FMT_YUV420P;
    case GST_VIDEO_FORMAT_NV12:
        return AV_PIX_FMT_NV12;
    case GST_VIDEO_FORMAT_Y42B:
        return AV_PIX_FMT_YUV422P;
    case GST_VIDEO_FORMAT_Y444:
        return AV_PIX_FMT_YUV444P;
    // convert takes this value as a refusal and returns a null image.
    default:
        return AV_PIX_FMT_NONE;
    }
}

// Sets the YUV matrix and range the stream says it uses (HD is BT.709, SD BT.601).
void setColorimetry(SwsContext* context, const GstVideoInfo& in)
{
    const GstVideoColorimetry& c = GST_VIDEO_INFO_COLORIMETRY(&in);
    // Any matrix other than BT.709, an unknown one included, falls back to the BT.601
    // coefficients.
    const int matrix = c.matrix == GST_VIDEO_COLOR_MATRIX_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    const int fullRange = c.range == GST_VIDEO_COLOR_RANGE_0_255 ? 1 : 0;
    const int* coefficients = sws_getCoefficients(matrix);
    // The output is full-range RGB. Brightness 0 and contrast and saturation of 1 << 16, which is
    // 1.0 in 16.16 fixed point, leave the picture unadjusted.
    sws_setColorspaceDetails(context, coefficients, fullRange, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
}

} // namespace

FrameRenderer::FrameRenderer(VideoFrameTarget* target) : m_target(target)
{
    m_full.keepPicture = true;
}

FrameRenderer::~FrameRenderer()
{
    clear();
    sws_freeContext(m_display.context);
    sws_freeContext(m_full.context);
}

QImage FrameRenderer::convert(GstSample* sample, QSize size, Conversion& conversion) const
{
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo in;
    if (!caps || !buffer || !gst_video_info_from_caps(&in, caps))
        return {};
    const AVPixelFormat format = pixelFormatOf(GST_VIDEO_INFO_FORMAT(&in));
    if (format == AV_PIX_FMT_NONE)
        return {};
    const int width = GST_VIDEO_INFO_WIDTH(&in);
    const int height = GST_VIDEO_INFO_HEIGHT(&in);
    // An empty size asks for the video's own size: fullFrame relies on this, and a target that
    // reports an empty size gets it too.
    if (size.isEmpty())
        size = QSize(width, height);

    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &in, buffer, GST_MAP_READ))
        return {};
    // libswscale reads up to four planes. NV12 fills two and the other accepted formats three; the
    // unused entries stay null.
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    for (guint i = 0; i < GST_VIDEO_FRAME_N_PLANES(&frame) && i < 4; ++i) {
        planes[i] = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, i));
        strides[i] = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, i);
    }

    // A frame shown smaller than it is only needs a quick bilinear scale; a grab at full size is
    // converted without any scaling at all.
    QMutexLocker lock(&conversion.mutex);
    QImage image;
    // isDetached is true only while no other QImage shares the pixels, so a grab that a caller
    // still holds is not overwritten; a new image is allocated instead.
    if (conversion.keepPicture && conversion.picture.size() == size && conversion.picture.isDetached())
        image = std::move(conversion.picture); // alone again: bits() below does not copy it
    else
        image = QImage(size, QImage::Format_RGB32);
    uint8_t* destination[4] = {image.bits()};
    const int destinationStrides[4] = {static_cast<int>(image.bytesPerLine())};
    const int flags = size == QSize(width, height) ? SWS_POINT : SWS_FAST_BILINEAR;
    // The call returns the same context when nothing changed, and otherwise frees it and makes a
    // new one, so the old pointer must be replaced by the result. BGRA is the byte order of
    // Format_RGB32 on a little-endian machine.
    conversion.context =
        sws_getCachedContext(conversion.context, width, height, format, size.width(), size.height(),
                             AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr);
    bool converted = false;
    if (conversion.context) {
        // Repeated for each frame, because the cached context is matched by size, format and flags
        // but not by colour matrix or range.
        setColorimetry(conversion.context, in);
        converted =
            sws_scale(conversion.context, planes, strides, 0, height, destination, destinationStrides) > 0;
    }
    // Shares the pixels with the returned image, without a copy, until the caller lets go of it.
    if (conversion.keepPicture)
        conversion.picture = image;
    // The plane pointers are valid only until here, so the scaling has to be finished.
    gst_video_frame_unmap(&frame);
    return converted ? image : QImage();
}

void FrameRenderer::present(GstSample* sample)
{
    // The caller's reference was handed over, so a dropped sample must still be released.
    if (m_detached.load()) {
        gst_sample_unref(sample);
        return;
    }
    const bool held = m_held.load();
    QImage image;
    if (m_target && (!held || !m_warmed)) {
        // A held frame is converted once all the same: the conversion's set-up is then ready for
        // the first frame shown, which for a recording that follows another is due at once.
        image = convert(sample, m_target->displaySize(), m_display);
        // Set even when the conversion failed: a held renderer tries only once.
        m_warmed = true;
        if (held)
            image = QImage();
    }
    {
        QMutexLocker lock(&m_sampleMutex);
        if (m_last)
            gst_sample_unref(m_last);
        // Keeps the reference that came with the call, so no extra one is taken.
        m_last = sample;
    }
    // Without a target the image is still null here, which makes the pointer safe to use.
    if (!image.isNull())
        m_target->deliver(image);
    // Told once the frame is stored, so a grab that follows finds it.
    const quint32 segment = m_segmentSeqnum.load();
    // The exchange reports each change once: with 7 stored and a segment of 9, the first frame
    // swaps in 9 and calls back, the next finds 9 and stays silent. Held frames count too.
    if (m_frameSeqnum.exchange(segment) != segment && m_frameSeqnumChanged)
        m_frameSeqnumChanged();
}

bool FrameRenderer::lastFrameTime(qint64* streamTime, qint64* frameDuration) const
{
    QMutexLocker lock(&m_sampleMutex);
    if (!m_last)
        return false;
    GstBuffer* buffer = gst_sample_get_buffer(m_last);
    const GstSegment* segment = gst_sample_get_segment(m_last);
    GstVideoInfo info;
    // A frame rate of 0/1, used for a variable rate, is refused here, which also keeps zero out of
    // the division below. On false the out-arguments are left untouched.
    if (!buffer || !segment || !GST_BUFFER_PTS_IS_VALID(buffer) || !gst_sample_get_caps(m_last) ||
        !gst_video_info_from_caps(&info, gst_sample_get_caps(m_last)) || info.fps_n <= 0 || info.fps_d <= 0)
        return false;
    // Yields GST_CLOCK_TIME_NONE for a time outside the segment. The duration is rounded down:
    // 30000/1001 frames per second gives 33366666 ns.
    const guint64 time = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    if (time == GST_CLOCK_TIME_NONE)
        return false;
    *streamTime = static_cast<qint64>(time);
    *frameDuration = static_cast<qint64>(gst_util_uint64_scale(GST_SECOND, info.fps_d, info.fps_n));
    return true;
}

void FrameRenderer::setEndSeqnum(quint32 seqnum)
{
    if (m_detached.load())
        return;
    if (m_endSeqnum.exchange(seqnum) != seqnum && m_frameSeqnumChanged)
        m_frameSeqnumChanged();
}

void FrameRenderer::presentAgain()
{
    GstSample* sample = nullptr;
    {
        QMutexLocker lock(&m_sampleMutex);
        // The extra reference keeps the sample alive if present or clear replaces m_last during
        // the conversion.
        if (m_last)
            sample = gst_sample_ref(m_last);
    }
    if (!sample || !m_target)
        return;
    const QImage image = convert(sample, m_target->displaySize(), m_display);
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
    const QImage image = convert(sample, QSize(), m_full);
    gst_sample_unref(sample);
    return image;
}

void FrameRenderer::setHeld(bool held, bool showLast)
{
    // The exchange returns the former state, so letting go of a renderer that was not held shows
    // nothing again.
    const bool wasHeld = m_held.exchange(held);
    if (wasHeld && !held && showLast)
        presentAgain();
}

void FrameRenderer::clear()
{
    QMutexLocker lock(&m_sampleMutex);
    if (m_last)
        gst_sample_unref(m_last);
    m_last = nullptr;
}

} // namespace talvo
