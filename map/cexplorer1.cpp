#include "map/cexplorer1.h"

#include "map/maptiles.h"

#include <QFileInfo>
#include <QMetaMethod>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace talvo {
namespace {

// The page class behind the control: navigation requests go to the control's owner, and
// script errors and dialogs stay silent (the user has no use for them).
class SilentPage : public QWebEnginePage
{
public:
    SilentPage(QWebEngineProfile* profile, CExplorer1* control)
        : QWebEnginePage(profile, control), m_control(control)
    {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return m_control->AllowsNavigation(url);
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override
    {}
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }

private:
    CExplorer1* m_control;
};

} // namespace

CExplorer1::CExplorer1(QWidget* parent, QWebEngineProfile* profile) : QWebEngineView(parent)
{
    auto* page = new SilentPage(profile ? profile : ViewerBrowserProfile(), this);
    QWebEngineSettings* s = page->settings();
    // The page is a local file that fetches its tiles from the network, and it calls its host
    // through addresses of made-up schemes ("changeZoom:14&4") that must reach BeforeNavigate2.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) { onLoadingChanged(info.url(), info.status()); });
}

void CExplorer1::Navigate(const QString& address)
{
    const bool localFile = QFileInfo(address).isAbsolute();
    m_address = localFile ? QUrl::fromLocalFile(address) : QUrl(address);
    m_readyState = ReadyStateLoading;
    load(m_address);
}

void CExplorer1::Refresh()
{
    if (m_address.isEmpty())
        return;
    m_readyState = ReadyStateLoading;
    load(m_address);
}

bool CExplorer1::AllowsNavigation(const QUrl& url)
{
    // Without an owner deciding, the control goes nowhere but to the page it was told to load:
    // a page (or a file on a card) must not take it elsewhere.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CExplorer1::BeforeNavigate2)))
        return url.adjusted(QUrl::StripTrailingSlash) == m_address.adjusted(QUrl::StripTrailingSlash);
    bool cancel = false;
    emit BeforeNavigate2(url.toString(), &cancel);
    return !cancel;
}

QWebEnginePage* CExplorer1::Document() const
{
    return m_readyState >= ReadyStateInteractive ? page() : nullptr;
}

void CExplorer1::onLoadingChanged(const QUrl& url, int status)
{
    // Each cancelled navigation (the page's callbacks) ends with a failed load of its own
    // address; only loads of the address we navigated to say anything about the page.
    if (url.adjusted(QUrl::StripTrailingSlash) != m_address.adjusted(QUrl::StripTrailingSlash))
        return;
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_readyState = ReadyStateLoading;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_readyState = ReadyStateComplete;
        emit DocumentComplete(url.toString());
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_readyState = ReadyStateLoading; // not ready: the owner keeps refreshing
        break;
    }
}

} // namespace talvo
