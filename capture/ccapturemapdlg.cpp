#include "capture/ccapturemapdlg.h"

#include "map/cexplorer1.h"
#include "map/mapaddress.h"
#include "map/maptiles.h"


#include <utility>

namespace talvo {
namespace {

// The browser overlaps the window by 2 pixels on every side, so no border of it shows.
constexpr QRect kBrowserRect(-2, -2, CCaptureMapDlg::kWidth + 4, CCaptureMapDlg::kHeight + 4);

} // namespace

CCaptureMapDlg::CCaptureMapDlg(const QString& tempFolder, const MapTileSettings& tiles, QWidget* parent,
                               bool loadNow)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_page(this, tempFolder, tiles, kBrowserId),
      m_browser(m_page.browser()), m_timers(this)
{
    // The window is shown while a report is made, so that the browser draws the map, but it
    // never appears on the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(0, 0, kWidth, kHeight);

    m_browser->setGeometry(kBrowserRect);
    connect(m_browser, &CExplorer1::BeforeNavigate2, this, &CCaptureMapDlg::onBeforeNavigate,
            Qt::DirectConnection);
    connect(m_browser, &CExplorer1::DocumentComplete, this, [this] {
        if (m_pending && attachDocument()) {
            m_pending = false;
            sendPrintMap(m_pendingLatitude, m_pendingLongitude, *m_pendingView);
        }
        emit pageLoaded();
    });
    connect(&m_timers, &WindowTimers::timeout, this, &CCaptureMapDlg::OnTimer);
    if (loadNow)
        StartLoading();
}

CCaptureMapDlg::~CCaptureMapDlg() = default;

void CCaptureMapDlg::StartLoading()
{
    if (m_page.StartLoading())
        m_timers.SetTimer(kTimerReady, kReadyDelayMs);
}

bool CCaptureMapDlg::isPageLoaded() const
{
    return m_browser->ReadyState() == CExplorer1::ReadyStateComplete;
}

void CCaptureMapDlg::OnTimer(int id)
{
    if (id != kTimerReady)
        return;
    m_timers.KillTimer(kTimerReady);
    if (m_browser->ReadyState() == CExplorer1::ReadyStateComplete)
        attachDocument();
}

bool CCaptureMapDlg::attachDocument()
{
    StartLoading();
    return m_page.AttachDocument();
}

bool CCaptureMapDlg::CallScript(const QString& name, const QStringList& args, CWebPage::Answered answered)
{
    if (!attachDocument())
        return false;
    return m_page.CallScript(name, args, std::move(answered));
}

void CCaptureMapDlg::MoveMarker(double latitude, double longitude)
{
    if (attachDocument())
        m_page.MoveMarker(latitude, longitude);
}

bool CCaptureMapDlg::ApplyPrintOptions(const MapViewState& view, CWebPage::Answered answered)
{
    CallScript(QStringLiteral("changeZoom"), {view.googleZoom, view.daumLevel});
    CallScript(QStringLiteral("changeMapStyle"), {view.style});
    CallScript(QStringLiteral("changeMapMode"), {view.provider});
    CallScript(QStringLiteral("setMarker"), {QStringLiteral("1")});
    return CallScript(QStringLiteral("setPrintMapOptions"), {}, std::move(answered));
}

void CCaptureMapDlg::sendPrintMap(double latitude, double longitude, const MapViewState& view)
{
    const int job = m_printJob;
    MoveMarker(latitude, longitude);
    // Whatever the page made of the last call, it has run all of them by the time it answers;
    // an answer for a job since replaced says nothing about the new one.
    const bool sent = ApplyPrintOptions(view, [this, job](const CallAnswer&) {
        if (job == m_printJob)
            m_preparedJob = job;
    });
    // Nothing on its way: there is no answer to wait for.
    if (!sent)
        m_preparedJob = job;
}

void CCaptureMapDlg::PrepareForPrint(double latitude, double longitude, const MapViewState& view)
{
    ++m_printJob;
    if (attachDocument()) {
        m_pending = false;
        sendPrintMap(latitude, longitude, view);
        return;
    }
    // Not loaded yet (a print right after start): the job's later steps wait for it.
    m_pending = true;
    m_pendingLatitude = latitude;
    m_pendingLongitude = longitude;
    m_pendingView = std::make_unique<MapViewState>(view);
}

QImage CCaptureMapDlg::Picture()
{
    return grab(rect()).toImage();
}

void CCaptureMapDlg::onBeforeNavigate(const QString& address, bool* cancel)
{
    // Only the map page itself may load here: the page's own callbacks (made-up addresses) and
    // anything else would take the window away from the map.
    const QString last = address.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1).toLower();
    if (last != QString::fromUtf16(kMapPageName))
        *cancel = true;
}

} // namespace talvo
