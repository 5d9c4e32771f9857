/*
 * Helpers for tests that inspect databases and folders or need paths that refuse writing. Rows and
 * Exec each open their own connection and close it before returning. WriteProtection holds its
 * paths read-only for its lifetime, using permission bits and the Linux immutable flag together.
 */
#include "infotestutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace talvo::testutil {
namespace {

bool setImmutable(const QString& path, bool on)
{
    // O_NONBLOCK keeps the open from waiting, as it would on a FIFO without a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first so that the others survive the change.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

QStringList Rows(const QString& databasePath, const QString& sql)
{
    CppSQLite3DB db;
    db.open(databasePath);
    QStringList rows;
    CppSQLite3Query query = db.execQuery(sql);
    while (!query.eof()) {
        QStringList fields;
        for (int i = 0; i < query.numFields(); ++i) {
            const QString value = query.fieldValue(i);
            // A null string gets its own marker, so it stays distinct from an empty one in the
            // joined row.
            fields << (value.isNull() ? QStringLiteral("<null>") : value);
        }
        rows << fields.join(QLatin1Char('|'));
        query.nextRow();
    }
    // SQLite does not fully close a connection that still has an open statement, so the query ends
    // first.
    query.finalize();
    db.close();
    return rows;
}

void Exec(const QString& databasePath, const QStringList& statements)
{
    CppSQLite3DB db;
    db.open(databasePath);
    for (const QString& statement : statements)
        db.execQuery(statement);
    db.close();
}

QStringList CreateTablesSql()
{
    return {
        QStringLiteral("CREATE TABLE veltra_tbl_rec_bookmark ( RecId VARCHAR(14), TimeIndex VARCHAR(3) NOT "
                       "NULL, ReadId VARCHAR(12) )"),
        QStringLiteral("CREATE TABLE veltra_tbl_rec_memo ( RecId VARCHAR(14), RecMemo VARCHAR(300), ReadId "
                       "VARCHAR(12) )")};
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// An empty result means an empty file or one that could not be opened.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Maps file names to contents for files directly in the folder; subfolders are not entered.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, ReadFile(dir.filePath(name)));
    return files;
}

WriteProtection::WriteProtection(QStringList paths) : m_paths(std::move(paths))
{
    for (const QString& path : m_paths) {
        QFile::setPermissions(path, QFileInfo(path).isDir() ? QFile::ReadOwner | QFile::ExeOwner |
                                                                  QFile::ReadUser | QFile::ExeUser
                                                            : QFile::ReadOwner | QFile::ReadUser);
        // The flag comes last because an immutable file refuses permission changes. Setting it
        // needs privilege and file system support, so failure is tolerated here and works() tells
        // whether writing is refused.
        setImmutable(path, true);
    }
}

WriteProtection::~WriteProtection()
{
    for (const QString& path : m_paths) {
        // The flag has to go before the permissions can change. Each path ends with full owner
        // rights, whatever it had before.
        setImmutable(path, false);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                        QFile::WriteUser | QFile::ExeUser);
    }
}

// Tries to create a file inside the first path, which therefore has to be a folder: below a plain
// file the open fails regardless of protection.
bool WriteProtection::works() const
{
    if (m_paths.isEmpty())
        return false;
    QFile probe(m_paths.front() + QLatin1String("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    return false;
}

} // namespace talvo::testutil
