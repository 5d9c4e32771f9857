#pragma once
// Helpers shared by the info database and catalogue tests: reading rows straight from a file,
// and making a folder write-protected the way a locked memory card is.

#include "recordings/cppsqlite3.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace talvo::testutil {

// Every row of the statement as "a|b|c", a NULL column as "<null>".
QStringList Rows(const QString& databasePath, const QString& sql);

// Runs each statement on the database file (created when missing).
void Exec(const QString& databasePath, const QStringList& statements);

// The two tables as the viewer creates them.
QStringList CreateTablesSql();

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Name and content of every file directly in folder.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder);

// Makes paths unwritable until destroyed: the immutable flag where the file system and our
// privileges allow it (root ignores permission bits), read-only permissions otherwise.
// works() says whether writing into the first path (a folder) really fails now.
class WriteProtection
{
public:
    explicit WriteProtection(QStringList paths);
    ~WriteProtection();
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    bool works() const;

private:
    QStringList m_paths;
};

} // namespace talvo::testutil
