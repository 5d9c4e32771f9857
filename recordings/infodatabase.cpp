#include "recordings/infodatabase.h"

#include "core/apppaths.h"
#include "core/cnumbers.h"
#include "core/cp949.h"

#include <QFile>
#include <QSaveFile>

#include <sqlite3.h>

#include <algorithm>
#include <climits>

namespace talvo {
namespace {

constexpr char kBookmarkTable[] = "veltra_tbl_rec_bookmark";
constexpr char kMemoTable[] = "veltra_tbl_rec_memo";

// Column 1 of "SELECT *" is TimeIndex for bookmarks and RecMemo for memos.
constexpr int kValueColumn = 1;

constexpr char kCreateBookmarkTable[] =
    "CREATE TABLE %s ( RecId VARCHAR(14), TimeIndex VARCHAR(3) NOT NULL, ReadId VARCHAR(12) )";
constexpr char kCreateMemoTable[] =
    "CREATE TABLE %s ( RecId VARCHAR(14), RecMemo VARCHAR(300), ReadId VARCHAR(12) )";
constexpr char kSelectRows[] = "SELECT * from %s WHERE RecId = '%012.0f'";
constexpr char kInsertMemoRow[] = "INSERT INTO %s ( RecId, RecMemo ) VALUES ( '%012.0f', '' )";
constexpr char kInsertBookmark[] =
    "INSERT INTO %s ( RecId, TimeIndex, ReadId ) VALUES ( '%012.0f', '%03d', '' )";
constexpr char kDeleteBookmark[] = "DELETE FROM %s WHERE RecId = '%012.0f' AND TimeIndex = '%03d'";
// The memo is the user's own text: it travels as a bound value and never becomes SQL.
constexpr char kUpdateMemo[] = "UPDATE %s SET RecMemo = ? WHERE RecId = '%012.0f'";
constexpr char kMarkPresent[] = "UPDATE %s SET ReadId = '%d' WHERE RecId = '%012.0f'";
constexpr char kPurgeAbsent[] = "DELETE FROM %s WHERE ReadId != '%d'";

constexpr int kMarksWithoutDuration = 100;

// The backup replaces an older one only once it is completely written, so a failed copy leaves
// both the old backup and the file itself where they were.
bool backUpFile(const QString& from, const QString& to)
{
    // QSaveFile writes through a link to wherever it points: a link (or anything but a file) in
    // the backup's place is left alone, and so there is no backup.
    if (!IsFileOrNothing(to))
        return false;
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(64 * 1024);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    // Qt 6.4's commit() can report success after its own flush failed: flush and check first.
    return out.flush() && out.commit();
}

// Opens infoPath, runs body between "begin" and "commit" and closes the file again; any database
// error rolls everything back. True when committed.
template<typename Body>
bool inTransaction(CppSQLite3DB& db, const QString& infoPath, const Body& body)
{
    bool committed = false;
    try {
        db.open(infoPath);
        db.execQuery(QStringLiteral("begin"));
        body();
        db.execQuery(QStringLiteral("commit"));
        committed = true;
    } catch (const CppSQLite3Exception&) {
        try {
            if (db.isOpen())
                db.execQuery(QStringLiteral("rollback"));
        } catch (const CppSQLite3Exception&) {
        }
    }
    try {
        db.close();
    } catch (const CppSQLite3Exception&) {
    }
    return committed;
}

bool runTransaction(CppSQLite3DB& db, const QString& infoPath, const QStringList& statements)
{
    return inTransaction(db, infoPath, [&] {
        for (const QString& statement : statements)
            db.execQuery(statement);
    });
}

} // namespace

QString InfoFilePath(const QString& root, const QString& folderPrefix)
{
    return root + folderPrefix + kInfoFileName;
}

QString InfoBackupPath(const QString& root, const QString& folderPrefix)
{
    return root + folderPrefix + kInfoBackupFileName;
}

bool MarkPresent(CppSQLite3DB& db, const QString& infoPath, qint32 scanStamp, double recId)
{
    return runTransaction(db, infoPath,
                          QStringList{QString::asprintf(kMarkPresent, kMemoTable, scanStamp, recId),
                                      QString::asprintf(kMarkPresent, kBookmarkTable, scanStamp, recId)});
}

bool PurgeAbsent(CppSQLite3DB& db, const QString& infoPath, qint32 scanStamp)
{
    return runTransaction(db, infoPath,
                          QStringList{QString::asprintf(kPurgeAbsent, kMemoTable, scanStamp),
                                      QString::asprintf(kPurgeAbsent, kBookmarkTable, scanStamp)});
}

bool RefreshFolder(CppSQLite3DB& db, const QString& infoPath, qint32 scanStamp,
                   const std::vector<double>& recIds)
{
    // The statements are MarkPresent's and PurgeAbsent's to the character, run as one script.
    QByteArray script;
    script.reserve(static_cast<qsizetype>(recIds.size()) * 180 + 200);
    for (const double recId : recIds) {
        for (const char* table : {kMemoTable, kBookmarkTable})
            script += QString::asprintf(kMarkPresent, table, scanStamp, recId).toUtf8() + ';';
    }
    for (const char* table : {kMemoTable, kBookmarkTable})
        script += QString::asprintf(kPurgeAbsent, table, scanStamp).toUtf8() + ';';

    return inTransaction(db, infoPath, [&] { db.execScript(script); });
}

std::optional<QString> InfoDatabase::LoadRecordingInfo(const QString& root, const RecordingEntry& entry,
                                                       int durationSeconds)
{
    m_recId = entry.recId;
    m_infoPath = InfoFilePath(root, entry.folderPrefix);
    m_backupPath = InfoBackupPath(root, entry.folderPrefix);
    m_memo.clear();
    std::optional<QString> memo;
    try {
        m_db.close();
        m_db.open(m_infoPath);
        CppSQLite3Query rows = m_db.execQuery(QString::asprintf(kSelectRows, kMemoTable, m_recId));
        if (rows.eof()) {
            rows.finalize();
            m_db.execQuery(QString::asprintf(kInsertMemoRow, kMemoTable, m_recId));
        } else {
            memo = rows.fieldValue(kValueColumn);
            m_memo = *memo;
        }
    } catch (const CppSQLite3Exception& error) {
        recoverDatabase(error);
    }
    loadBookmarks(durationSeconds);
    return memo;
}

namespace {

bool IsDamagedFile(const CppSQLite3Exception& error)
{
    // The extended codes (SQLITE_CORRUPT_INDEX and the like) share the primary code's low byte.
    const int primary = error.errorCode() & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

bool InfoDatabase::recoverDatabase(const CppSQLite3Exception& error)
{
    bool replaced = false;
    // A damaged file (cut short, bad pages) is as unusable as one that is no database at all: it
    // is kept as the backup and a fresh one takes its place.
    if (IsDamagedFile(error)) {
        try {
            m_db.close();
        } catch (const CppSQLite3Exception&) {
        }
        // Without a backup the file stays: its bytes are never given up for an empty database.
        if (backUpFile(m_infoPath, m_backupPath))
            replaced = QFile::remove(m_infoPath);
        try {
            m_db.open(m_infoPath);
        } catch (const CppSQLite3Exception&) {
            return replaced;
        }
    }
    // Each statement on its own: a file left with one of the two tables (the two CREATEs are
    // separate statements) gets the other one, where stopping at the first error would leave it
    // without memos for good. On a write-protected card all three simply fail.
    const QString statements[] = {
        QString::asprintf(kCreateBookmarkTable, kBookmarkTable),
        QString::asprintf(kCreateMemoTable, kMemoTable),
        QString::asprintf(kInsertMemoRow, kMemoTable, m_recId),
    };
    for (const QString& statement : statements) {
        try {
            m_db.execQuery(statement);
        } catch (const CppSQLite3Exception& failure) {
            // Another program holds the file: waiting out the busy timeout again for each
            // statement would only keep the user longer.
            if (failure.errorCode() == SQLITE_BUSY)
                return replaced;
        }
    }
    // The memo shown stays the memo stored.
    if (replaced && !m_memo.isEmpty()) {
        try {
            m_db.execQuery(QString::asprintf(kUpdateMemo, kMemoTable, m_recId), {MemoWithCrLf(m_memo)});
        } catch (const CppSQLite3Exception&) {
        }
    }
    return replaced;
}

template<typename Statement>
int InfoDatabase::withRecovery(const Statement& statement)
{
    try {
        return statement();
    } catch (const CppSQLite3Exception& error) {
        if (!IsDamagedFile(error) || m_infoPath.isEmpty() || !recoverDatabase(error))
            return 0;
    }
    // The fresh file holds none of the old bookmarks.
    std::fill(m_marks.begin(), m_marks.end(), 0);
    try {
        return statement();
    } catch (const CppSQLite3Exception&) {
        return 0;
    }
}

void InfoDatabase::loadBookmarks(int durationSeconds)
{
    m_marks.assign(static_cast<std::size_t>(durationSeconds >= 1 ? durationSeconds : kMarksWithoutDuration),
                   0);
    const auto read = [this] {
        CppSQLite3Query rows = m_db.execQuery(QString::asprintf(kSelectRows, kBookmarkTable, m_recId));
        while (!rows.eof()) {
            const int second = TextToInt(rows.fieldValue(kValueColumn));
            if (second >= 0 && second < static_cast<int>(m_marks.size()))
                m_marks[static_cast<std::size_t>(second)] = 1;
            rows.nextRow();
        }
        return 1;
    };
    if (withRecovery(read) == 0)
        m_marks.clear();
}

int InfoDatabase::InsertBookmark(int second)
{
    if (second < 0 || second >= static_cast<int>(m_marks.size()))
        return 0;
    const int done = withRecovery([&] {
        m_db.execQuery(QString::asprintf(kInsertBookmark, kBookmarkTable, m_recId, second));
        return 1;
    });
    if (done)
        m_marks[static_cast<std::size_t>(second)] = 1;
    return done;
}

int InfoDatabase::DeleteBookmark(int second)
{
    if (second < 0 || second >= static_cast<int>(m_marks.size()))
        return 0;
    const int done = withRecovery([&] {
        m_db.execQuery(QString::asprintf(kDeleteBookmark, kBookmarkTable, m_recId, second));
        return 1;
    });
    if (done)
        m_marks[static_cast<std::size_t>(second)] = 0;
    return done;
}

QString MemoWithCrLf(const QString& text)
{
    QString memo;
    memo.reserve(text.size() + text.count(u'\n'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            memo += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            memo += c;
        }
    }
    return memo;
}

int MemoByteCount(const QString& text)
{
    return Cp949ByteCount(MemoWithCrLf(text));
}

QStringView MemoWithinLimit(QStringView text)
{
    int bytes = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype next = at + 1;
        int cost = 2; // a line break, as CR LF
        if (text[at] == u'\r' && next < text.size() && text[next] == u'\n') {
            ++next;
        } else if (text[at] != u'\r' && text[at] != u'\n') {
            if (text[at].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate())
                ++next;
            cost = Cp949ByteCount(text.sliced(at, next - at));
        }
        if (bytes + cost > kMemoByteLimit)
            break;
        bytes += cost;
        at = next;
    }
    return text.first(at);
}

int InfoDatabase::UpdateMemo(const QString& text)
{
    const int done = withRecovery([&] {
        m_db.execQuery(QString::asprintf(kUpdateMemo, kMemoTable, m_recId), {MemoWithCrLf(text)});
        // No memo row means nothing was stored; saying otherwise would lose the text silently.
        return m_db.changes() > 0 ? 1 : 0;
    });
    if (done)
        m_memo = text;
    return done;
}

void InfoDatabase::close()
{
    try {
        m_db.close();
    } catch (const CppSQLite3Exception&) {
    }
}

} // namespace talvo
