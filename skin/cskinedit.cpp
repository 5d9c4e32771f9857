/*
 * Wraps a QTextEdit in a painted frame and passes on its focus, text and Enter events. Font,
 * colours and alignment are kept in the frame and put on the current edit by ApplyLook, so they
 * survive RecreateEdit, while the text does not. OnInnerTextChanged enforces the typing limit by
 * comparing the new text with m_lastText, the text last reported. Two flags tell it when a change
 * comes from the owner or from its own cutting.
 */
#include "skin/cskinedit.h"

#include "skin/skinfonts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTextEdit>

#include <algorithm>

CSkinEdit::CSkinEdit(QWidget* parent, int id) : QWidget(parent), m_id(id)
{
    talvo::InstallFontSubstitutions();
    CreateInnerEdit(m_style);
}

CSkinEdit::~CSkinEdit() = default;

void CSkinEdit::CreateInnerEdit(int style)
{
    m_style = style;
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QString::number(kInnerEditId));
    m_edit->setAcceptRichText(false);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setReadOnly(style & ES_READONLY);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode((style & ES_MULTILINE) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    m_edit->installEventFilter(this);
    connect(m_edit, &QTextEdit::textChanged, this, &CSkinEdit::OnInnerTextChanged);
    // The new edit is empty, so the text to compare with must be empty too.
    m_lastText.clear();
    ApplyLook();
    PlaceInnerEdit();
    // Qt leaves a child added to an already visible parent hidden until it is shown.
    m_edit->show();
}

void CSkinEdit::RecreateEdit(int style)
{
    if (m_edit) {
        // Later, not now: the call may come from a slot of the old edit's own signal.
        m_edit->disconnect(this);
        m_edit->removeEventFilter(this);
        // The old edit stays a child of the frame until the event loop deletes it, and would show
        // together with its replacement.
        m_edit->hide();
        m_edit->deleteLater();
    }
    CreateInnerEdit(style | m_alignment);
}

void CSkinEdit::ApplyLook()
{
    if (!m_edit)
        return;
    m_edit->setFont(
        talvo::CellHeightFont(QStringLiteral("Arial"), m_fontHeight, m_bold ? QFont::Bold : QFont::Thin));
    QPalette palette = m_edit->palette();
    // All three groups are set so that the colours hold when the edit is disabled or its window
    // inactive.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, m_backgroundColour);
        palette.setColor(group, QPalette::Window, m_backgroundColour);
        palette.setColor(group, QPalette::Text, m_textColour);
    }
    m_edit->setPalette(palette);
    Qt::Alignment alignment = Qt::AlignLeft;
    if (m_alignment == 1)
        alignment = Qt::AlignHCenter;
    else if (m_alignment == 2)
        alignment = Qt::AlignRight;
    QTextOption option = m_edit->document()->defaultTextOption();
    option.setAlignment(alignment);
    m_edit->document()->setDefaultTextOption(option);
}

void CSkinEdit::PlaceInnerEdit()
{
    // Too small a frame keeps the edit where it was.
    if (!m_edit || width() <= 9 || height() <= 9)
        return;
    // The text sits two extra pixels down. A 100 x 50 frame with border 2 puts the edit at (2, 4)
    // with size 96 x 44, ending at the lower border.
    m_edit->setGeometry(m_borderWidth, m_borderWidth + 2, width() - 2 * m_borderWidth,
                        height() - 2 * m_borderWidth - 2);
}

void CSkinEdit::setAlignment(int alignment)
{
    m_alignment = alignment;
    // The alignment numbers equal ES_CENTER and ES_RIGHT, so they go straight into the style; the
    // old bits are cleared first, or 1 and 2 would combine to 3.
    m_style = (m_style & ~(ES_CENTER | ES_RIGHT)) | alignment;
    ApplyLook();
}

void CSkinEdit::setFontHeight(int height)
{
    m_fontHeight = height;
    ApplyLook();
}

void CSkinEdit::setBold(bool bold)
{
    m_bold = bold;
    ApplyLook();
}

void CSkinEdit::setTextColour(const QColor& colour)
{
    m_textColour = colour;
    ApplyLook();
}

void CSkinEdit::SetBackground(const QColor& colour)
{
    m_backgroundColour = colour;
    ApplyLook();
    update();
}

