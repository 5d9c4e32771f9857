#pragma once
// Where a playback graph puts the frames of one camera. The streaming threads store the newest
// frame here; the window that shows it hears of it on its own thread, through a queued call, and
// never holds up playback.

#include <QImage>
#include <QMutex>
#include <QObject>

#include <atomic>

namespace talvo {

class VideoFrameTarget : public QObject
{
    Q_OBJECT

public:
    explicit VideoFrameTarget(QObject* parent = nullptr);

    // Any thread. Keeps only the newest frame; one notification is queued however many arrive.
    void deliver(const QImage& frame);
    // Any thread: the frame shown now (null before the first one).
    QImage latestFrame() const;
    quint64 frameCount() const { return m_frameCount.load(); }
    // Forgets the frame, as when the recording is closed.
    void clear();
    // Asks the window to draw the current frame again at its present size.
    void requestRepaint();

    // The size the frames are wanted at: the showing window's size, or empty for the video's own
    // size. Set on the window's thread, read by the streaming threads.
    void setDisplaySize(QSize size);
    QSize displaySize() const;

signals:
    void frameChanged();
    // The window showing the frames changed size: a paused picture is wanted again at the new
    // size, or it would show stretched until the next frame.
    void displaySizeChanged();

private:
    mutable QMutex m_mutex;
    QImage m_frame;      // protected by m_mutex
    QSize m_displaySize; // protected by m_mutex
    std::atomic<quint64> m_frameCount{0};
    std::atomic<bool> m_notifyPending{false};
};

} // namespace talvo
