#pragma once
// A text label drawn with its own colours and font: read-outs, captions and the text of the small
// dialogs. Pressing it asks the owner to let the user drag the owner's window by it.

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class CSkinStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CSkinStatic(QWidget* parent = nullptr);
    ~CSkinStatic() override;

    // Every read-out update goes through here; repaints without erasing.
    void setText(const QString& text);
    QString text() const { return m_text; }

    // The owner's font; without one the label draws with the fallback face at fontHeight pixels.
    void setSkinFont(const QFont& font);
    void clearSkinFont();
    // Font used for drawing: the owner's, or the fallback.
    QFont drawingFont() const;

    void setTextFormat(int format);
    int textFormat() const { return m_textFormat; }
    void setFontHeight(int height);
    void setBold(bool bold);
    void setTextColour(const QColor& colour);
    void setBackgroundColour(const QColor& colour);
    // With a positive border width the filled area is inset by half of it on each side.
    void setBorderWidth(int width);
    // A transparent label draws only its text.
    void setTransparent(bool transparent);

    QColor textColour() const { return m_textColour; }
    QColor backgroundColour() const { return m_backgroundColour; }

    // A tooltip over the whole label.
    void AddTip(const QString& text);

signals:
    // The left button went down on the label, at `globalPosition`: the owner starts moving its
    // window.
    void dragRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void UpdateFallbackFont();

    QString m_text;
    QFont m_fallbackFont;
    std::optional<QFont> m_font;
    int m_textFormat = 37; // centred on one line
    int m_fontHeight = 12;
    bool m_bold = false;
    QColor m_textColour{8, 3, 69};
    QColor m_backgroundColour{236, 233, 213};
    int m_borderWidth = 0;
    bool m_transparent = false;
};
