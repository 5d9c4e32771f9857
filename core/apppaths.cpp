#include "core/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace talvo {

namespace {

constexpr bool SameText(const char16_t* a, const char16_t* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The package is named after the build's version: what --version and the about box say must agree.
static_assert(SameText(kVersionText, TALVO_PROJECT_VERSION), "kVersionText differs from the project's version");

} // namespace

QString AppPaths::settingsFile() const
{
    return programFolder + programBaseName + QLatin1String(".ini");
}

QString AppPaths::tempFolder() const
{
    return driveRoot + QLatin1String("temp");
}

QString AppPaths::captureFolder() const
{
    return programFolder + QLatin1String("capture/");
}

QString FolderWithSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool IsFileOrNothing(const QString& path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && (!info.exists() || info.isFile());
}

QString PrivateFolder(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    ::mkdir(encoded.constData(), 0700); // an existing one is checked like a new one
    struct stat info
    {
    };
    // Ours only when it is a real folder (not a link), owned by this user, open to nobody else:
    // anyone may have made a folder of that name first, to read or replace what goes in it.
    if (::lstat(encoded.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 077) == 0)
        return path;
    QByteArray unique = encoded + "-XXXXXX";
    if (::mkdtemp(unique.data()))
        return QFile::decodeName(unique);
    return QString();
}

QString RuntimeFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        // No usable runtime folder: a private folder of our own under /tmp.
        runtime = PrivateFolder(QDir::tempPath() + QStringLiteral("/talvo-viewer-%1").arg(getuid()));
    }
    return runtime;
}

AppPaths AppPaths::ForThisUser()
{
    AppPaths paths;
    paths.programFolder =
        FolderWithSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QLatin1Char('/') + QString::fromUtf16(kProgramBaseName));
    paths.driveRoot =
        FolderWithSeparator(RuntimeFolder() + QLatin1Char('/') + QString::fromUtf16(kProgramBaseName));
    paths.programBaseName = QString::fromUtf16(kProgramBaseName);
    return paths;
}

AppPaths AppPaths::Under(const QString& folder)
{
    const QString base = FolderWithSeparator(folder);
    return AppPaths{base + QLatin1String("root/"), base + QLatin1String("program/"),
                    QString::fromUtf16(kProgramBaseName)};
}

} // namespace talvo
