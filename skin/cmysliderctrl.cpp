/*
 * Maps a value range onto a pixel track and back, and draws the slider from a channel picture and
 * three thumb images. The track is the widget's width less one thumb, so positions stand for the
 * thumb's left edge. A left press starts a hold, moves within a thumb drag change the position,
 * and EndHold closes the hold on a release, on hiding, or when a move shows the button already up.
 * SetSelection and SetMark store pixels worked out from the current range and track, so they
 * belong after SetSkin and SetRangeMax.
 */
#include "skin/cmysliderctrl.h"

#include "skin/skinimages.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Channel picture rows.
constexpr int kRowDisabledFill = 0;
constexpr int kRowChannel = 1;
constexpr int kRowFill = 2;
constexpr int kRowPastMark = 3;

// Thumb images.
constexpr int kThumbDisabled = 0;
constexpr int kThumbNormal = 1;
constexpr int kThumbDragging = 2;
// A clip range: a light band along the (amber) track between two white ticks.
const QColor kRangeBand(255, 255, 255, 90);
const QColor kRangeMark(255, 255, 255);

} // namespace

CMySliderCtrl::CMySliderCtrl(QWidget* parent, int id) : QWidget(parent), m_id(id)
{
    // Without tracking, Qt sends moves only while a button is down, and a bare pointer would never
    // raise sliderHovered.
    setMouseTracking(true);
}

CMySliderCtrl::~CMySliderCtrl() = default;

bool CMySliderCtrl::SetSkin(int channelBitmap, int width, int height, int thumbWidth, int thumbHeight)
{
    const QImage channel = talvo::SkinBitmap(channelBitmap);
    const QImage thumbs = talvo::SkinBitmap(kThumbBitmap);
    // The sizes are applied even when a picture is missing; with a null channel paintEvent draws
    // nothing.
    SetSkin(channel, thumbs, width, height, thumbWidth, thumbHeight);
    return !channel.isNull() && !thumbs.isNull();
}

void CMySliderCtrl::SetSkin(const QImage& channel, const QImage& thumbStrip, int width, int height,
                            int thumbWidth, int thumbHeight)
{
    m_width = width;
    m_height = height;
    m_thumbWidth = thumbWidth;
    m_thumbHeight = thumbHeight;
    m_channel = channel;
    // A null picture has width 0, so the lower bound keeps the source width from going negative.
    m_channelSourceWidth = std::max(1, channel.width() - thumbWidth);
    // A width of 200 with a thumb of 10 gives a track of 190. It is 0 when the thumb fills the
    // widget, so code dividing by it must check first.
    m_trackLength = std::max(0, width - thumbWidth);

    const QImage strip = talvo::MagentaToTransparent(thumbStrip);
    for (int i = 0; i < 3; ++i)
        m_thumbs[i] = QPixmap::fromImage(talvo::SkinCell(strip, i, 0, thumbWidth, thumbHeight));

    // The cache key does not include the picture, so a new channel of the same size would
    // otherwise keep showing the old one.
    m_renderedChannel = QPixmap();
    resize(width, height);
    update();
}

void CMySliderCtrl::SetRangeMax(int n)
{
    // The range must never be empty, because Span() is a divisor in every value-to-pixel
    // conversion.
    if (n == 0) {
        m_rangeMin = 0;
        m_rangeMax = 1;
    } else {
        m_rangeMin = std::min(n, 0);
        m_rangeMax = std::max(n, 0);
    }
    m_selectionMin = std::clamp(m_selectionMin, m_rangeMin, m_rangeMax);
    m_selectionMax = std::clamp(m_selectionMax, m_rangeMin, m_rangeMax);
    BringIntoSelection();
}

void CMySliderCtrl::SetSelection(int n)
{
    m_selectionMin = std::clamp(std::min(n, 0), m_rangeMin, m_rangeMax);
    m_selectionMax = std::clamp(std::max(n, 0), m_rangeMin, m_rangeMax);
    m_selectionClamp = true;
    const int span = Span();
    // Both edges are the thumb's centre plus one pixel. With range 0 to 100, track 190 and thumb
    // 10, n = 50 gives 0 + 5 + 1 = 6 and 95 + 5 + 1 = 101.
    m_selectionStartPx = m_trackLength * (m_selectionMin - m_rangeMin) / span + m_thumbWidth / 2 + 1;
    m_selectionEndPx = m_trackLength * (m_selectionMax - m_rangeMin) / span + m_thumbWidth / 2 + 1;
    BringIntoSelection();
    update();
}

