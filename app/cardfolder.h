#pragma once
// The folder the recordings come from: where the folder browser opens, the folder chosen (the
// card, or a folder on it) and the mount it was on, which tells a card pulled out from a folder
// that is merely empty.

#include <QString>

class QMimeData;

namespace talvo {

class CardFolder
{
public:
    // Where the browser opens until a folder is chosen: the folder of the last run.
    void setBrowseStart(const QString& folder) { m_browse = folder; }
    const QString& browseFolder() const { return m_browse; }
    // The chosen folder, with its separator; empty until the user chose one.
    const QString& folder() const { return m_folder; }
    void Choose(const QString& folder);
    // The folder is gone, or its file system is no longer the one it was chosen on (a card pulled
    // out leaves its mount point behind as an empty folder of the file system below).
    bool IsGone() const;

    // The one local folder a drag carries, or an empty text.
    static QString DraggedFolder(const QMimeData* data);

private:
    QString m_browse;
    QString m_folder;
    QString m_mount;
};

} // namespace talvo
