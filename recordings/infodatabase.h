#pragma once
// The per-folder info database ("info" beside the recordings): one memo and any number of
// bookmarked seconds per recording, keyed by RecId text. InfoDatabase is the main window's
// connection for the open recording; MarkPresent and PurgeAbsent are the scan's transactions.

#include "recordings/cppsqlite3.h"
#include "recordings/recordingentry.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace talvo {

constexpr QLatin1String kInfoFileName("info");
constexpr QLatin1String kInfoBackupFileName("info.bak");

// root + folder prefix + "info" (and + "info.bak"); the prefix is "" or ends with "/".
QString InfoFilePath(const QString& root, const QString& folderPrefix);
QString InfoBackupPath(const QString& root, const QString& folderPrefix);

// Opens infoPath with db and, in one transaction, stamps every memo and bookmark row of recId
// with scanStamp; closes it again. False, with the transaction rolled back, on any database error.
bool MarkPresent(CppSQLite3DB& db, const QString& infoPath, qint32 scanStamp, double recId);

// Likewise deletes every row whose stamp is not scanStamp. Rows never stamped (NULL) stay.
bool PurgeAbsent(CppSQLite3DB& db, const QString& infoPath, qint32 scanStamp);

// A whole folder's refresh in one transaction: the MarkPresent statements for each of recIds in
// turn, then the PurgeAbsent statements. The rows end up exactly as with one transaction each,
// for the cost of one (a transaction is four syncs of the card). False, with everything rolled
// back, on any database error.
bool RefreshFolder(CppSQLite3DB& db, const QString& infoPath, qint32 scanStamp,
                   const std::vector<double>& recIds);

// A memo as the card keeps it: every line break (LF, CR or CR LF, as an edit control or another
// system wrote it) as CR LF, the form the camera maker's tools write and count.
QString MemoWithCrLf(const QString& text);
// The memo's size against its limit: CP949 bytes, each line break two.
int MemoByteCount(const QString& text);
// What a memo may take on the card's side (its CP949 size; the column is VARCHAR(300)).
constexpr int kMemoByteLimit = 300;
// The longest beginning of `text` within kMemoByteLimit, cut between characters (never inside a
// CR LF or a surrogate pair): another program may have stored a memo of any length.
QStringView MemoWithinLimit(QStringView text);

class InfoDatabase
{
public:
    // Opens the folder's database for the recording and reads its memo and bookmarks, creating
    // the file, its tables and the recording's memo row where missing. A file that is not a
    // database is moved to "info.bak" first. Returns the memo to show, or nothing when the memo
    // display is to stay as it is. Never fails: without a usable database the recording simply
    // has no memo and no bookmarks, and the commands below return 0.
    std::optional<QString> LoadRecordingInfo(const QString& root, const RecordingEntry& entry,
                                             int durationSeconds);

    // 1 on success (the mark is updated), 0 on any database error or a second outside the marks.
    int InsertBookmark(int second);
    int DeleteBookmark(int second);
    // 1 when the recording's memo row now holds the text, line breaks as CR LF; 0 otherwise.
    int UpdateMemo(const QString& text);

    // One byte per second of the recording, 1 where a bookmark is; empty when the bookmarks
    // could not be read.
    const std::vector<std::uint8_t>& bookmarkMarks() const { return m_marks; }

    bool isOpen() const { return m_db.isOpen(); }
    // Closes the connection; errors are dropped, like every database error here.
    void close();

private:
    // After a database error: a damaged file (SQLITE_CORRUPT, SQLITE_NOTADB), whichever statement
    // found it, is kept as the backup and a fresh file takes its place; then the tables and the
    // recording's memo row (holding the memo shown) are made where missing. True when the file
    // was replaced.
    bool recoverDatabase(const CppSQLite3Exception& error);
    // Runs a command's statement (it returns 1 or 0, throws on a database error); on a damaged
    // file, recovers and runs it once more on the fresh one. 0 on any other error.
    template<typename Statement>
    int withRecovery(const Statement& statement);
    void loadBookmarks(int durationSeconds);

    CppSQLite3DB m_db;
    double m_recId = 0;
    QString m_infoPath;
    QString m_backupPath;
    // The memo as last read or saved: a fresh file after a recovery starts with it.
    QString m_memo;
    std::vector<std::uint8_t> m_marks;
};

} // namespace talvo
