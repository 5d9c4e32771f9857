/*
 * Gives a browser its tile configuration first, then loads one local page in it and passes calls
 * into that page by name. Loading waits for StartLoading, while CallScript attaches the document
 * itself on first need. A call made before the document exists is dropped, not queued.
 */
#include "map/mappage.h"

#include "map/cexplorer1.h"
#include "map/mapaddress.h"
#include "map/maptiles.h"

#include <QDir>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

#include <utility>

namespace talvo {

MapPage::MapPage(QWidget* host, const QString& tempFolder, const MapTileSettings& tiles, int browserId)
    : m_browser(new CExplorer1(host)),
      m_pageUrl(QUrl::fromLocalFile(QDir(tempFolder).filePath(QString::fromUtf16(kMapPageName))))
{
    m_browser->setProperty("controlId", browserId);
    // Must precede navigation: the script runs as a document is created, so a page already there
    // would miss it.
    m_browser->page()->scripts().insert(MapConfigScript(tiles));
}

bool MapPage::StartLoading()
{
    if (m_loadStarted)
        return false;
    m_loadStarted = true;
    // The page's button images are relative addresses, resolved against the page's own folder,
    // so the process's current directory is left alone.
    m_browser->Navigate(m_pageUrl.toLocalFile());
    return true;
}

bool MapPage::AttachDocument()
{
    if (m_documentAttached)
        return true;
    QWebEnginePage* document = m_browser->Document();
    // The flag stays false here, so the next call simply tries again.
    if (!document)
        return false;
    m_documentAttached = m_webPage.SetDocument(document);
    return m_documentAttached;
}

bool MapPage::CallScript(const QString& name, const QStringList& args, CWebPage::Answered answered)
{
    if (!AttachDocument())
        return false;
    return m_webPage.CallJScript(name, args, std::move(answered));
}

void MapPage::MoveMarker(double latitude, double longitude)
{
    // The result of CallScript is ignored, so a position sent too early is lost.
    if (const auto args = MoveMapArguments(latitude, longitude))
        CallScript(QStringLiteral("moveMap"), *args);
}

} // namespace talvo
