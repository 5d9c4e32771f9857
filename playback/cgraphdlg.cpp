#include "playback/cgraphdlg.h"

#include "i18n/labels.h"
#include "playback/graphowner.h"
#include "skin/ccolortooltip.h"
#include "skin/cxskinbutton.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

const QColor kBackground(41, 41, 41);
const QColor kSpeedColour(60, 120, 40);
const QColor kShockColour(140, 40, 10);
const QColor kTipText(255, 255, 255);
const QColor kTipBackground(51, 51, 51);
const QColor kTipBorder(0, 0, 0);
constexpr int kTipWidth = 46;
constexpr int kTipHeight = 20;
constexpr int kTipDisplayMs = 10000;
// The tip sits a little above the pointer so the pointer does not cover its text.
constexpr int kTipRaise = 4;

// A recording this short has no markers: the row would be nearly empty.
constexpr int kShortestWithMarkers = 16;
// The marker is centred on its second's x.
constexpr int kMarkerHalfWidth = 6;

// The speed scale: 5 km/h a pixel, up to a ceiling below the strip's top.
constexpr double kPixelsPerKmh = 0.2;
constexpr int kSpeedCeiling = 32;
// Both curves stand this far above the strip's bottom edge.
constexpr int kCurveLift = 2;

// The question box is 364 x 150 and centred a little above the pointer.
const QPoint kQuestionOffset(-182, -185);

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A slot's second as the tip and the question show it: mm:ss, or a percentage of the unknown
// length.
QString SecondText(int second, bool durationKnown)
{
    if (durationKnown)
        return TwoDigits(second / 60) + QLatin1Char(':') + TwoDigits(second % 60);
    return QString::number(second) + QStringLiteral(" %");
}

template<typename T>
bool IsAbsent(const std::vector<T>* values)
{
    return values == nullptr || values->empty();
}

} // namespace

CGraphDlg::CGraphDlg(talvo::IGraphOwner* owner, const talvo::OwnerLook& look, QWidget* parent)
    : QWidget(parent), m_owner(owner), m_languageIndex(look.languageIndex), m_screenClass(look.screenClass),
      m_speedPen(kSpeedColour, 1, Qt::SolidLine), m_shockPen(kShockColour, 1, Qt::SolidLine)
{
    setFixedSize(kWidth, kHeight);

    m_toolTip = new CColorToolTip(this);
    m_toolTip->Create(kTipWidth, kTipHeight);
    m_toolTip->setTipFont(look.firstFont);
    m_toolTip->setTextColour(kTipText);
    m_toolTip->setBackgroundColour(kTipBackground);
    m_toolTip->setBorderColour(kTipBorder);
    m_toolTip->setDisplayTime(kTipDisplayMs);
}

CGraphDlg::~CGraphDlg() = default;

void CGraphDlg::Setup(int duration, const std::vector<int>* xpos, const std::vector<int>* shock,
                      const std::vector<int>* speed, const std::vector<std::uint8_t>* flags)
{
    m_isSetUp = true;
    m_duration = duration;
    m_xpos = xpos;
    m_shock = shock;
    m_speed = speed;
    m_flags = flags;
    DestroyMarkers();
    CreateMarkers();
    update();
}

int CGraphDlg::MarkerSpan() const
{
    return m_duration > 0 ? m_duration : kUnknownSpan;
}

void CGraphDlg::DestroyMarkers()
{
    ++m_generation;
    m_toolTip->Hide();
    // Later rather than now: the owner may hand over a new recording from inside a marker's
    // click, while that marker is still emitting.
    for (std::vector<CxSkinButton*>* row : {&m_setMarkers, &m_emptyMarkers}) {
        for (CxSkinButton* marker : *row) {
            if (!marker)
                continue;
            marker->disconnect(this);
            marker->hide();
            marker->deleteLater();
        }
        row->clear();
    }
}

void CGraphDlg::CreateMarkers()
{
    const int span = MarkerSpan();
    if (IsAbsent(m_flags) || span < kShortestWithMarkers)
        return;
    const std::size_t positions = m_xpos ? m_xpos->size() : 0;
    // Never at second 0, and never on the last second or the one before it. A slot without a
    // position keeps its id but gets no markers, so the slots end with the positions.
    const int lastSecond = static_cast<int>(std::min<std::size_t>(std::size_t(span - 2), positions ? positions - 1 : 0));
    const int count = lastSecond / kSlotSeconds;
    if (count <= 0)
        return;
    m_setMarkers.assign(std::size_t(count) + 1, nullptr);
    m_emptyMarkers.assign(std::size_t(count) + 1, nullptr);

    // A marker goes where the panel can show one: a slot landing on the pixel of the marker
    // before it (a recording of many hours on 720 pixels; a damaged header claiming years) gets
    // none, so the panel never holds more than two markers a pixel.
    std::optional<int> lastX;
    for (int k = 1; k <= count; ++k) {
        const auto at = static_cast<std::size_t>(k) * kSlotSeconds;
        const int x = (*m_xpos)[at] - kMarkerHalfWidth;
        if (lastX && x <= *lastX)
            continue;
        lastX = x;
        // The flags may end early; a slot past their end has no bookmark.
        const bool bookmarked = at < m_flags->size() && (*m_flags)[at] == 1;
        const int id = IDC_MARKER_BASE + k;
        m_setMarkers[k] = CreateMarker(id, x, kSetNormalBitmap, kSetHoverBitmap, kSetMaskBitmap, bookmarked);
        m_emptyMarkers[k] =
            CreateMarker(id, x, kEmptyNormalBitmap, kEmptyHoverBitmap, kEmptyMaskBitmap, !bookmarked);
    }
}

