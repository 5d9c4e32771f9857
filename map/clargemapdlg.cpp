#include "map/clargemapdlg.h"

#include "map/csmallmapdlg.h"
#include "map/mapowner.h"
#include "skin/cxskinbutton.h"
#include "skin/dockplace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace talvo {

namespace {

// The browser below the button strip: width - 5, height - 44.
constexpr QRect kBrowserRect(3, 41, CLargeMapDlg::kWidth - 5, CLargeMapDlg::kHeight - 44);
// "map lock" and "map unlock" share one place; the close button sits at the top right.
constexpr QRect kLockRect(16, 6, 52, 25);
constexpr QRect kCloseRect(CLargeMapDlg::kWidth - 24 - 14, 10, 24, 16);

struct ButtonLook
{
    int normal, pressed, hover;
};
constexpr ButtonLook kLockLook{2213, 2214, 2215};
constexpr ButtonLook kUnlockLook{2216, 2217, 2218};
constexpr ButtonLook kCloseLook{2235, 2236, 2237};

CxSkinButton* makeButton(QWidget* parent, const QRect& rect, int id, const ButtonLook& look)
{
    // The pictures carry the look; the face text stays empty. A missing picture leaves the
    // button blank but working.
    auto* button = new CxSkinButton(QString(), CxSkinButton::PushButton, rect, parent, id);
    button->SetBitmaps(look.normal, look.pressed, look.hover, look.normal, 0);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CLargeMapDlg::CLargeMapDlg(IMapOwner* owner, const MapTileSettings& tiles, QWidget* parent, bool loadNow)
    : MapWindow(owner, tiles,
                {kBackground, QSize(kWidth, kHeight), kBrowserRect, IDC_EXPLORER, kLargeWindowSizeCallback},
                parent, loadNow)
{
    m_lock = makeButton(this, kLockRect, IDC_MAP_LOCK, kLockLook);
    m_unlock = makeButton(this, kLockRect, IDC_MAP_UNLOCK, kUnlockLook);
    m_unlock->hide();
    m_close = makeButton(this, kCloseRect, IDC_CLOSE, kCloseLook);
    connect(m_lock, &QAbstractButton::clicked, this, &CLargeMapDlg::OnMapLock);
    connect(m_unlock, &QAbstractButton::clicked, this, &CLargeMapDlg::OnMapUnlock);
    connect(m_close, &QAbstractButton::clicked, this, &CLargeMapDlg::switchSize);
    // Key presses go to whichever widget has the focus, deep inside the browser as often as
    // not; only the application sees them all before they arrive.
    qApp->installEventFilter(this);
}

CLargeMapDlg::~CLargeMapDlg() = default;

QRect CLargeMapDlg::Placement(const QRect& ownerRect)
{
    // Left of the main window; on its right, or over it, where the screen has no room there.
    const QRect wanted(ownerRect.left() - kWidth - 1, ownerRect.top(), kWidth, kHeight);
    return DockedOnScreen(wanted, ownerRect, ScreenAreaOf(ownerRect));
}

bool CLargeMapDlg::isDocked() const
{
    return !m_lock->isHidden();
}

void CLargeMapDlg::beforeShow()
{
    // Every showing starts docked.
    m_lock->show();
    m_unlock->hide();
}

void CLargeMapDlg::afterShow()
{
    owner()->OnOwnerMove();
    ApplyView();
    applyLargeMapOptions();
}

void CLargeMapDlg::pageReady()
{
    if (isVisible())
        applyLargeMapOptions();
    sendTripRoute();
}

void CLargeMapDlg::ShowTripRoute(const QString& points, int openFrom, int openTo)
{
    m_routePoints = points.isEmpty() ? QStringLiteral("[]") : points;
    m_routeFrom = openFrom;
    m_routeTo = openTo;
    m_routeShown = false;
    ++m_routeGeneration;
    sendTripRoute();
}

void CLargeMapDlg::sendTripRoute()
{
    if (m_routeShown || !isPageReady())
        return;
    // Only the answer to the latest route counts: an older one may come back after it.
    const int generation = m_routeGeneration;
    CallScript(QStringLiteral("showTripRoute"),
               {m_routePoints, QString::number(m_routeFrom), QString::number(m_routeTo)},
               [this, generation](const CallAnswer& answer) {
                   if (generation == m_routeGeneration && answer.succeeded())
                       m_routeShown = true;
               });
}

void CLargeMapDlg::applyLargeMapOptions()
{
    if (!m_largeMapOptionsPending || m_largeMapOptionsSent)
        return;
    // Cleared only once the page says it took them: a showing before the page was ready (or a
    // page without the function) would otherwise use up the run's only chance. Until the answer
    // comes, further showings send nothing.
    m_largeMapOptionsSent = true;
    const bool sent = CallScript(QStringLiteral("setLargeMapOptions"), {}, [this](const CallAnswer& answer) {
        m_largeMapOptionsSent = false;
        if (answer.succeeded())
            m_largeMapOptionsPending = false;
    });
    if (!sent)
        m_largeMapOptionsSent = false;
}

void CLargeMapDlg::switchSize()
{
    owner()->mapView().sizeFlag = QStringLiteral("0");
    if (CSmallMapDlg* small = owner()->smallMap())
        small->show();
    hide();
}

void CLargeMapDlg::OnMapLock()
{
    m_lock->hide();
    m_unlock->show();
}

void CLargeMapDlg::OnMapUnlock()
{
    m_lock->show();
    m_unlock->hide();
    owner()->OnOwnerMove();
}

void CLargeMapDlg::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    owner()->RunPlayerKey(key, modifiers);
}

bool CLargeMapDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    OnKeyDown(key->key(), key->modifiers());
    return true;
}

void CLargeMapDlg::mousePressEvent(QMouseEvent* event)
{
    // Floating, the background works as a caption: the window is dragged by it.
    if (event->button() != Qt::LeftButton || isDocked()) {
        MapWindow::mousePressEvent(event);
        return;
    }
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CLargeMapDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
    else
        MapWindow::mouseMoveEvent(event);
}

void CLargeMapDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton)
        m_dragging = false;
    else
        MapWindow::mouseReleaseEvent(event);
}

} // namespace talvo
