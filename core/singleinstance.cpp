#include "core/singleinstance.h"

#include "core/apppaths.h"

#include <QDir>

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

} // namespace talvo
