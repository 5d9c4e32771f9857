/*
 * Gives map tests a loopback tile server and a map page in a browser control, and turns the
 * browser's asynchronous answers into plain return values. LocalTiles points the settings at the
 * server, and LoadedPage extracts the page, injects those settings as a script and hooks
 * navigation before it navigates. An address the page then asks for is either let through or
 * cancelled, logged and applied to the view state. Script calls through the bridge need a
 * successful waitReady first, because that hands the bridge its document. The waits run an event
 * loop on the calling thread, which also lets the server answer.
 */
#include "tests/maptestutil.h"

#include "core/apppaths.h"
#include "core/tempfiles.h"
#include "tests/eventwait.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

namespace talvo::test {

bool TileServer::start(quint16 port)
{
    // An empty tile marks the first start. A restart after stop() skips this block, since
    // connecting newConnection again would add a second handler.
    if (m_tile.isEmpty()) {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(0xd8, 0xe8, 0xc8));
        QPainter painter(&image);
        painter.fillRect(0, 0, 128, 128, QColor(0xb8, 0xd0, 0xa8));
        painter.fillRect(128, 128, 128, 128, QColor(0xb8, 0xd0, 0xa8));
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawRect(0, 0, 255, 255);
        painter.end();
        QBuffer buffer(&m_tile);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 the system picks a free port, so the real number has to be read back after
    // listening.
    m_port = m_server.serverPort();
    return true;
}

// Keeps m_port, so urlTemplate() still names the old address and start(port()) can listen there
// again.
void TileServer::stop()
{
    m_server.close();
}

QString TileServer::urlTemplate() const
{
    return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(m_port);
}

void TileServer::serve(QTcpSocket* socket)
{
    // A request may arrive in pieces, so the bytes so far are kept on the socket. "GET /3/4/2.p"
    // alone gets no answer; serving waits for the blank line that ends the headers.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = request.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    for (const QByteArray& line : lines) {
        // Header names ignore case, and 11 is the length of "user-agent:". Trimming also removes
        // the carriage return left by splitting at the newline.
        if (line.toLower().startsWith("user-agent:"))
            m_lastUserAgent = line.mid(11).trimmed();
    }
    const QByteArray path = first.value(1);
    // "/3/4/2.png" has the three slashes and the ending of a tile, while "/2.png" has only one
    // slash and gets 404.
    const bool isTile = first.value(0) == "GET" && path.count('/') == 3 && path.endsWith(".png");
    QByteArray response;
    if (isTile) {
        ++m_tileRequests;
        response = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: no-store\r\n"
                   "Access-Control-Allow-Origin: *\r\nConnection: close\r\nContent-Length: " +
                   QByteArray::number(m_tile.size()) + "\r\n\r\n" + m_tile;
    } else {
        response = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    }
    socket->write(response);
    // Closes only after the pending response bytes are written; the disconnected signal then
    // deletes the socket.
    socket->disconnectFromHost();
}

// The port is copied into the addresses here, so the server must be started first; before that it
// is 0.
MapTileSettings LocalTiles(const TileServer& server)
{
    MapTileSettings tiles;
    for (MapTileSettings::Provider& p : tiles.providers) {
        p.road = {server.urlTemplate(), QStringLiteral("Test tiles")};
        p.hybrid = {server.urlTemplate() + QStringLiteral("?hybrid"), QStringLiteral("Test tiles")};
    }
    return tiles;
}

LoadedPage::LoadedPage(int languageIndex, const MapTileSettings& tiles, QWebEngineProfile* profile,
                       const QString& extraScript)
    : view(nullptr, profile)
{
    const AppPaths paths = AppPaths::Under(m_dir.path());
    QDir().mkpath(paths.tempFolder());
    ExtractMapFiles(paths.driveRoot, languageIndex);
    // Scripts must be in the collection before the navigation below, or the page would load
    // without them.
    view.page()->scripts().insert(MapConfigScript(tiles));
    if (!extraScript.isEmpty()) {
        QWebEngineScript script;
        script.setSourceCode(extraScript);
        // Running at document creation in the main world puts this ahead of the page's own scripts
        // and among their globals, so it can prepare what they will see.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        view.page()->scripts().insert(script);
    }
    QObject::connect(&view, &CExplorer1::BeforeNavigate2, &view,
                     [this](const QString& address, bool* cancel) {
                         // sizeCallback is read at each navigation, so a test can change it after
                         // construction. The parser gets the address in its original case; only
                         // the logged copy is lower-cased.
                         const MapAddress parsed = ParseMapAddress(address, sizeCallback);
                         if (parsed.proceeds()) {
                             passed.append(address);
                             return;
                         }
                         *cancel = true;
                         reports.append(address.toLower());
                         StoreMapAddress(parsed, state);
                     });
    view.resize(300, 150);
    view.show();
    view.Navigate(paths.tempFolder() + u"/_map.html");
}

bool LoadedPage::waitReady(int timeoutMs)
{
    // False means either that loading timed out or that the bridge did not take the document.
    if (!WaitUntil([this] { return view.ReadyState() == CExplorer1::ReadyStateComplete; }, timeoutMs))
        return false;
    return bridge.SetDocument(view.Document());
}

CallAnswer AwaitAnswer(const std::function<bool(CWebPage::Answered)>& send, int timeoutMs)
{
    // Shared with the answer function, which may come after this has given up.
    struct Wait
    {
        bool done = false;
        CallAnswer answer;
    };
    auto wait = std::make_shared<Wait>();
    // When send reports failure no answer is expected, so this returns at once instead of using up
    // the time-out.
    if (!send([wait](const CallAnswer& answer) {
            wait->answer = answer;
            wait->done = true;
        }))
        return {};
    (void)WaitUntil([&] { return wait->done; }, timeoutMs);
    return wait->done ? wait->answer : CallAnswer();
}

CallAnswer LoadedPage::answer(const QString& name, const QStringList& args)
{
    return AwaitAnswer([&](CWebPage::Answered answered) { return bridge.CallJScript(name, args, answered); });
}

// On failure *result is left untouched, so a value the caller put there beforehand survives.
bool LoadedPage::call(const QString& name, const QStringList& args, QVariant* result)
{
    const CallAnswer a = answer(name, args);
    if (a.succeeded() && result)
        *result = a.result;
    return a.succeeded();
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return RunEventLoopUntil(condition, timeoutMs);
}

// The condition never holds, so the loop runs for the full time and its time-out is the expected
// end.
void Pause(int ms)
{
    (void)WaitUntil([] { return false; }, ms);
}

QVariant EvalInPage(QWebEnginePage& page, const QString& expression)
{
    // Shared with the callback, which may come after this has given up.
    struct Answer
    {
        bool done = false;
        QVariant value;
    };
    auto answer = std::make_shared<Answer>();
    page.runJavaScript(expression, [answer](const QVariant& v) {
        answer->value = v;
        answer->done = true;
    });
    (void)WaitUntil([&] { return answer->done; }, 5000);
    return answer->value;
}

// Goes to the page directly and not through the bridge, so it does not depend on SetDocument.
QVariant LoadedPage::eval(const QString& expression)
{
    return EvalInPage(*view.page(), expression);
}

// Counts from the page's creation, not from this call: with two reports already in, n = 2 is met
// and waiting for the next one takes n = 3. Addresses let through do not count.
bool LoadedPage::waitReports(int n, int timeoutMs)
{
    return WaitUntil([&] { return reports.size() >= n; }, timeoutMs);
}

} // namespace talvo::test
