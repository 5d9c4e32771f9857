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

#include <functional>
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

    // CallJScript waiting for its answer (one that never comes is "not answered").
    CallAnswer answer(const QString& name, const QStringList& args = {});
    // The same, true when the function ran without throwing; its value goes to *result.
    bool call(const QString& name, const QStringList& args = {}, QVariant* result = nullptr);
    // A plain evaluation for looking into the page.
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

// Waits in a real event loop, as the viewer runs, until the condition holds (false when it did
// not within the time). The browser's work on this thread is a long chain of small tasks, and a
// wait that sleeps between rounds of events (QTest::qWaitFor) stretches it many times over: long
// enough for the page's report frames to go before their reports arrive.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// Lets the viewer run for a while, the same way.
void Pause(int ms);

// Evaluates a script in the page and waits for its value (invalid when none came in 5 s).
QVariant EvalInPage(QWebEnginePage& page, const QString& expression);

// Sends a script call through `send`, handing it the function that takes the answer, and waits
// for that answer: "not answered" when nothing was sent or nothing came within the time.
CallAnswer AwaitAnswer(const std::function<bool(CWebPage::Answered)>& send, int timeoutMs = 5000);

// Settings naming only the local server for every provider and style.
MapTileSettings LocalTiles(const TileServer& server);

} // namespace talvo::test
