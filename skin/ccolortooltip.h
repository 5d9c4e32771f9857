#pragma once
// A small coloured popup that shows a short text centred just above a point and hides itself after
// its display time (seek time, volume, brightness, bookmark times). Showing it again restarts the
// time.

#include <QColor>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <optional>

class CColorToolTip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultDisplayMs = 500;

    // `owner` only keeps the tip alive; the tip is a window of its own.
    explicit CColorToolTip(QWidget* owner = nullptr);
    ~CColorToolTip() override;

    // The tip's size; it stays hidden until ShowAt.
    bool Create(int width, int height);
    // Shows `text` with the tip centred above the screen point (x, y), 2 pixels clear of it,
    // for the full display time from now.
    void ShowAt(const QString& text, int x, int y);
    void Hide();

    void setBackgroundColour(const QColor& colour);
    void setTextColour(const QColor& colour);
    void setBorderColour(const QColor& colour);
    void setTipFont(const QFont& font);
    void setDisplayTime(int milliseconds) { m_displayMs = milliseconds; }
    int displayTime() const { return m_displayMs; }

    QString text() const { return m_text; }
    QPoint anchor() const { return m_anchor; }
    const QTimer& displayTimer() const { return m_timer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_anchor;
    QSize m_size{1, 1};
    QString m_text;
    QColor m_backgroundColour{249, 249, 238};
    QColor m_textColour{0, 0, 0};
    QColor m_borderColour{155, 110, 53};
    std::optional<QFont> m_font;
    int m_displayMs = kDefaultDisplayMs;
    QTimer m_timer;
};
