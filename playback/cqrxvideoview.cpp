#include "playback/cqrxvideoview.h"

#include <QPainter>
#include <QResizeEvent>

CQrxVideoView::CQrxVideoView(QWidget* parent) : QWidget(parent)
{
    connect(&m_target, &talvo::VideoFrameTarget::frameChanged, this, qOverload<>(&QWidget::update));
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
