#include "playback/cqrxvideoview.h"

#include <QPainter>
#include <QResizeEvent>

CQrxVideoView::CQrxVideoView(QWidget* parent) : QWidget(parent)
{
    connect(&m_target, &talvo::VideoFrameTarget::frameChanged, this, &CQrxVideoView::onFrameChanged);
}

void CQrxVideoView::onFrameChanged()
{
    // A frame covers the whole window: nothing underneath needs drawing first, which spares a
    // repaint of the owner's background behind every frame. Without one the owner shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_target.latestFrame().isNull());
    update();
}

void CQrxVideoView::resizeEvent(QResizeEvent*)
{
    m_target.setDisplaySize(size() * devicePixelRatioF());
}

void CQrxVideoView::paintEvent(QPaintEvent*)
{
    const QImage frame = m_target.latestFrame();
    if (frame.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), frame);
}
