#include "core/wholefile.h"

#include "core/apppaths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace talvo {

namespace {

// The system's own words ("File too large", "No space left on device") where it gave a cause:
// Qt's buffered write often has only "Unknown error" to give.
QString reasonOf(int cause, const char* otherwise)
{
    return cause ? QString::fromLocal8Bit(std::strerror(cause)) : QString::fromLatin1(otherwise);
}

// The same as the synced write without the wait for the disk: a temporary file beside the target,
// written and flushed, then renamed over it (which replaces it in one step).
QString writeUnsynced(const QString& path, const QByteArray& bytes)
{
    const QString temporary =
        path + QStringLiteral(".part-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return file.errorString();
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const int cause = errno;
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(temporary);
        return reasonOf(cause, "the file could not be written in full");
    }
    return PutInPlace(temporary, path);
}

} // namespace

QString PutInPlace(const QString& temporary, const QString& path)
{
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        const int cause = errno;
        QFile::remove(temporary);
        return reasonOf(cause, "the file could not be put in place");
    }
    return {};
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes, AtLink atLink, Durability durability)
{
    const QFileInfo info(path);
    const bool followedLink = atLink == AtLink::FollowIt && info.isSymLink() &&
                              IsFileOrNothing(info.symLinkTarget());
    if (!followedLink && !IsFileOrNothing(path)) {
        return info.isSymLink()
                   ? QStringLiteral("the file is a link; nothing was written")
                   : QStringLiteral("the name belongs to something that is not a file; nothing was written");
    }
    if (durability == Durability::Unsynced && !followedLink)
        return writeUnsynced(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Flushed and checked before the commit: Qt 6.4's commit() can report success after its own
    // flush has failed, putting a truncated file in place (seen with a file-size limit).
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int cause = errno;
        file.cancelWriting();
        return reasonOf(cause, "the file could not be written in full");
    }
    if (!file.commit()) {
        const QString reason = file.errorString();
        return reason.isEmpty() ? QStringLiteral("the file could not be put in place") : reason;
    }
    return {};
}

std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 maxBytes, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    }
    const auto refuseAsTooLarge = [&] {
        if (reason)
            *reason = QStringLiteral("the file is larger than %1 bytes").arg(maxBytes);
        return std::nullopt;
    };
    if (!file.isSequential() && file.size() > maxBytes)
        return refuseAsTooLarge();
    // Read in pieces up to one byte past the cap, which tells a file that is too large from one
    // that just fits even where there is no size to go by (a pipe) or the file grows meanwhile.
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(file.size() + 1);
    constexpr qint64 kPiece = 256 * 1024;
    while (bytes.size() <= maxBytes) {
        const QByteArray piece = file.read(std::min(kPiece, maxBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > maxBytes)
        return refuseAsTooLarge();
    if (file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace talvo
