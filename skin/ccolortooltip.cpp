/*
 * Paints a one-line text in a bordered box and hides it again through a single-shot timer. ShowAt
 * stores the text, moves the window and restarts the timer, whose timeout calls Hide. The colour
 * and font setters store their value and request a repaint.
 */
#include "skin/ccolortooltip.h"

#include "skin/drawtext.h"
#include "skin/skinfonts.h"

#include <QFontDatabase>
#include <QPainter>

CColorToolTip::CColorToolTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    talvo::InstallFontSubstitutions();
    // Together these two keep the tip passive: showing it doesn't activate its window, and mouse
    // events go to what lies beneath.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CColorToolTip::Hide);
    resize(m_size);
}

CColorToolTip::~CColorToolTip() = default;

bool CColorToolTip::Create(int width, int height)
{
    m_size = QSize(std::max(1, width), std::max(1, height));
    resize(m_size);
    return true;
}

void CColorToolTip::ShowAt(const QString& text, int x, int y)
{
    m_anchor = QPoint(x, y);
    m_text = text;
    // A 60 by 20 tip for the point (300, 200) goes to (270, 178), so its last row is y 197.
    move(x - m_size.width() / 2, y - m_size.height() - 2);
    m_timer.start(m_displayMs);
    if (isHidden())
        show();
    // A tip that is already visible gets no show event, so the new text needs this repaint.
    update();
}

void CColorToolTip::Hide()
{
    m_timer.stop();
    hide();
}

void CColorToolTip::setBackgroundColour(const QColor& colour)
{
    m_backgroundColour = colour;
    update();
}

void CColorToolTip::setTextColour(const QColor& colour)
{
    m_textColour = colour;
    update();
}

void CColorToolTip::setBorderColour(const QColor& colour)
{
    m_borderColour = colour;
    update();
}

void CColorToolTip::setTipFont(const QFont& font)
{
    m_font = font;
    update();
}

void CColorToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColour);
    painter.setPen(m_borderColour);
    // A one pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the shrink its right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(m_textColour);
    painter.setFont(m_font ? *m_font : QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    talvo::DrawSkinText(painter, rect(), talvo::DT_CENTER | talvo::DT_VCENTER | talvo::DT_SINGLELINE, m_text);
}
