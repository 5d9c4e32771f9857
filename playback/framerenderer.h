#pragma once
// The renderer at the end of a camera's chain: it receives the decoded frames (in the decoder's
// YUV format, at the video's own size), converts each one once, straight to the size of the window
// that shows it, and keeps the last frame so that it can be grabbed at full size or shown again
// at a new window size.

#include <QImage>
#include <QMutex>
#include <QSize>

#include <atomic>
#include <functional>

typedef struct _GstSample GstSample;
struct SwsContext;

namespace talvo {

class VideoFrameTarget;

class FrameRenderer
{
public:
    explicit FrameRenderer(VideoFrameTarget* target);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Streaming thread: takes over the sample, shows it.
    void present(GstSample* sample);
    // The last frame again, at the target's current size (after the window changed size).
    void presentAgain();
    // The last frame at the video's own size, 32 bits per pixel; null before the first frame.
    QImage fullFrame() const;
    // Where the last frame sits in its stream and how long one frame lasts, in nanoseconds; false
    // before the first frame or for a stream without a frame rate.
    bool lastFrameTime(qint64* streamTime, qint64* frameDuration) const;
    void clear();
    // From now on frames are dropped as they come, and nobody is told of them: the graph let go
    // of the pipeline, which still stops on another thread.
    void detach() { m_detached.store(true); }
    // Held, frames are kept (for presentAgain and grabs) but not shown: the frames a graph decodes
    // on its way to a start position never reach the window. Let go, the last frame is shown at
    // once unless `showLast` is false (a recording that follows another shows its first frame
    // when its time comes, not before).
    void setHeld(bool held, bool showLast = true);
    bool isHeld() const { return m_held.load(); }

    // The sequence number of the segment the renderer is in (streaming thread), and of the one the
    // last frame shown belongs to. The callback runs on the streaming thread whenever a frame of
    // a new segment is shown.
    void setSegmentSeqnum(quint32 seqnum) { m_segmentSeqnum.store(seqnum); }
    quint32 frameSeqnum() const { return m_frameSeqnum.load(); }
    // The stream ended within the segment of that sequence number (streaming thread): a camera
    // whose file is shorter shows no frame for a seek past its end, its last one stays. Told
    // through the same callback.
    void setEndSeqnum(quint32 seqnum);
    quint32 endSeqnum() const { return m_endSeqnum.load(); }
    void setFrameSeqnumChanged(std::function<void()> callback) { m_frameSeqnumChanged = std::move(callback); }

private:
    // One conversion set-up: libswscale keeps its context while the input format and the output
    // size stay the same.
    struct Conversion
    {
        QMutex mutex;
        SwsContext* context = nullptr; // protected by mutex
        // The picture of the last conversion, written over by the next one once nobody holds it
        // any more: a grab at 1080p would otherwise fault in 8 fresh megabytes each time.
        QImage picture; // protected by mutex; kept only where keepPicture says so
        bool keepPicture = false;
    };
    QImage convert(GstSample* sample, QSize size, Conversion& conversion) const;

    VideoFrameTarget* m_target;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_detached{false};
    bool m_warmed = false; // streaming thread: a frame was converted for the target
    std::atomic<quint32> m_segmentSeqnum{0};
    std::atomic<quint32> m_frameSeqnum{0};
    std::atomic<quint32> m_endSeqnum{0};
    std::function<void()> m_frameSeqnumChanged; // set before the pipeline starts
    mutable QMutex m_sampleMutex;
    GstSample* m_last = nullptr; // protected by m_sampleMutex
    // Frames for the window (a new picture each: the window keeps it while it paints), and
    // grabs at full size.
    mutable Conversion m_display;
    mutable Conversion m_full;
};

} // namespace talvo
