#pragma once
// Bitmap-drawn scroll bars for the list views (the recording list): arrows, track and thumb come
// from a skin picture of 9 x 3 cells, and the bar does its own hit testing, arrow and page
// auto-repeat and thumb dragging. SkinScrollBars puts a pair of them on any scroll area.

#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

class QAbstractScrollArea;

class CSkinScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    // Parts of a bar, numbered as the scroll codes a press on them sends.
    enum Part
    {
        NoPart = -1,
        FirstArrow = 0,  // line up / left
        SecondArrow = 1, // line down / right
        PageBefore = 2,
        PageAfter = 3,
        Thumb = 5
    };
    // A held arrow or page part repeats after kRepeatDelayMs, then every kRepeatIntervalMs.
    static constexpr int kRepeatDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 100;
    static constexpr int kMinimumThumb = 6;
    // The skin picture of the recording list's bars.
    static constexpr int kListSkinBitmap = 2002;

    // Scroll state counted the classic way: max is the last item, so the position runs from min
    // to max - page + 1.
    struct Info
    {
        int min = 0;
        int max = 0;
        int page = 0;
        int pos = 0;
    };
    // The track between the arrows and the thumb on it; offset counts from the track's start.
    struct Layout
    {
        int track = 0;
        int thumbLength = 0;
        int thumbOffset = 0;
    };

    static Layout ComputeLayout(int length, int cell, const Info& info);
    // The part at `along` pixels from the bar's start, for a bar `length` long with arrow cells
    // `cell` long.
    static Part HitTest(int along, int length, int cell, const Info& info);

    explicit CSkinScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CSkinScrollBar() override;

    // Columns 0-3 draw the vertical bar (up, down, thumb, track), 4-7 the horizontal one (left,
    // right, thumb, track), column 8 the corner between two bars; rows are normal, hover, pressed.
    void SetSkin(const QImage& skin);
    const QImage& skin() const { return m_skin; }
    int cellSize() const { return m_cell; }

    // The current state as Info, the thumb at its dragged place while dragging.
    Info scrollInfo() const;
    Part partAt(const QPoint& point) const;
    Part heldPart() const { return m_held; }
    Part hoveredPart() const { return m_hovered; }
    bool isDraggingThumb() const { return m_dragging; }
    // The auto-repeat timer, exposed so tests can drive it.
    QTimer& repeatTimer() { return m_repeatTimer; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CornerMayHaveChanged();
    int Length() const;
    int Thickness() const;
    int Along(const QPoint& point) const;
    QRect Span(int start, int length) const;
    bool Scrollable() const { return maximum() > minimum(); }
    bool AtEndFor(Part part) const;
    void Send(Part part);
    void OnRepeatTimer();
    void RenderParts();
    const QPixmap& ThumbPixmap(int row, int length);

    QImage m_skin;
    int m_cell = 0;
    int m_rowHeight = 0;

    Part m_held = NoPart;
    Part m_hovered = NoPart;
    QPoint m_pointer;
    QTimer m_repeatTimer;
    bool m_repeating = false; // past the first delay

    bool m_dragging = false;
    int m_pressAlong = 0;
    int m_dragStartValue = 0;
    int m_trackValue = -1; // thumb place while dragging

    // Pictures at the bar's current size: arrows by row, the whole track, thumbs by row and length.
    QPixmap m_firstArrow[3];
    QPixmap m_secondArrow[3];
    QPixmap m_track;
    QPixmap m_thumbs[3];
    int m_thumbLengths[3] = {-1, -1, -1};
};

namespace talvo {

// Gives `area` a vertical and a horizontal skinned bar, and the corner cell between them while
// both are shown.
void SkinScrollBars(const QImage& skin, QAbstractScrollArea* area);
// Shows or removes the corner cell as the bars come and go; the bars call it themselves.
void UpdateSkinCorner(QAbstractScrollArea* area);

} // namespace talvo
