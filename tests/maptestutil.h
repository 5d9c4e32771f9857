#pragma once
// What the map tests share: a tile server on 127.0.0.1 serving generated PNG tiles, and a
// browser control loaded with an extracted map page whose callbacks are recorded.

#include "map/cexplorer1.h"
#include "map/cwebpage.h"
#include "map/mapaddress.h"
#include "map/maptiles.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace talvo::test {

// Answers GET /z/x/y.png with a 256 x 256 PNG (a checker so tiles are visible in screenshots)
// and "Cache-Control: no-store", so a stopped server is never hidden by the browser's cache.
// Anything else gets 404. Listens only on the loopback address, only while the test runs.
class TileServer : public QObject
{
public:
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return m_port; }
    QString urlTemplate() const;
    int tileRequests() const { return m_tileRequests; }
    QByteArray lastUserAgent() const { return m_lastUserAgent; }

private:
    void serve(class QTcpSocket* socket);

    QTcpServer m_server;
    quint16 m_port = 0;
    int m_tileRequests = 0;
    QByteArray m_lastUserAgent;
    QByteArray m_tile;
};

// A map page in its own temp folder, loaded in a browser control of the given size. Cancelled
// callbacks are recorded in order and stored into `state` as a map window would.
class LoadedPage
{
public:
    LoadedPage(int languageIndex, const MapTileSettings& tiles, QWebEngineProfile* profile = nullptr,
               const QString& extraScript = {});
    bool waitReady(int timeoutMs = 20000);

    // CallJScript, and a plain evaluation for looking into the page.
    bool call(const QString& name, const QStringList& args = {}, QVariant* result = nullptr);
    QVariant eval(const QString& expression);

    // Waits until at least n callbacks came in (false on time-out).
    bool waitReports(int n, int timeoutMs = 3000);

    CExplorer1 view;
    CWebPage bridge;
    MapViewState state;
    QStringList reports; // lower-case callback addresses, in order
    QStringList passed;  // addresses that were let through
    QString sizeCallback = QString::fromUtf16(kSmallWindowSizeCallback);

private:
    QTemporaryDir m_dir;
};

// Settings naming only the local server for every provider and style.
MapTileSettings LocalTiles(const TileServer& server);

} // namespace talvo::test
