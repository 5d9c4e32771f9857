/*
 * Draws a scroll bar from cells of one skin picture and handles its mouse input itself, while
 * range, value and signals stay with QScrollBar. Painting, hit testing and dragging all take their
 * geometry from ComputeLayout, fed by scrollInfo, so what is drawn and what is pressed agree. A
 * press either starts a thumb drag or holds an arrow or page part, which the repeat timer keeps
 * sending. SetSkin and resizing rebuild the scaled pictures. The functions at the end fit a pair
 * of bars to a scroll area and match its corner to their visibility.
 */
#include "skin/cskinscrollbar.h"

#include "skin/skinimages.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Rows index both the skin picture and the three-element pixmap arrays, so they have to stay
// within 0 to 2.
constexpr int kRowNormal = 0;
constexpr int kRowHover = 1;
constexpr int kRowPressed = 2;

// Skin columns, counted from the first column of the bar's orientation.
constexpr int kColumnFirstArrow = 0;
constexpr int kColumnSecondArrow = 1;
constexpr int kColumnThumb = 2;
constexpr int kColumnTrack = 3;
// Added to a column for the horizontal bar, whose thumb is therefore in column 4 + 2 = 6.
constexpr int kColumnsPerOrientation = 4;
constexpr int kColumnCorner = 8;
constexpr int kSkinColumns = 9;
constexpr int kSkinRows = 3;
const char* const kCornerName = "skinScrollCorner";

bool IsArrow(CSkinScrollBar::Part part)
{
    return part == CSkinScrollBar::FirstArrow || part == CSkinScrollBar::SecondArrow;
}

} // namespace

// A bar 100 long with cells of 16 has a track of 68. With min 0, max 99, page 10 and pos 45 the
// thumb gets 68 * 10 / 100 = 6 pixels, which leaves 62 of room, and its offset is 62 * 45 / 90 =
// 31.
CSkinScrollBar::Layout CSkinScrollBar::ComputeLayout(int length, int cell, const Info& info)
{
    Layout layout;
    layout.track = std::max(length - 2 * cell, 0);
    // std::clamp needs a lower bound no greater than the upper one, so this limit is tied to
    // kMinimumThumb being 6. A shorter track keeps thumbLength 0, meaning no thumb.
    if (layout.track > 5) {
        const qint64 total = qint64(info.max) - info.min + 1;
        const qint64 thumb = total > 0 ? qint64(layout.track) * info.page / total : layout.track;
        layout.thumbLength = int(std::clamp<qint64>(thumb, kMinimumThumb, layout.track));
    }
    const int room = layout.track - layout.thumbLength;
    // The number of steps the position can move, 99 - 0 - 10 + 1 = 90 in the example. At zero or
    // below there is nothing to divide by, and the thumb is centred.
    const qint64 scrollable = qint64(info.max) - info.min - info.page + 1;
    if (scrollable > 0)
        layout.thumbOffset =
            int(std::clamp<qint64>(room * (qint64(info.pos) - info.min) / scrollable, 0, room));
    else
        layout.thumbOffset = room / 2;
    return layout;
}

// Each boundary pixel belongs to the part that follows it. In the ComputeLayout example 16 to 46
// is PageBefore, 47 to 52 the thumb, 53 to 83 PageAfter, and the second arrow starts at 84.
CSkinScrollBar::Part CSkinScrollBar::HitTest(int along, int length, int cell, const Info& info)
{
    const Layout layout = ComputeLayout(length, cell, info);
    if (layout.track == 0)
        return along < length / 2 ? FirstArrow : SecondArrow;
    if (along < cell)
        return FirstArrow;
    if (along < cell + layout.thumbOffset)
        return PageBefore;
    if (along < cell + layout.thumbOffset + layout.thumbLength)
        return Thumb;
    if (along < length - cell)
        return PageAfter;
    return SecondArrow;
}

CSkinScrollBar::CSkinScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // Without tracking, moves arrive only while a button is down and the hover pictures would not
    // follow the pointer.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    m_repeatTimer.setSingleShot(false);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CSkinScrollBar::OnRepeatTimer);
}

CSkinScrollBar::~CSkinScrollBar() = default;

