#include "core/apppaths.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace talvo {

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

QString RuntimeFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        // No usable runtime folder: fall back to a private folder of our own under /tmp.
        runtime = QDir::tempPath() + QStringLiteral("/talvo-viewer-%1").arg(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
