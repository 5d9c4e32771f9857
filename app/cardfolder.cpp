/*
 * Choosing a folder records the root of its file system at that moment, and the later check
 * compares that root with the present one.
 */
#include "app/cardfolder.h"

#include "core/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QStorageInfo>
#include <QUrl>

namespace talvo {

void CardFolder::Choose(const QString& folder)
{
    m_browse = FolderWithSeparator(folder);
    m_folder = FolderWithSeparator(folder);
    m_mount = QStorageInfo(m_folder).rootPath();
}

bool CardFolder::IsGone() const
{
    // QDir reads an empty path as the current directory, so emptiness needs its own test.
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        return true;
    const QStorageInfo storage(m_folder);
    return !storage.isValid() || !storage.isReady() || storage.rootPath() != m_mount;
}

QString CardFolder::DraggedFolder(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    // A dragged file gives an empty text, not its parent folder.
    return QFileInfo(path).isDir() ? path : QString();
}

} // namespace talvo