void CSkinScrollBar::SetSkin(const QImage& skin)
{
    m_skin = skin;
    m_cell = skin.width() / kSkinColumns;
    m_rowHeight = skin.height() / kSkinRows;
    // Needs the cell sizes set above.
    RenderParts();
    updateGeometry();
    update();
}

QSize CSkinScrollBar::sizeHint() const
{
    if (m_cell <= 0)
        return QScrollBar::sizeHint();
    return orientation() == Qt::Vertical ? QSize(m_cell, 3 * m_cell) : QSize(3 * m_cell, m_cell);
}

int CSkinScrollBar::Length() const
{
    return orientation() == Qt::Vertical ? height() : width();
}

int CSkinScrollBar::Thickness() const
{
    return orientation() == Qt::Vertical ? width() : height();
}

int CSkinScrollBar::Along(const QPoint& point) const
{
    return orientation() == Qt::Vertical ? point.y() : point.x();
}

QRect CSkinScrollBar::Span(int start, int length) const
{
    return orientation() == Qt::Vertical ? QRect(0, start, Thickness(), length)
                                         : QRect(start, 0, length, Thickness());
}

CSkinScrollBar::Info CSkinScrollBar::scrollInfo() const
{
    Info info;
    info.min = minimum();
    info.page = pageStep();
    // maximum() is the last position but Info::max the last item: a range of 0 to 90 with page 10
    // gives 99.
    info.max = maximum() + pageStep() - 1;
    // -1 means no drag is running. During a drag the dragged place wins over value(), which lags
    // behind when tracking is off.
    info.pos = m_trackValue >= 0 ? m_trackValue : value();
    return info;
}

CSkinScrollBar::Part CSkinScrollBar::partAt(const QPoint& point) const
{
    if (!rect().contains(point))
        return NoPart;
    return HitTest(Along(point), Length(), m_cell, scrollInfo());
}

// Page parts have no end here; their repeat stops once the thumb reaches the pointer.
bool CSkinScrollBar::AtEndFor(Part part) const
{
    return (part == FirstArrow && value() <= minimum()) || (part == SecondArrow && value() >= maximum());
}

void CSkinScrollBar::Send(Part part)
{
    switch (part) {
    case FirstArrow:
        triggerAction(SliderSingleStepSub);
        break;
    case SecondArrow:
        triggerAction(SliderSingleStepAdd);
        break;
    case PageBefore:
        triggerAction(SliderPageStepSub);
        break;
    case PageAfter:
        triggerAction(SliderPageStepAdd);
        break;
    default:
        break;
    }
}

void CSkinScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !Scrollable() || m_held != NoPart || m_dragging)
        return;
    m_pointer = event->position().toPoint();
    const Part part = partAt(m_pointer);
    if (part == NoPart)
        return;
    if (part == Thumb) {
        m_dragging = true;
        m_pressAlong = Along(m_pointer);
        m_dragStartValue = value();
        // Set before setSliderDown, whose signal may lead listeners back to scrollInfo.
        m_trackValue = value();
        setSliderDown(true);
        update();
        return;
    }
    m_held = part;
    // The first step goes out at once, the next after 500 ms and later ones every 100 ms.
    Send(part);
    m_repeating = false;
    m_repeatTimer.start(kRepeatDelayMs);
    update();
}

void CSkinScrollBar::OnRepeatTimer()
{
    // The first timeout swaps the long delay for the short interval and still goes on to send a
    // step.
    if (!m_repeating) {
        m_repeating = true;
        m_repeatTimer.start(kRepeatIntervalMs);
    }
    // Paused while the pointer is off the held part; for a page part that includes the thumb
    // having reached the pointer.
    if (m_held == NoPart || partAt(m_pointer) != m_held) {
        // A page part's timer stops and mouseMoveEvent restarts it; an arrow's timer keeps running
        // idle and resumes by itself.
        if (m_held != NoPart && !IsArrow(m_held))
            m_repeatTimer.stop();
        return;
    }
    if (AtEndFor(m_held)) {
        m_repeatTimer.stop();
        return;
    }
    Send(m_held);
    if (AtEndFor(m_held))
        m_repeatTimer.stop();
}

void CSkinScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    m_pointer = event->position().toPoint();
    if (m_dragging) {
        const Info start = [this] {
            Info info = scrollInfo();
            info.pos = m_dragStartValue;
            return info;
        }();
        const Layout layout = ComputeLayout(Length(), m_cell, start);
        const int room = layout.track - layout.thumbLength;
        const qint64 scrollable = qint64(maximum()) - minimum();
        // With 62 pixels of room and 90 steps, moving 31 pixels gives 31 * 90 / 62 = 45. Measuring
        // from the press, not from the previous move, keeps rounding losses from adding up.
        const qint64 moved = room > 0 ? qint64(Along(m_pointer) - m_pressAlong) * scrollable / room : 0;
        const int place = int(std::clamp<qint64>(m_dragStartValue + moved, minimum(), maximum()));
        if (place != m_trackValue) {
            // Stored first, because setSliderPosition signals at once and its listeners may read
            // the place through scrollInfo.
            m_trackValue = place;
            setSliderPosition(place);
            update();
        }
        return;
    }
    if (m_held != NoPart) {
        // Back on the held part after a pause, or past a thumb that had reached the pointer.
        const bool over = partAt(m_pointer) == m_held;
        if (over && m_repeating && !m_repeatTimer.isActive() && !AtEndFor(m_held))
            m_repeatTimer.start(kRepeatIntervalMs);
        update();
        return;
    }
    const Part part = partAt(m_pointer);
    // Page parts count as no hover, since the track is drawn from a single picture.
    const Part hovered = (IsArrow(part) || part == Thumb) && Scrollable() ? part : NoPart;
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void CSkinScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pointer = event->position().toPoint();
    if (m_dragging) {
        m_dragging = false;
        // m_trackValue is given up last, so scrollInfo still reports the dragged place while these
        // calls signal. With tracking off, setSliderDown(false) is what commits the position to
        // value().
        setSliderPosition(m_trackValue);
        setSliderDown(false);
        m_trackValue = -1;
        m_hovered = partAt(m_pointer) == Thumb ? Thumb : NoPart;
    } else {
        m_repeatTimer.stop();
        m_repeating = false;
        m_held = NoPart;
    }
    update();
}

void CSkinScrollBar::leaveEvent(QEvent*)
{
    if (m_hovered != NoPart) {
        m_hovered = NoPart;
        update();
    }
}

void CSkinScrollBar::showEvent(QShowEvent* event)
{
    QScrollBar::showEvent(event);
    CornerMayHaveChanged();
}

void CSkinScrollBar::hideEvent(QHideEvent* event)
{
    QScrollBar::hideEvent(event);
    CornerMayHaveChanged();
}

void CSkinScrollBar::CornerMayHaveChanged()
{
    // Later: the area is in the middle of laying out its bars.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        // A scroll area keeps its bars in inner containers, so the search climbs to the nearest
        // area instead of testing the direct parent.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            QMetaObject::invokeMethod(
                area, [area] { talvo::UpdateSkinCorner(area); }, Qt::QueuedConnection);
            return;
        }
    }
}

void CSkinScrollBar::resizeEvent(QResizeEvent* event)
{
    QScrollBar::resizeEvent(event);
    RenderParts();
}

// Clears the pictures before the early return, so a bar without a skin or size keeps no stale
// ones. Thumbs are left at length -1 for ThumbPixmap to scale on demand, because their length also
// depends on range and page.
void CSkinScrollBar::RenderParts()
{
    for (int row = 0; row < 3; ++row) {
        m_firstArrow[row] = QPixmap();
        m_secondArrow[row] = QPixmap();
        m_thumbs[row] = QPixmap();
        m_thumbLengths[row] = -1;
    }
    m_track = QPixmap();
    if (m_skin.isNull() || m_cell <= 0 || Length() <= 0 || Thickness() <= 0)
        return;
    const int first = orientation() == Qt::Vertical ? 0 : kColumnsPerOrientation;
    // Both arrows have to fit: a bar of 20 with cells of 16 gets arrows of 10, the length
    // paintEvent uses when there is no track.
    const QSize arrowSize = Span(0, std::min(m_cell, Length() / 2)).size();
    auto cell = [&](int column, int row) {
        return talvo::SkinCell(m_skin, first + column, row, m_cell, m_rowHeight);
    };
    for (int row = 0; row < 3; ++row) {
        m_firstArrow[row] = QPixmap::fromImage(cell(kColumnFirstArrow, row).scaled(arrowSize));
        m_secondArrow[row] = QPixmap::fromImage(cell(kColumnSecondArrow, row).scaled(arrowSize));
    }
    // Must match the track in ComputeLayout, as paintEvent draws this picture unscaled.
    const int track = std::max(Length() - 2 * m_cell, 0);
    if (track > 0)
        m_track = QPixmap::fromImage(cell(kColumnTrack, kRowNormal).scaled(Span(0, track).size()));
}

