/*
 * Draws a frameless modal dialog from a picture and lets the user drag it by its background. The
 * constructor fixes the size from the picture, painting lays the logo over it, and the mouse
 * handlers pass presses, moves and releases to one shared dragger.
 */
#include "recordings/skinnedpopup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace talvo {

namespace {
const QColor kNoBackground(25, 25, 25);
} // namespace

QPoint SkinnedPopupDialog::CentredOver(const QWidget* owner, const QSize& size)
{
    if (!owner)
        return {};
    // A child widget's own geometry is relative to its parent, so its corner has to be mapped to
    // the screen.
    const QPoint corner = owner->isWindow() ? owner->frameGeometry().topLeft() : owner->mapToGlobal(QPoint());
    // A 400 x 200 popup lands 312 right of and 200 below the corner: 512 - 200 and 300 - 100.
    return corner + QPoint(kOwnerWidth / 2 - size.width() / 2, kOwnerHeight / 2 - size.height() / 2);
}

SkinnedPopupDialog::SkinnedPopupDialog(QWidget* parent, const QImage& background, const QSize& fallbackSize)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_background(background)
{
    setModal(true);
    setFixedSize(m_background.isNull() ? fallbackSize : m_background.size());
}

SkinnedPopupDialog::~SkinnedPopupDialog() = default;

void SkinnedPopupDialog::setLogo(const QImage& logo, const QPoint& position)
{
    m_logo = logo;
    m_logoPosition = position;
    update();
}

void SkinnedPopupDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), kNoBackground);
    else
        painter.drawImage(0, 0, m_background);
    if (!m_logo.isNull())
        painter.drawImage(m_logoPosition, m_logo);
}

void SkinnedPopupDialog::StartDrag(const QPoint& globalPoint)
{
    m_dragger.Start(globalPoint);
}

void SkinnedPopupDialog::mousePressEvent(QMouseEvent* event)
{
    // No caption bar: the whole background is the handle.
    if (event->button() == Qt::LeftButton)
        StartDrag(event->globalPosition().toPoint());
}

void SkinnedPopupDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_dragger.Move(event);
}

void SkinnedPopupDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragger.Release(event);
}

} // namespace talvo
