#pragma once
// The rule that only one viewer runs per user: a lock file named after the product, held for the
// whole life of the first instance. A lock left by a crashed instance is taken over. A viewer
// started while one runs hands its folder (as a file manager or an automount passes it) to the
// running one over a local socket beside the lock, which only this user can reach.

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace talvo {

class SingleInstance
{
public:
    explicit SingleInstance(const QString& lockFolder);
    ~SingleInstance();

    // True when this process is the first instance; it keeps the lock until destroyed.
    bool acquire();

    static QString LockFileName();

private:
    std::unique_ptr<QLockFile> m_lock;
};

// The running viewer's end: folders handed over by later starts arrive as folderHanded (an empty
// folder when the later start named none: the viewer only comes to the front).
class FolderHandover : public QObject
{
    Q_OBJECT

public:
    // Listens in lockFolder; to be made only by the instance that holds the lock (a socket a
    // crashed instance left there is replaced).
    explicit FolderHandover(const QString& lockFolder, QObject* parent = nullptr);
    ~FolderHandover() override;
    bool isListening() const;

    // A later start's end: hands `folder` (made absolute against this process's working folder;
    // empty for none) to the viewer listening in lockFolder. False when none took it in time.
    static bool HandOver(const QString& lockFolder, const QString& folder, int timeoutMs = 5000);

    static QString SocketFileName();

signals:
    void folderHanded(const QString& folder);

private:
    QLocalServer* m_server;
};

} // namespace talvo