void CSkinEdit::setLightBorderColour(const QColor& colour)
{
    m_lightBorderColour = colour;
    update();
}

void CSkinEdit::setDarkBorderColour(const QColor& colour)
{
    m_darkBorderColour = colour;
    update();
}

void CSkinEdit::setBorderWidth(int width)
{
    m_borderWidth = width;
    PlaceInnerEdit();
    update();
}

void CSkinEdit::SetEditText(const QString& text)
{
    // textChanged arrives inside setPlainText, so the flag covers exactly that call: the owner's
    // text passes uncut but is still reported.
    m_settingText = true;
    m_edit->setPlainText(text);
    m_settingText = false;
}

QTextEdit* CSkinEdit::innerEdit() const
{
    return m_edit;
}

QString CSkinEdit::editText() const
{
    return m_edit ? m_edit->toPlainText() : QString();
}

void CSkinEdit::SetLimitText(int limit)
{
    // Zero or less restores the default. Text already present is not cut, even if longer.
    m_limit = limit > 0 ? limit : kDefaultTextLimit;
}

void CSkinEdit::OnInnerTextChanged()
{
    // Removing the surplus raises textChanged again; the nested call stops here and the outer one
    // reports the result once.
    if (m_cutting || !m_edit)
        return;
    const QString text = m_edit->toPlainText();
    // Only growth is cut, so a user can still shorten an owner's text that is over the limit.
    if (!m_settingText && text.size() > m_limit && text.size() > m_lastText.size()) {
        // The user typed or pasted past the limit: keep what fits of the new text and drop the
        // rest of it, never what was there before. The new text is what lies between the parts
        // the old and the new text share at their start and their end.
        const qsizetype shorter = std::min(text.size(), m_lastText.size());
        qsizetype prefix = 0;
        while (prefix < shorter && text[prefix] == m_lastText[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix is 2 and the
        // suffix must stay 0; counting 2 again would make the insertion -1 long.
        while (suffix < shorter - prefix &&
               text[text.size() - 1 - suffix] == m_lastText[m_lastText.size() - 1 - suffix])
            ++suffix;
        const qsizetype inserted = text.size() - prefix - suffix;
        // With limit 5, "abcd" becoming "abXYZcd" has prefix 2, suffix 2 and 3 inserted, so 5 - 4
        // = 1 is kept, leaving "abXcd". If the old text already fills the limit, nothing is kept.
        const qsizetype kept = std::clamp<qsizetype>(m_limit - (text.size() - inserted), 0, inserted);
        QTextCursor cursor = m_edit->textCursor();
        m_cutting = true;
        cursor.setPosition(int(prefix + kept));
        cursor.setPosition(int(prefix + inserted), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        m_edit->setTextCursor(cursor);
        m_cutting = false;
        emit editTextLimitReached(m_id);
    }
    const QString now = m_edit->toPlainText();
    // QTextEdit also signals formatting changes, and a cut may restore the old text; neither
    // counts as a change. m_lastText is updated before the signal so that a slot may set text
    // again.
    if (now != m_lastText) {
        m_lastText = now;
        emit editTextChanged(m_id);
    }
}

bool CSkinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        emit editFocused(m_id);
        break;
    case QEvent::FocusOut:
        emit editFocusLost(m_id);
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool takesReturn = (m_style & ES_MULTILINE) && (m_style & ES_WANTRETURN);
        if (enter && !takesReturn) {
            // The window around the edit gets Enter (a dialog's default action), not the text.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            // The frame does not handle keys itself, so Qt offers the ignored copy to its parents.
            // Returning true keeps the original from the edit.
            QCoreApplication::sendEvent(this, &copy);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CSkinEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColour);
    QRect ring = rect();
    // Each ring is one pixel inside the last, and a small frame stops early. The dark lines come
    // second and so own the top right and bottom left corners.
    for (int i = 0; i < m_borderWidth && ring.width() > 1 && ring.height() > 1; ++i) {
        painter.setPen(m_lightBorderColour);
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        painter.setPen(m_darkBorderColour);
        painter.drawLine(ring.topRight(), ring.bottomRight());
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        ring.adjust(1, 1, -1, -1);
    }
}

void CSkinEdit::resizeEvent(QResizeEvent*)
{
    PlaceInnerEdit();
}
