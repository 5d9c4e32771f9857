#include "playback/cqrxvideoview.h"

#include <QPainter>
#include <QResizeEvent>

CQrxVideoView::CQrxVideoView(QWidget* parent) : QWidget(parent)
{
    connect(&m_target, &talvo::VideoFrameTarget::frameChanged, this, &CQrxVideoView::onFrameChanged);
}

void CQrxVideoView::onFrameChanged()
{
    updateOpaque();
    update();
}

void CQrxVideoView::updateOpaque()
{
    // A frame covers the whole window: nothing underneath needs drawing first, which spares a
    // repaint of the owner's background behind every frame. Without one the owner shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, !m_target.latestFrame().isNull());
}

void CQrxVideoView::showEvent(QShowEvent*)
{
    // Shown with a frame that arrived before the notice of it did (the window was busy opening
    // the recording), the window is already opaque when first painted.
    updateOpaque();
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
