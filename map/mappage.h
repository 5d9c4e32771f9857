#pragma once
// The map page as every map of the viewer holds it (the small and the large window, and the
// report's map): the browser with the tile settings, the page loaded once from the temp folder,
// and the page's functions called by name once its document is there.

#include "map/cwebpage.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace talvo {

class CExplorer1;
struct MapTileSettings;

class MapPage
{
public:
    // The browser is made as a child of `host`, its page to come from tempFolder's map page.
    MapPage(QWidget* host, const QString& tempFolder, const MapTileSettings& tiles, int browserId);

    CExplorer1* browser() const { return m_browser; }
    const QUrl& pageUrl() const { return m_pageUrl; }

    // Loads the page; later calls do nothing. True for the call that started it.
    bool StartLoading();
    bool isLoadStarted() const { return m_loadStarted; }

    // Calls a function of the page (the document is taken once it is there); false when there is
    // no document yet or the call could not go out.
    bool CallScript(const QString& name, const QStringList& args = {}, CWebPage::Answered answered = {});
    // Takes the page's document for the calls when it is there; true once it is.
    bool AttachDocument();
    // The marker to a fix ("moveMap"); a zero in either number is no fix and nothing is called.
    void MoveMarker(double latitude, double longitude);

private:
    CExplorer1* m_browser; // child of the host
    CWebPage m_webPage;
    QUrl m_pageUrl;
    bool m_loadStarted = false;
    bool m_documentAttached = false; // the page is loaded once per browser, so never replaced
};

} // namespace talvo