CxSkinButton* CGraphDlg::CreateMarker(int id, int x, int normal, int hover, int mask, bool shown)
{
    auto* marker = new CxSkinButton(QString(), CxSkinButton::PushButton,
                                    QRect(x, 0, kMarkerWidth, kMarkerHeight), this, id);
    // The pressed picture is the hover one.
    marker->SetBitmaps(normal, hover, hover, 0, mask);
    marker->setCursor(Qt::PointingHandCursor);
    // A click must not take the keyboard from the main window.
    marker->setFocusPolicy(Qt::NoFocus);
    marker->setVisible(shown);
    connect(marker, &CxSkinButton::pointerEntered, this, &CGraphDlg::OnMarkerEntered);
    connect(marker, &CxSkinButton::pointerLeft, m_toolTip, &CColorToolTip::Hide);
    connect(marker, &CxSkinButton::clicked, this, [this, id] { OnMarkerClicked(id); });
    return marker;
}

CxSkinButton* CGraphDlg::setMarker(int k) const
{
    return k > 0 && static_cast<std::size_t>(k) < m_setMarkers.size() ? m_setMarkers[k] : nullptr;
}

CxSkinButton* CGraphDlg::emptyMarker(int k) const
{
    return k > 0 && static_cast<std::size_t>(k) < m_emptyMarkers.size() ? m_emptyMarkers[k] : nullptr;
}

int CGraphDlg::markerCount() const
{
    return static_cast<int>(std::count_if(m_setMarkers.begin(), m_setMarkers.end(),
                                          [](CxSkinButton* m) { return m != nullptr; }));
}

void CGraphDlg::OnMarkerEntered(int id)
{
    if (id < IDC_MARKER_BASE || id >= MarkerSpan() + IDC_MARKER_BASE - 1)
        return;
    const int second = (id - IDC_MARKER_BASE) * kSlotSeconds;
    const QPoint at = QCursor::pos() - QPoint(0, kTipRaise);
    m_toolTip->ShowAt(SecondText(second, m_duration > 0), at.x(), at.y());
}

void CGraphDlg::OnMarkerClicked(int id)
{
    const int state = m_owner->MainGraphState();
    const int k = id - IDC_MARKER_BASE;
    const int second = k * kSlotSeconds;
    const int generation = m_generation;
    m_owner->GoToSecond(second);

    const CxSkinButton* shownSet = setMarker(k);
    const bool bookmarked = shownSet && !shownSet->isHidden();
    const QString question = QStringLiteral("[ ") + SecondText(second, m_duration > 0) +
                             QStringLiteral(" ] ") +
                             talvo::LabelText(bookmarked ? talvo::Label::RemoveBookmarkQuestion
                                                         : talvo::Label::CreateBookmarkQuestion,
                                              m_languageIndex);
    if (m_owner->AskYesNoAt(question, QCursor::pos() + kQuestionOffset)) {
        const bool changed = bookmarked ? m_owner->DeleteBookmark(second) : m_owner->InsertBookmark(second);
        if (!changed) {
            // Silence would look as if the click had been ignored.
            m_owner->ShowWarning(talvo::LabelText(talvo::Label::BookmarkNotChanged, m_languageIndex));
        } else if (generation == m_generation) {
            // The markers are this recording's still: the owner did not replace it meanwhile.
            if (CxSkinButton* set = setMarker(k))
                set->setVisible(!bookmarked);
            if (CxSkinButton* empty = emptyMarker(k))
                empty->setVisible(bookmarked);
        }
    }

    if (state == 0)
        m_owner->OnPlay();
}

void CGraphDlg::DrawCurve(QPainter& painter, const std::vector<int>& values, bool isSpeed) const
{
    const std::size_t last =
        std::min({static_cast<std::size_t>(m_duration), m_xpos->size() - 1, values.size() - 1});
    // Seconds that share a pixel column draw one vertical stroke from their lowest to their
    // highest point, entered at the first and left at the last: those four points draw the same
    // line as all of them, so the line has at most four points a column however long the
    // recording (or however long a damaged header says it is).
    QPolygon points;
    struct Column
    {
        int x = 0;
        int first = 0, top = 0, bottom = 0, last = 0;
    };
    std::optional<Column> column;
    const auto flush = [&] {
        for (const int y : {column->first, column->top, column->bottom, column->last}) {
            if (points.isEmpty() || points.back() != QPoint(column->x, y))
                points << QPoint(column->x, y);
        }
    };
    for (std::size_t i = 0; i <= last; ++i) {
        const int height =
            isSpeed ? std::min(static_cast<int>(values[i] * kPixelsPerKmh), kSpeedCeiling) : values[i];
        const int x = (*m_xpos)[i];
        const int y = kHeight - height - kCurveLift;
        if (column && column->x == x) {
            column->top = std::min(column->top, y);
            column->bottom = std::max(column->bottom, y);
            column->last = y;
            continue;
        }
        if (column)
            flush();
        column = Column{x, y, y, y, y};
    }
    if (column)
        flush();
    painter.drawPolyline(points);
}

void CGraphDlg::paintEvent(QPaintEvent*)
{
    if (!m_isSetUp)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    if (m_duration <= 0 || IsAbsent(m_xpos))
        return;
    if (!IsAbsent(m_speed)) {
        painter.setPen(m_speedPen);
        DrawCurve(painter, *m_speed, true);
    }
    if (!IsAbsent(m_shock)) {
        painter.setPen(m_shockPen);
        DrawCurve(painter, *m_shock, false);
    }
}

void CGraphDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_owner->StartDrag(event->globalPosition().toPoint());
    event->accept();
}
