#pragma once
// Helpers shared by the fuzz targets: the input as Qt types and as a file on disk.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace talvo::fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes the bytes to a file of that name in a folder of this process's own (removed at exit) and
// answers its path, for the readers that take a path.
inline QString WriteScratchFile(const QString& name, const QByteArray& bytes)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/talvo-fuzz-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

} // namespace talvo::fuzz