void CMySliderCtrl::SetPos(int v)
{
    // While the user holds the slider the owner's periodic updates must not fight the drag.
    if (v == m_position || !m_enabled || m_buttonDown)
        return;
    m_position = KeptInSelection(v);
    update();
}

void CMySliderCtrl::SetMark(int v)
{
    m_markValue = v;
    // Any mark inside the range gives at least 1, which lets RenderedChannel read 0 as no mark
    // set.
    m_markPx = (v - m_rangeMin) * m_trackLength / Span() + m_thumbWidth / 2 + 1;
}

void CMySliderCtrl::SetRangeMarks(int start, int end)
{
    if (start == m_rangeMarkStart && end == m_rangeMarkEnd)
        return;
    m_rangeMarkStart = start;
    m_rangeMarkEnd = end;
    update();
}

void CMySliderCtrl::setPosition(int position)
{
    // Unlike SetPos, this skips the selection, the enabled flag and a running hold.
    m_position = position;
    update();
}

void CMySliderCtrl::setSliderEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

int CMySliderCtrl::thumbLeft() const
{
    // The product is 64-bit because a long range overflows an int: 10,000,000 times 500 pixels is
    // 5,000,000,000.
    const qint64 left = qint64(m_trackLength) * (m_position - m_rangeMin) / Span();
    return int(std::clamp<qint64>(left, 0, m_trackLength));
}

QSize CMySliderCtrl::sizeHint() const
{
    return m_width > 0 ? QSize(m_width, m_height) : QSize(100, 14);
}

int CMySliderCtrl::KeptInSelection(int value) const
{
    if (!m_selectionClamp)
        return value;
    return std::clamp(value, std::min(m_selectionMin, m_selectionMax),
                      std::max(m_selectionMin, m_selectionMax));
}

int CMySliderCtrl::ValueAtTrackPixel(int pixel, int halfStep) const
{
    // The inverse of thumbLeft, rounding down. Track 190 and range 0 to 100 turn pixel 94 into
    // 9400 / 190 = 49. Callers make sure the track is not 0.
    return int(qint64(pixel + halfStep) * Span() / m_trackLength) + m_rangeMin;
}

void CMySliderCtrl::MoveTo(int value)
{
    if (value == m_position || !m_enabled)
        return;
    m_position = KeptInSelection(value);
    update();
}

void CMySliderCtrl::BringIntoSelection()
{
    if (!m_enabled)
        return;
    const int low = std::min(m_selectionMin, m_selectionMax);
    const int high = std::max(m_selectionMin, m_selectionMax);
    if (m_position < low || m_position > high) {
        m_position = m_position < low ? low : high;
        update();
    }
}

void CMySliderCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_dragging)
        return;
    m_positionAtPress = m_position;
    m_buttonDown = true;

    const int x = int(event->position().x());
    const int left = thumbLeft();
    if (x > left && x < left + m_thumbWidth) {
        // Keeping the grab point stops the thumb from jumping: gripped at 104 with its left edge
        // at 100, it goes to 106 when the pointer reaches 110.
        m_dragOffset = x - left;
        m_dragging = true;
        update();
    } else {
        // A click on the channel: left of the thumb truncates, right of it adds half a step, so
        // a click never jumps past the value under the pointer in the direction of travel.
        const int pixel = x - m_thumbWidth / 2;
        // The pixel is the left edge of a thumb centred under the pointer. Clicks within about
        // half a thumb of either end fall outside the track and move nothing, though they still
        // start a hold.
        if (m_trackLength > 0 && pixel >= 0 && pixel <= m_trackLength) {
            // With track 190 and range 0 to 10 a step is 19 pixels and the half step 9, so pixel
            // 30 gives 390 / 190 = 2 right of the thumb but 300 / 190 = 1 left of it.
            const int halfStep = x >= left + m_thumbWidth ? m_trackLength / Span() / 2 : 0;
            MoveTo(ValueAtTrackPixel(pixel, halfStep));
        }
    }
    emit sliderPressed(m_id);
}

void CMySliderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_buttonDown && !(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere (a window popped up meanwhile): the hold is over all the same.
        EndHold();
    }
    // A press on the channel holds the slider without dragging, so later moves land here, as does
    // the move that has just ended a lost hold.
    if (!m_dragging) {
        if (!m_tracking) {
            m_tracking = true;
            emit sliderHovered(m_id);
        }
        return;
    }
    const int dx = int(event->position().x()) - m_dragOffset;
    int value;
    if (dx > m_trackLength)
        value = m_rangeMax;
    else if (dx < 0 || m_trackLength == 0)
        value = m_rangeMin;
    else
        value = ValueAtTrackPixel(dx, m_trackLength / Span() / 2);
    // The value may be a range end outside the selection; MoveTo clips it.
    MoveTo(value);
    emit sliderDragged(m_id);
}

void CMySliderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        EndHold();
}

void CMySliderCtrl::leaveEvent(QEvent*)
{
    m_tracking = false;
    emit sliderLeft(m_id);
}

void CMySliderCtrl::hideEvent(QHideEvent*)
{
    // A hidden widget may never see the release, and a hold left open would make SetPos ignore the
    // owner's updates.
    EndHold();
}

void CMySliderCtrl::EndHold()
{
    // Several paths lead here; this check gives one sliderReleased per hold. The flags are cleared
    // before the signal, so a slot may already call SetPos.
    if (!m_buttonDown)
        return;
    m_buttonDown = false;
    if (m_dragging) {
        m_dragging = false;
        update();
    }
    m_positionAtPress = m_position;
    emit sliderReleased(m_id);
}

QPixmap CMySliderCtrl::Row(int row) const
{
    const QRect source(0, row * m_thumbHeight, m_channelSourceWidth, m_thumbHeight);
    // The row is stretched to the full widget size, so parts cut from different rows at the same
    // columns meet without a shift.
    return QPixmap::fromImage(m_channel.copy(source).scaled(m_width, m_height));
}

const QPixmap& CMySliderCtrl::RenderedChannel()
{
    const ChannelKey key{m_enabled, m_selectionStartPx, m_selectionEndPx, m_markPx, QSize(m_width, m_height)};
    if (!m_renderedChannel.isNull() && key == m_renderedKey)
        return m_renderedChannel;
    m_renderedKey = key;
    m_renderedChannel = QPixmap(m_width, m_height);
    m_renderedChannel.fill(Qt::transparent);
    QPainter painter(&m_renderedChannel);
    auto part = [&](int row, int from, int to) {
        // Clamping lets callers pass marks beyond the widget; an empty or reversed part draws
        // nothing.
        from = std::clamp(from, 0, m_width);
        to = std::clamp(to, 0, m_width);
        if (to > from)
            painter.drawPixmap(QRect(from, 0, to - from, m_height), Row(row),
                               QRect(from, 0, to - from, m_height));
    };
    if (!m_enabled) {
        part(kRowDisabledFill, 0, m_markPx);
        part(kRowChannel, m_markPx, m_width);
    } else if (m_selectionStartPx >= m_selectionEndPx) {
        // Also the case before any SetSelection, when both edges are 0.
        part(kRowChannel, 0, m_width);
    } else if (m_markPx != 0) {
        part(kRowFill, 0, m_markPx);
        part(kRowPastMark, m_markPx, m_width);
    } else {
        // The fill starts at the left edge whatever the selection start; the plain channel then
        // covers everything from the selection's end.
        part(kRowFill, 0, m_width);
        part(kRowChannel, m_selectionEndPx, m_width);
    }
    return m_renderedChannel;
}

void CMySliderCtrl::paintEvent(QPaintEvent*)
{
    if (m_channel.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, RenderedChannel());
    if (m_rangeMarkStart >= 0 || m_rangeMarkEnd >= 0) {
        // Where a value's thumb would be centred.
        const auto px = [this](int value) {
            const qint64 left = qint64(m_trackLength) * (value - m_rangeMin) / Span();
            return int(std::clamp<qint64>(left, 0, m_trackLength)) + m_thumbWidth / 2;
        };
        // A missing mark stands for that end of the range. With range 0 to 100, track 190 and
        // thumb 10, a lone start mark of 20 gives a band from 43 to 195.
        const int from = px(m_rangeMarkStart >= 0 ? m_rangeMarkStart : m_rangeMin);
        const int to = px(m_rangeMarkEnd >= 0 ? m_rangeMarkEnd : m_rangeMax);
        // At least one pixel wide, even when the marks coincide or the end lies before the start.
        painter.fillRect(QRect(from, m_height / 3, std::max(to - from, 1), m_height / 3), kRangeBand);
        for (const int value : {m_rangeMarkStart, m_rangeMarkEnd}) {
            if (value >= 0)
                painter.fillRect(QRect(px(value) - 1, 0, 2, m_height), kRangeMark);
        }
    }
    // Disabled wins over dragging, since a disabled slider can still be gripped.
    const int thumb = !m_enabled ? kThumbDisabled : m_dragging ? kThumbDragging : kThumbNormal;
    painter.drawPixmap(thumbLeft(), 0, m_thumbs[thumb]);
}
