/*
 * Paints a line of text over an optional filled background, with colours, format and font held in
 * its own fields. The setters store a value and schedule a repaint, and paintEvent reads the
 * fields afresh. A font from the owner takes precedence over the fallback font, which is rebuilt
 * from height and weight.
 */
#include "skin/cskinstatic.h"

#include "skin/drawtext.h"
#include "skin/skinfonts.h"

#include <QMouseEvent>
#include <QPainter>

CSkinStatic::CSkinStatic(QWidget* parent) : QWidget(parent)
{
    UpdateFallbackFont();
}

CSkinStatic::~CSkinStatic() = default;

// Setting the same text again costs no repaint.
void CSkinStatic::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void CSkinStatic::setSkinFont(const QFont& font)
{
    m_font = font;
    update();
}

void CSkinStatic::clearSkinFont()
{
    m_font.reset();
    update();
}

QFont CSkinStatic::drawingFont() const
{
    return m_font ? *m_font : m_fallbackFont;
}

// Has to run after m_fontHeight or m_bold changes; neither affects a font set by the owner.
void CSkinStatic::UpdateFallbackFont()
{
    m_fallbackFont =
        talvo::CellHeightFont(talvo::FallbackLabelFace(), m_fontHeight, m_bold ? QFont::Bold : QFont::Normal);
    update();
}

void CSkinStatic::setTextFormat(int format)
{
    m_textFormat = format;
    update();
}

void CSkinStatic::setFontHeight(int height)
{
    m_fontHeight = height;
    UpdateFallbackFont();
}

void CSkinStatic::setBold(bool bold)
{
    m_bold = bold;
    UpdateFallbackFont();
}

void CSkinStatic::setTextColour(const QColor& colour)
{
    m_textColour = colour;
    update();
}

void CSkinStatic::setBackgroundColour(const QColor& colour)
{
    m_backgroundColour = colour;
    update();
}

void CSkinStatic::setBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void CSkinStatic::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void CSkinStatic::AddTip(const QString& text)
{
    setToolTip(text);
}

void CSkinStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_transparent) {
        // Halved in whole pixels: a border width of 3 insets by 1. The strip outside the fill is
        // left unpainted.
        const int inset = m_borderWidth > 0 ? m_borderWidth / 2 : 0;
        painter.fillRect(rect().adjusted(inset, inset, -inset, -inset), m_backgroundColour);
    }
    painter.setFont(drawingFont());
    painter.setPen(m_textColour);
    talvo::DrawSkinText(painter, rect(), m_textFormat, m_text);
}

void CSkinStatic::mousePressEvent(QMouseEvent* event)
{
    // Taken here so that the owner does not start a second drag from the same press.
    event->accept();
    // Other buttons are accepted too but request no drag.
    if (event->button() == Qt::LeftButton)
        emit dragRequested(event->globalPosition().toPoint());
}
