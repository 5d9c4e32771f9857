#include "map/mapwindow.h"

#include "map/cexplorer1.h"
#include "map/mapaddress.h"
#include "map/mapowner.h"
#include "map/maptiles.h"
#include "skin/skinimages.h"

#include <QEvent>
#include <QPainter>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <utility>

namespace talvo {

MapWindow::MapWindow(IMapOwner* owner, const MapTileSettings& tiles, const Layout& layout, QWidget* parent,
                     bool loadNow)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_owner(owner), m_layout(layout),
      m_page(this, owner->mapTempFolder(), tiles, layout.browserId), m_browser(m_page.browser()), m_timers(this)
{
    m_background = QPixmap::fromImage(SkinBitmap(layout.backgroundNumber));
    resize(layout.size);

    connect(m_browser, &CExplorer1::BeforeNavigate2, this, &MapWindow::onBeforeNavigate,
            Qt::DirectConnection);
    // Polling must not restart a load that is still on its way (a cold browser easily takes
    // longer than a poll period), only one that ended without a page. Cancelled callbacks end in
    // failed loads of their own addresses, so only the page's own address counts.
    connect(m_browser->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                if (info.url() != m_page.pageUrl())
                    return;
                m_pageLoading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
                // The poll would find the page ready anyway; asking now spares the user up to a
                // second of an empty map.
                if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !m_pageReady &&
                    m_timers.isActive(kTimerReady))
                    QMetaObject::invokeMethod(this, &MapWindow::pollReadiness, Qt::QueuedConnection);
            });
    connect(&m_timers, &WindowTimers::timeout, this, &MapWindow::OnTimer);

    // Out of sight until the page is there: no half-drawn map shows through the background.
    m_browser->setGeometry(0, 0, 0, 0);
    if (loadNow)
        StartLoading();
}

void MapWindow::StartLoading()
{
    if (!m_page.StartLoading())
        return;
    m_pageLoading = true;
    m_timers.SetTimer(kTimerReady, kFirstPollMs);
}

MapWindow::~MapWindow() = default;

void MapWindow::MoveMarker(double latitude, double longitude)
{
    m_page.MoveMarker(latitude, longitude);
}

void MapWindow::CenterMap(const QString& latitude, const QString& longitude)
{
    CallScript(QStringLiteral("centerMap"), {latitude, longitude});
}

void MapWindow::SetMarker(const QString& flag)
{
    CallScript(QStringLiteral("setMarker"), {flag});
}

bool MapWindow::CallScript(const QString& name, const QStringList& args, CWebPage::Answered answered)
{
    return m_page.CallScript(name, args, std::move(answered));
}

void MapWindow::ApplyView()
{
    // A copy: the page reports style, mode and scroll back as these calls reach it, and the
    // view sent must be the one read here. The calls run in the page in this order.
    const MapViewState view = m_owner->mapView();
    // The page has no "changeMap"; the call goes out anyway and changes nothing.
    CallScript(QStringLiteral("changeMap"), {view.sizeFlag});
    CallScript(QStringLiteral("changeZoom"), {view.googleZoom, view.daumLevel});
    CallScript(QStringLiteral("changeMapScroll"), {view.scroll});
    CallScript(QStringLiteral("changeMapStyle"), {view.style});
    CallScript(QStringLiteral("changeMapMode"), {view.provider});
    CallScript(QStringLiteral("setMarker"), {view.marker});
}

void MapWindow::OnTimer(int id)
{
    if (id == kTimerReady)
        pollReadiness();
}

void MapWindow::pollReadiness()
{
    m_timers.KillTimer(kTimerReady);
    const int state = m_browser->ReadyState();
    if (state == CExplorer1::ReadyStateInteractive || state == CExplorer1::ReadyStateComplete) {
        m_pageReady = true;
        m_owner->AddStartupDelay();
        m_browser->setGeometry(m_layout.browserRect);
        // No recording is shown yet, so no marker either.
        CallScript(QStringLiteral("setMarker"), {QStringLiteral("0")});
        // Shown before its page was there, the window got none of its view: give it now.
        if (isVisible())
            ApplyView();
        pageReady();
        return;
    }
    if (!m_pageLoading)
        m_browser->Refresh();
    m_timers.SetTimer(kTimerReady, kPollMs);
}

void MapWindow::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        QWidget::setVisible(visible);
        return;
    }
    StartLoading();
    setGeometry(placement(m_owner->ownerRect()));
    beforeShow();
    QWidget::setVisible(true);
    afterShow();
}

void MapWindow::onBeforeNavigate(const QString& address, bool* cancel)
{
    const MapAddress parsed = ParseMapAddress(address, m_layout.sizeCallback);
    if (parsed.proceeds())
        return;
    *cancel = true;
    if (parsed.kind == MapAddress::SizeCallback) {
        // The browser is inside its navigation handling here, and the switch hides this window
        // and drives the other page; it runs once this has returned, from the event loop.
        QMetaObject::invokeMethod(this, &MapWindow::switchSize, Qt::QueuedConnection);
        return;
    }
    StoreMapAddress(parsed, m_owner->mapView());
}

void MapWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void MapWindow::changeEvent(QEvent* event)
{
    // Usable only while active; the owner enables both map windows again when it becomes active.
    if (event->type() == QEvent::ActivationChange)
        setEnabled(isActiveWindow());
    QWidget::changeEvent(event);
}

} // namespace talvo
