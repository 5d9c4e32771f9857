#include "core/singleinstance.h"

#include "core/apppaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace talvo {

SingleInstance::SingleInstance(const QString& lockFolder)
{
    QDir().mkpath(lockFolder);
    m_lock = std::make_unique<QLockFile>(lockFolder + QLatin1Char('/') + LockFileName());
    // A running viewer never refreshes its lock, so age alone must never make it look stale;
    // QLockFile still takes over a lock whose owning process is gone.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    return m_lock->tryLock(0);
}

QString SingleInstance::LockFileName()
{
    return QString::fromUtf16(kProductTitle) + QLatin1String(".lock");
}

namespace {

// One folder a connection, as UTF-8 ended by a line feed: no path is that long.
constexpr qint64 kMaxMessageBytes = 64 * 1024;

} // namespace

FolderHandover::FolderHandover(const QString& lockFolder, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    const QString path = lockFolder + QLatin1Char('/') + SocketFileName();
    // Only the lock's holder gets here: whatever is at the name is a crashed instance's socket.
    QLocalServer::removeServer(path);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(path);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() > kMaxMessageBytes) {
                    socket->abort();
                    return;
                }
                if (!socket->canReadLine())
                    return;
                const QString folder = QString::fromUtf8(socket->readLine(kMaxMessageBytes)).chopped(1);
                socket->write("ok\n");
                socket->flush();
                socket->disconnectFromServer();
                emit folderHanded(folder);
            });
        }
    });
}

FolderHandover::~FolderHandover() = default;

bool FolderHandover::isListening() const
{
    return m_server->isListening();
}

bool FolderHandover::HandOver(const QString& lockFolder, const QString& folder, int timeoutMs)
{
    // A viewer that has just taken the lock may not listen yet: try again for a moment.
    QLocalSocket socket;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.connectToServer(lockFolder + QLatin1Char('/') + SocketFileName());
        if (socket.waitForConnected(timeoutMs))
            break;
        if (waited.elapsed() + 100 >= timeoutMs)
            return false;
        QThread::msleep(100);
    }
    // The running viewer has another working folder: the path goes whole.
    const QString absolute = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
    socket.write(absolute.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Taken once the viewer says so: a viewer that is closing may drop it.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine().startsWith("ok");
}

QString FolderHandover::SocketFileName()
{
    return QString::fromUtf16(kProductTitle) + QLatin1String(".socket");
}

} // namespace talvo
