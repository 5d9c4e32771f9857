#pragma once
// The bitmap-drawn horizontal slider of the main window (seek bar, volume, brightness). It keeps its
// own range, position, selection and level mark, moves its thumb under the mouse, and tells its
// owner about every interaction; the owner does the rest.

#include <QImage>
#include <QPixmap>
#include <QWidget>

class CMySliderCtrl : public QWidget
{
    Q_OBJECT

public:
    // The skin number of the shared thumb strip: disabled, normal and dragging thumbs side by side,
    // magenta transparent.
    static constexpr int kThumbBitmap = 2003;

    explicit CMySliderCtrl(QWidget* parent = nullptr, int id = 0);
    ~CMySliderCtrl() override;

    int controlId() const { return m_id; }
    void setControlId(int id) { m_id = id; }

    // Channel picture by skin number (four rows, each thumbHeight high: disabled filled part, plain
    // channel, filled part, part right of the mark) and the thumb strip kThumbBitmap. The slider
    // takes the size width x height. True when both pictures were found.
    bool SetSkin(int channelBitmap, int width, int height, int thumbWidth, int thumbHeight);
    void SetSkin(const QImage& channel, const QImage& thumbStrip, int width, int height, int thumbWidth,
                 int thumbHeight);

    // Range [min(n, 0), max(n, 0)], or [0, 1] for 0. The selection is clipped into it and the
    // position brought into the selection (so before any SetSelection, to 0).
    void SetRangeMax(int n);
    // Selection [min(n, 0), max(n, 0)] inside the range; from now on clicks, drags and SetPos stay
    // inside it.
    void SetSelection(int n);
    // Ignored while the user holds the slider, when disabled, or when v is the position already.
    void SetPos(int v);
    // A level mark; the owner repaints.
    void SetMark(int v);
    // The marks of a range the user chose on the track (a clip to export), in slider values; -1
    // for a mark not set. Drawn over the channel, under the thumb.
    void SetRangeMarks(int start, int end);
    int rangeMarkStart() const { return m_rangeMarkStart; }
    int rangeMarkEnd() const { return m_rangeMarkEnd; }

    // The owner reads and writes the position and the enabled flag directly. A position outside
    // the range is kept, and its thumb drawn at the nearer end of the track.
    int position() const { return m_position; }
    void setPosition(int position);
    bool sliderEnabled() const { return m_enabled; }
    // When disabled the slider draws its disabled look and clicks and drags leave the position
    // alone; it still reports them.
    void setSliderEnabled(bool enabled);

    int rangeMin() const { return m_rangeMin; }
    int rangeMax() const { return m_rangeMax; }
    int selectionMin() const { return m_selectionMin; }
    int selectionMax() const { return m_selectionMax; }
    bool hasSelectionClamp() const { return m_selectionClamp; }
    int selectionStartPx() const { return m_selectionStartPx; }
    int selectionEndPx() const { return m_selectionEndPx; }
    int markValue() const { return m_markValue; }
    int markPx() const { return m_markPx; }
    int trackLength() const { return m_trackLength; }
    int thumbWidth() const { return m_thumbWidth; }
    // Left pixel of the thumb for the current position.
    int thumbLeft() const;
    bool isDragging() const { return m_dragging; }
    bool isButtonDown() const { return m_buttonDown; }

    QSize sizeHint() const override;

signals:
    // The pointer came to rest on the slider (once each time it enters).
    void sliderHovered(int id);
    // The left button went down on the slider; a click on the channel has already moved the
    // position.
    void sliderPressed(int id);
    // The left button was let go; sent on every release, whether or not the position moved, so an
    // owner that marks a drag on press always sees it end.
    void sliderReleased(int id);
    // The pointer moved while the thumb is dragged; the position already follows it.
    void sliderDragged(int id);
    // The pointer left the slider.
    void sliderLeft(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int Span() const { return m_rangeMax - m_rangeMin; }
    int KeptInSelection(int value) const;
    int ValueAtTrackPixel(int pixel, int halfStep) const;
    void MoveTo(int value);
    void BringIntoSelection();
    void EndHold();
    const QPixmap& RenderedChannel();
    QPixmap Row(int row) const;

    int m_id = 0;
    int m_rangeMin = 0;
    int m_rangeMax = 1;
    int m_selectionMin = 0;
    int m_selectionMax = 0;
    bool m_selectionClamp = false;
    int m_selectionStartPx = 0;
    int m_selectionEndPx = 0;
    int m_markValue = 0;
    int m_markPx = 0;
    int m_rangeMarkStart = -1;
    int m_rangeMarkEnd = -1;
    int m_position = 0;
    int m_positionAtPress = 0;
    int m_dragOffset = 0;
    int m_trackLength = 0;
    int m_channelSourceWidth = 0;
    int m_width = 0;
    int m_height = 0;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    bool m_tracking = false;
    bool m_enabled = true;
    bool m_dragging = false;
    bool m_buttonDown = false;

    QImage m_channel;
    QPixmap m_thumbs[3]; // disabled, normal, dragging

    // The channel as last drawn, with what it was drawn for.
    QPixmap m_renderedChannel;
    struct ChannelKey
    {
        bool enabled = false;
        int startPx = 0;
        int endPx = 0;
        int markPx = 0;
        QSize size;
        bool operator==(const ChannelKey&) const = default;
    };
    ChannelKey m_renderedKey;
};
