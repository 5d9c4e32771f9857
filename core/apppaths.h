#pragma once
// Where the viewer keeps its files. The settings file and the capture folder live in the
// per-user data folder (the "program folder"); the temp folder sits under a per-user private
// runtime folder (the "drive root"), since nothing may be written beside an installed program.

#include <QString>

namespace talvo {

inline constexpr char16_t kProductTitle[] = u"Talvo Viewer";
inline constexpr char16_t kVersionText[] = u"1.0";
inline constexpr char16_t kProgramBaseName[] = u"talvo-viewer";

struct AppPaths
{
    QString driveRoot;       // ends with "/"
    QString programFolder;   // ends with "/"
    QString programBaseName; // the settings file is programFolder + programBaseName + ".ini"

    QString settingsFile() const;
    QString tempFolder() const;    // driveRoot + "temp"
    QString captureFolder() const; // programFolder + "capture/"

    // The paths for the user running the viewer; XDG_DATA_HOME and XDG_RUNTIME_DIR move them.
    static AppPaths ForThisUser();
    // All three under one folder: for tests and tools that must not touch the user's files.
    static AppPaths Under(const QString& folder);
};

// A chosen folder as it is stored: with one trailing separator, a bare root left as it is
// ("/media/card" becomes "/media/card/", "/" stays "/").
QString FolderWithSeparator(const QString& folder);

// The folder where the single-instance lock lives.
QString RuntimeFolder();

// Whether something may be written at path: a regular file, or nothing yet. A link is not
// (QFile and QSaveFile write through it to wherever it points), nor a folder, pipe or device.
bool IsFileOrNothing(const QString& path);

// path as a folder only this user can enter, made when missing (mode 0700). A folder of that
// name that is a link, another user's or open to others is not used: a fresh private folder
// beside it (path + "-" + six random characters) is made instead. Empty when neither can be made.
QString PrivateFolder(const QString& path);

} // namespace talvo