// Rescales only when the length differs from the one kept for the row, so plain scrolling reuses
// the picture.
const QPixmap& CSkinScrollBar::ThumbPixmap(int row, int length)
{
    if (m_thumbLengths[row] != length) {
        const int first = orientation() == Qt::Vertical ? 0 : kColumnsPerOrientation;
        const QImage cell = talvo::SkinCell(m_skin, first + kColumnThumb, row, m_cell, m_rowHeight);
        m_thumbs[row] = QPixmap::fromImage(cell.scaled(Span(0, length).size()));
        m_thumbLengths[row] = length;
    }
    return m_thumbs[row];
}

void CSkinScrollBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_skin.isNull() || m_cell <= 0) {
        painter.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    const int length = Length();
    const Info info = scrollInfo();
    const Layout layout = ComputeLayout(length, m_cell, info);
    const Part under = partAt(m_pointer);

    // A held arrow looks pressed only with the pointer on it, which mirrors the pause in
    // OnRepeatTimer.
    auto arrowRow = [&](Part part) {
        if (m_held == part)
            return under == part ? kRowPressed : kRowNormal;
        return m_hovered == part ? kRowHover : kRowNormal;
    };
    const int arrowLength = layout.track == 0 ? length / 2 : m_cell;
    painter.drawPixmap(Span(0, arrowLength), m_firstArrow[arrowRow(FirstArrow)]);
    painter.drawPixmap(Span(length - arrowLength, arrowLength), m_secondArrow[arrowRow(SecondArrow)]);
    if (layout.track == 0)
        return;

    // The track shows around the thumb; a bar with nothing to scroll shows no thumb.
    painter.drawPixmap(Span(m_cell, layout.track).topLeft(), m_track);
    if (!Scrollable() || layout.thumbLength == 0)
        return;
    const int row = m_dragging ? kRowPressed : m_hovered == Thumb ? kRowHover : kRowNormal;
    painter.drawPixmap(Span(m_cell + layout.thumbOffset, layout.thumbLength).topLeft(),
                       ThumbPixmap(row, layout.thumbLength));
}

namespace talvo {

// The area takes ownership of the new bars and deletes the ones they replace, so earlier pointers
// to its bars go stale.
void SkinScrollBars(const QImage& skin, QAbstractScrollArea* area)
{
    auto* vertical = new CSkinScrollBar(Qt::Vertical, area);
    vertical->SetSkin(skin);
    area->setVerticalScrollBar(vertical);
    auto* horizontal = new CSkinScrollBar(Qt::Horizontal, area);
    horizontal->SetSkin(skin);
    area->setHorizontalScrollBar(horizontal);

    const int cell = skin.width() / kSkinColumns;
    auto* corner = new QLabel(area);
    // UpdateSkinCorner finds the label again by this name.
    corner->setObjectName(QLatin1String(kCornerName));
    corner->setPixmap(
        QPixmap::fromImage(SkinCell(skin, kColumnCorner, kRowNormal, cell, skin.height() / kSkinRows)));
    corner->setScaledContents(true);
    corner->hide();
    UpdateSkinCorner(area);
}

void UpdateSkinCorner(QAbstractScrollArea* area)
{
    // The corner cell belongs between two bars only; the area would otherwise shorten a lone bar
    // to make room for it.
    auto* corner = area->findChild<QLabel*>(QLatin1String(kCornerName), Qt::FindDirectChildrenOnly);
    if (!corner)
        return;
    // isVisibleTo does not depend on the area itself being on screen, so this also works before
    // the first show.
    const bool both =
        area->verticalScrollBar()->isVisibleTo(area) && area->horizontalScrollBar()->isVisibleTo(area);
    // A corner widget set by someone else is left alone when a bar hides, but replaced once both
    // bars show.
    if (both && area->cornerWidget() != corner)
        area->setCornerWidget(corner);
    else if (!both && area->cornerWidget() == corner)
        area->setCornerWidget(nullptr);
}

} // namespace talvo
