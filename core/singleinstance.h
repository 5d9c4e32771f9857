#pragma once
// The rule that only one viewer runs per user: a lock file named after the product, held for the
// whole life of the first instance. A lock left by a crashed instance is taken over.

#include <QLockFile>
#include <QString>

#include <memory>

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

} // namespace talvo
