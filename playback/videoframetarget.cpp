/*
 * Keeps the newest frame and the wanted size under one mutex, and emits its signals only after
 * releasing it, so that a directly connected slot can call latestFrame or displaySize without
 * deadlock.
 */
#include "playback/videoframetarget.h"

#include <QMutexLocker>

namespace talvo {

VideoFrameTarget::VideoFrameTarget(QObject* parent) : QObject(parent) {}

void VideoFrameTarget::deliver(const QImage& frame)
{
    {
        QMutexLocker lock(&m_mutex);
        m_frame = frame;
    }
    ++m_frameCount;
    if (!m_notifyPending.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Reset before the signal, so that a frame delivered while the slots run queues
                // another notification instead of going unannounced.
                m_notifyPending = false;
                emit frameChanged();
            },
            Qt::QueuedConnection);
    }
}

QImage VideoFrameTarget::latestFrame() const
{
    QMutexLocker lock(&m_mutex);
    return m_frame;
}

void VideoFrameTarget::clear()
{
    {
        QMutexLocker lock(&m_mutex);
        m_frame = QImage();
    }
    emit frameChanged();
}

void VideoFrameTarget::setDisplaySize(QSize size)
{
    {
        QMutexLocker lock(&m_mutex);
        // An unchanged size emits nothing.
        if (m_displaySize == size)
            return;
        m_displaySize = size;
    }
    emit displaySizeChanged();
}

QSize VideoFrameTarget::displaySize() const
{
    QMutexLocker lock(&m_mutex);
    return m_displaySize;
}

void VideoFrameTarget::requestRepaint()
{
    emit frameChanged();
}

} // namespace talvo
