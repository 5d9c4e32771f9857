// The info database of the open recording: first load, recovery of a damaged file, memos,
// bookmarks, and a write-protected card.
#include "infotestutil.h"
#include "recordings/infodatabase.h"
#include "recordings/recordingnames.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace talvo;
using namespace talvo::testutil;

namespace {

// Ordering by rowid gives the rows in the order they were stored, so the expected lists don't
// depend on how SQLite happens to scan the table.
const QString kMemoRows = QStringLiteral("SELECT * FROM veltra_tbl_rec_memo ORDER BY rowid");
const QString kBookmarkRows = QStringLiteral("SELECT * FROM veltra_tbl_rec_bookmark ORDER BY rowid");

// Zeroes the root page of one table of the database in place, and moves its change counter on
// so that a connection open on it reads the page again: the file opens and the other table
// reads, but every statement on that table fails as damaged. Returns the damaged bytes.
QByteArray ZeroRootPage(const QString& info, const char* table)
{
    // If the query gives no row, value(0) is an empty string and toInt() returns 0, which the
    // check further down rejects.
    const int pageSize = Rows(info, QStringLiteral("PRAGMA page_size")).value(0).toInt();
    // The root page number comes from the schema. A table name that isn't there gives 0, so the
    // file stays untouched and the result is empty; page 1 is refused too, as it holds the schema
    // itself.
    const int root =
        Rows(info, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(QLatin1String(table)))
            .value(0)
            .toInt();
    QByteArray bytes = ReadFile(info);
    if (pageSize <= 0 || root < 2 || qsizetype(root) * pageSize > bytes.size())
        return {};
    // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize: with 4096-byte pages,
    // page 3 starts at byte 8192. The size stays the same, since the bytes are replaced one for
    // one.
    bytes.replace(qsizetype(root - 1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    // Byte 27 is the lowest byte of the big-endian change counter. If it wraps from 255 to 0
    // without a carry the counter still differs from before, which is all an open connection looks
    // for.
    bytes[27] = char(bytes[27] + 1);
    WriteFile(info, bytes);
    return bytes;
}

// A database with a memo and bookmarks of two recordings, one table's root page then zeroed.
QByteArray DatabaseWithZeroedRootPage(const QString& info, const char* table)
{
    // The memo and the first bookmark belong to the fixture's recording and the second bookmark to
    // another one. With "none" as the table name no page is zeroed, which gives an intact database
    // and an empty result.
    QStringList statements = CreateTablesSql();
    statements << QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'kept memo', '' )")
               << QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512142233', '007', '' )")
               << QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512150000', '003', '' )");
    Exec(info, statements);
    return ZeroRootPage(info, table);
}

// Gives each test its own card folder with recording folder A and one recording in it. No info
// file exists yet, so a test can write any file it likes before calling load().
class InfoDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("A")));
        // The date and time in this name give the RecId 130512142233 seen in the expected rows.
        m_entry = MakeRecordingEntry(QStringLiteral("A"), QStringLiteral("130512_142233_EF.mp4"));
        m_info = m_root + QLatin1String("A/info");
    }

    // An empty optional means there is no memo to show, while an empty string is a stored memo
    // that happens to be blank. The tests rely on that difference.
    std::optional<QString> load(int duration = 60)
    {
        return m_db.LoadRecordingInfo(m_root, m_entry, duration);
    }

    // Turns the marks into a list of seconds. It is empty both when no second is marked and when
    // no marks were read at all, so a test that cares also looks at bookmarkMarks() itself.
    std::vector<int> markedSeconds() const
    {
        std::vector<int> seconds;
        for (std::size_t i = 0; i < m_db.bookmarkMarks().size(); ++i)
            if (m_db.bookmarkMarks()[i])
                seconds.push_back(static_cast<int>(i));
        return seconds;
    }

    // Declared first and so destroyed last: m_db is gone before the folder holding its file is
    // removed.
    QTemporaryDir m_dir;
    QString m_root;
    QString m_info;
    RecordingEntry m_entry;
    InfoDatabase m_db;
};

TEST_F(InfoDatabaseTest, FirstLoadCreatesBothTablesAndAnEmptyMemoRow)
{
    EXPECT_EQ(load(), std::nullopt); // the memo display is left alone
    EXPECT_EQ(
        Rows(m_info, QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY rowid")),
        QStringList({QStringLiteral("veltra_tbl_rec_bookmark|CREATE TABLE veltra_tbl_rec_bookmark ( RecId "
                                    "VARCHAR(14), TimeIndex VARCHAR(3) NOT NULL, ReadId VARCHAR(12) )"),
                     QStringLiteral("veltra_tbl_rec_memo|CREATE TABLE veltra_tbl_rec_memo ( RecId "
                                    "VARCHAR(14), RecMemo VARCHAR(300), ReadId VARCHAR(12) )")}));
    // The new memo row has an empty memo but a NULL ReadId, which Rows shows as <null>.
    EXPECT_EQ(Rows(m_info, kMemoRows), QStringList({QStringLiteral("130512142233||<null>")}));
    EXPECT_TRUE(Rows(m_info, kBookmarkRows).isEmpty());
    // One mark per second of the 60 s recording, all clear.
    EXPECT_EQ(m_db.bookmarkMarks(), std::vector<std::uint8_t>(60, 0));

    // The second load finds the row: the (empty) memo is shown and no second row is added.
    EXPECT_EQ(load(0), QString());
    EXPECT_EQ(Rows(m_info, kMemoRows).size(), 1);
    EXPECT_EQ(m_db.bookmarkMarks().size(), 100u); // no duration: room for 100 seconds
}

TEST_F(InfoDatabaseTest, FileThatIsNotADatabaseIsMovedToTheBackup)
{
    // The text is 23 bytes long and repeated 300 times, 6900 in all, so the file isn't turned down
    // merely for being too short.
    const QByteArray damaged = QByteArray("this is not a database\n").repeated(300);
    // The second round has an older backup in place, which the damaged file must replace rather
    // than be stopped by.
    for (const bool olderBackup : {false, true}) {
        SCOPED_TRACE(olderBackup);
        QFile::remove(m_info);
        QFile::remove(m_info + QLatin1String(".bak"));
        WriteFile(m_info, damaged);
        if (olderBackup)
            WriteFile(m_info + QLatin1String(".bak"), "an older backup");

        EXPECT_EQ(load(), std::nullopt);
        EXPECT_EQ(ReadFile(m_info + QLatin1String(".bak")), damaged);
        EXPECT_EQ(Rows(m_info, kMemoRows), QStringList({QStringLiteral("130512142233||<null>")}));
        // A bookmark that can be stored shows that the fresh file is open for use, not just
        // created.
        EXPECT_EQ(m_db.InsertBookmark(7), 1);
        // The next round deletes and rewrites the file, so the connection to this one must be
        // closed first.
        m_db.close();
    }
}

// Unlike a file of plain text, this one still starts with a valid header, so the damage shows up
// only when SQLite meets the pages that are gone.
TEST_F(InfoDatabaseTest, ADamagedDatabaseIsMovedToTheBackupLikeAnUnreadableOne)
{
    // A database of several pages, cut short as a pulled card or a bad sector leaves it.
    QStringList statements = CreateTablesSql();
    // One transaction around the 800 inserts, so SQLite doesn't have to sync the file for each
    // row.
    statements << QStringLiteral("BEGIN");
    // The RecIds run from 130512100000 to 130512100799 and never match the fixture's recording, so
    // these rows are other recordings' memos.
    for (int i = 0; i < 800; ++i)
        statements << QStringLiteral(
                          "INSERT INTO veltra_tbl_rec_memo VALUES ( '1305121%1', 'memo %1 %2', '5' )")
                          .arg(i, 5, 10, QLatin1Char('0'))
                          .arg(QString(40, QLatin1Char('m')));
    statements << QStringLiteral("COMMIT");
    Exec(m_info, statements);
    QByteArray damaged = ReadFile(m_info);
    // The file must be clearly longer than the three pages kept, or the cut below would take
    // nothing away.
    ASSERT_GT(damaged.size(), 8 * 4096);
    damaged.truncate(3 * 4096);
    WriteFile(m_info, damaged);

    EXPECT_EQ(load(), std::nullopt);
    EXPECT_EQ(ReadFile(m_info + QLatin1String(".bak")), damaged) << "kept as it was";
    EXPECT_EQ(Rows(m_info, kMemoRows), QStringList({QStringLiteral("130512142233||<null>")}));
    EXPECT_EQ(m_db.InsertBookmark(7), 1);
}

TEST_F(InfoDatabaseTest, ADamagedTableFoundByAnyStatementGoesToTheSameRecovery)
{
    // The memo reads, the bookmarks do not: that once left the folder's bookmarks broken for
    // good. The damaged file is kept as info.bak and a fresh one takes its place; the memo read
    // from the old file is carried over, so the memo shown is the memo stored.
    const QString backup = m_info + QLatin1String(".bak");
    // The round with the bookmark table damaged leaves the memo readable, the other one does not.
    // After both, the file must work for either kind of data.
    for (const char* table : {"veltra_tbl_rec_bookmark", "veltra_tbl_rec_memo"}) {
        SCOPED_TRACE(table);
        // Closes the database of the previous round before its files are removed.
        m_db.close();
        QFile::remove(m_info);
        QFile::remove(backup);
        const QByteArray damaged = DatabaseWithZeroedRootPage(m_info, table);
        ASSERT_FALSE(damaged.isEmpty());

        const std::optional<QString> memo = load();
        EXPECT_EQ(ReadFile(backup), damaged) << "kept as it was";
        // The old bookmarks, among them second 7, are not carried over, so all 60 marks start
        // clear.
        EXPECT_EQ(m_db.bookmarkMarks(), std::vector<std::uint8_t>(60, 0)) << "the bookmarks are usable";
        EXPECT_EQ(m_db.InsertBookmark(5), 1);
        EXPECT_EQ(markedSeconds(), std::vector<int>{5});
        EXPECT_EQ(Rows(m_info, kBookmarkRows), QStringList({QStringLiteral("130512142233|005|")}));
        // Where load() has no memo to show, the fresh row should hold an empty one, so a missing
        // value is compared as an empty string.
        const QString stored = memo.value_or(QString());
        EXPECT_EQ(Rows(m_info, kMemoRows), QStringList({QStringLiteral("130512142233|%1|<null>").arg(stored)}));
        if (std::string(table) == "veltra_tbl_rec_bookmark") {
            EXPECT_EQ(stored, QStringLiteral("kept memo"));
        }
        // UpdateMemo needs an existing row, so a result of 1 shows that the recovery has put one
        // into the fresh file.
        EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("new")), 1);
    }

    // Found by a command, after the load went well: the same recovery, and the command is done
    // on the fresh file.
    struct Command
    {
        // The rows field holds the one row expected afterwards, or an empty string when the table
        // should be empty.
        const char* name;
        const char* table;
        std::function<int(InfoDatabase&)> run;
        const char* rows;
        QString sql;
    };
    const Command commands[] = {
        {"insert a bookmark", "veltra_tbl_rec_bookmark", [](InfoDatabase& db) { return db.InsertBookmark(9); },
         "130512142233|009|", kBookmarkRows},
        {"delete a bookmark", "veltra_tbl_rec_bookmark", [](InfoDatabase& db) { return db.DeleteBookmark(7); }, "",
         kBookmarkRows},
        {"save the memo", "veltra_tbl_rec_memo", [](InfoDatabase& db) { return db.UpdateMemo(QStringLiteral("new")); },
         "130512142233|new|<null>", kMemoRows},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        m_db.close();
        QFile::remove(m_info);
        QFile::remove(backup);
        DatabaseWithZeroedRootPage(m_info, "none");
        // Opens the intact file, so the damage done next lies under a connection already in use
        // and is first met by the command.
        load();
        const QByteArray damaged = ZeroRootPage(m_info, c.table);
        ASSERT_FALSE(damaged.isEmpty());
        // The command must report success as if nothing had happened. For the delete that means 1
        // even though the fresh file holds no bookmark for second 7.
        EXPECT_EQ(c.run(m_db), 1);
        EXPECT_EQ(ReadFile(backup), damaged) << "kept as it was";
        EXPECT_EQ(Rows(m_info, c.sql), *c.rows ? QStringList({QString::fromUtf8(c.rows)}) : QStringList());
    }
}

// Writing the backup through the link would overwrite a file outside the card. The link must be
// refused, and with no backup made the damaged file may not be replaced either.
TEST_F(InfoDatabaseTest, ABackupThatIsALinkIsNotWrittenThrough)
{
    // A second temporary folder, so the link points right out of the card's own folder.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("precious"));
    WriteFile(outside, "not the card's");
    ASSERT_TRUE(QFile::link(outside, m_info + QLatin1String(".bak")));
    const QByteArray damaged = QByteArray("this is not a database\n").repeated(300);
    WriteFile(m_info, damaged);
    load();
    EXPECT_EQ(ReadFile(outside), QByteArray("not the card's"));
    EXPECT_EQ(ReadFile(m_info), damaged) << "without a backup the file stays";
}

TEST_F(InfoDatabaseTest, BackupThatCannotBeWrittenKeepsTheFile)
{
    // A folder in the backup's place makes writing the backup fail.
    const QByteArray damaged("not a database either, but somebody's bytes");
    WriteFile(m_info, damaged);
    ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("A/info.bak")));
    EXPECT_EQ(load(), std::nullopt);
    EXPECT_EQ(ReadFile(m_info), damaged);
    // An empty vector, not 60 clear marks, is the sign that no database is open. The commands
    // below then return 0.
    EXPECT_TRUE(m_db.bookmarkMarks().empty());
    EXPECT_EQ(m_db.InsertBookmark(1), 0);
    EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("x")), 0);
    // Checked once more after the commands, since a write attempted by them must not reach the
    // file either.
    EXPECT_EQ(ReadFile(m_info), damaged);
}

// Each memo holds something that could break a statement pasted together from text: quotes, a
// closing bracket with a second statement, format signs, Korean text or a zero character.
TEST_F(InfoDatabaseTest, MemoIsStoredAndShownExactlyAsTyped)
{
    const QString memos[] = {
        QStringLiteral("it's mine"),
        QStringLiteral("'); DELETE FROM veltra_tbl_rec_memo; --"),
        QStringLiteral("'' \" \\ %s %d ? ; -- /* */"),
        QStringLiteral("주차 중 충격 '앞' 범퍼"),
        QString::fromUtf16(u"first\0second", 12), // pasted into the statement, the zero would end it
        QString(),
    };
    load();
    for (const QString& memo : memos) {
        ASSERT_EQ(m_db.UpdateMemo(memo), 1) << memo.toStdString();
        // The null QString at the end of the list must read back as empty text here; a database
        // NULL would show as <null> and fail.
        EXPECT_EQ(Rows(m_info, QStringLiteral("SELECT RecMemo FROM veltra_tbl_rec_memo")),
                  QStringList({memo}));
        // Reading through load() as well checks the way back to the display, not just what is in
        // the file.
        EXPECT_EQ(load(), memo) << memo.toStdString();
    }
    // Still two tables: none of the memos was run as SQL.
    EXPECT_EQ(Rows(m_info, QStringLiteral("SELECT count(*) FROM sqlite_master")),
              QStringList({QStringLiteral("2")}));
}

// A LF, a CR and a CR LF each count as one break and are stored as CR LF. So LF, CR LF, CR makes
// three breaks and 6 bytes, and CR followed by CR LF makes two breaks and 4 bytes.
TEST_F(InfoDatabaseTest, MemoLineBreaksAreStoredAndCountedAsCrLf)
{
    struct Case
    {
        const char* what;
        QString typed;
        QString stored;
        // Counted with two bytes for a Korean letter and two for a break: two letters, a break and
        // two letters make 4 + 2 + 4 = 10.
        int bytes;
    };
    const Case cases[] = {
        {"LF from the edit", QStringLiteral("a\nb\n"), QStringLiteral("a\r\nb\r\n"), 6},
        {"CR LF from the card", QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), 4},
        {"a lone CR", QStringLiteral("a\rb"), QStringLiteral("a\r\nb"), 4},
        {"blank lines", QStringLiteral("\n\r\n\r"), QStringLiteral("\r\n\r\n\r\n"), 6},
        {"CR before CR LF", QStringLiteral("\r\r\n"), QStringLiteral("\r\n\r\n"), 4},
        {"Korean around a break", QString::fromUtf16(u"주차\n충격"), QString::fromUtf16(u"주차\r\n충격"), 10},
        {"no break", QStringLiteral("plain"), QStringLiteral("plain"), 5},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The helpers are checked on their own first, so a failure shows whether the conversion or
        // the storing went wrong.
        EXPECT_EQ(MemoWithCrLf(c.typed), c.stored);
        EXPECT_EQ(MemoByteCount(c.typed), c.bytes);
        EXPECT_EQ(MemoByteCount(c.stored), c.bytes) << "either form counts the same";
        ASSERT_EQ(m_db.UpdateMemo(c.typed), 1);
        EXPECT_EQ(Rows(m_info, QStringLiteral("SELECT RecMemo FROM veltra_tbl_rec_memo")), QStringList({c.stored}));
    }
}

TEST_F(InfoDatabaseTest, MemoWithoutItsRowIsNotReportedAsSaved)
{
    load();
    // Removes the row through another connection while m_db has the file open. The update then
    // runs without an error but changes no row, and must return 0 so that the user isn't told the
    // memo was saved.
    Exec(m_info, {QStringLiteral("DELETE FROM veltra_tbl_rec_memo")});
    EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("lost?")), 0);
}

TEST_F(InfoDatabaseTest, BookmarksBuildTheMarks)
{
    load();
    EXPECT_EQ(m_db.InsertBookmark(5), 1);
    EXPECT_EQ(m_db.InsertBookmark(59), 1);
    EXPECT_EQ(m_db.InsertBookmark(12), 1);
    EXPECT_EQ(m_db.DeleteBookmark(12), 1);
    // Second 12 was inserted and deleted again, so both the marks in memory and the rows in the
    // file must be without it.
    EXPECT_EQ(markedSeconds(), std::vector<int>({5, 59}));
    EXPECT_EQ(Rows(m_info, kBookmarkRows),
              QStringList({QStringLiteral("130512142233|005|"), QStringLiteral("130512142233|059|")}));
    // Outside the recording nothing is written.
    for (const int second : {-1, 60, 999}) {
        // A 60 s recording has seconds 0 to 59, so 60 is the first one refused.
        EXPECT_EQ(m_db.InsertBookmark(second), 0) << second;
        EXPECT_EQ(m_db.DeleteBookmark(second), 0) << second;
    }

    // Rows written by others: out-of-range seconds are skipped, other recordings not read.
    Exec(m_info, {QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512142233', '999', '' ), "
                                 "( '130512142233', '60', '' ), ( '130512142233', '-3', '' ), "
                                 "( '130512142233', ' 30x', '' ), ( '130512142234', '007', '' )")});
    load();
    // Of the rows added, ' 30x' counts as 30, as the leading blank and the trailing letter are
    // ignored. 999, 60 and -3 lie outside 0 to 59, and the row for second 7 belongs to the RecId
    // ending in 234.
    EXPECT_EQ(markedSeconds(), std::vector<int>({5, 30, 59}));
}

TEST_F(InfoDatabaseTest, RecordingOfTheYear2000KeepsTwelveDigits)
{
    // Treated as a number, this RecId would lose its leading zeros and become 101093000, and its
    // rows would no longer be found.
    m_entry = MakeRecordingEntry(QStringLiteral("A"), QStringLiteral("000101_093000_IF.mp4"));
    load();
    EXPECT_EQ(m_db.InsertBookmark(3), 1);
    EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("new year")), 1); // matched by the twelve-digit RecId
    EXPECT_EQ(Rows(m_info, kMemoRows), QStringList({QStringLiteral("000101093000|new year|<null>")}));
    EXPECT_EQ(Rows(m_info, kBookmarkRows), QStringList({QStringLiteral("000101093000|003|")}));
    EXPECT_EQ(load(), QStringLiteral("new year"));
    EXPECT_EQ(markedSeconds(), std::vector<int>({3}));
    EXPECT_EQ(m_db.DeleteBookmark(3), 1);
    EXPECT_TRUE(Rows(m_info, kBookmarkRows).isEmpty());
}

TEST_F(InfoDatabaseTest, CommandsWithoutAnOpenDatabaseReturnZero)
{
    // Nothing has been loaded yet, so there is no connection. The second half of the test repeats
    // this after close(), where a recording was open before.
    EXPECT_EQ(m_db.InsertBookmark(1), 0);
    EXPECT_EQ(m_db.DeleteBookmark(1), 0);
    EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("memo")), 0);
    load();
    m_db.close();
    EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("memo")), 0);
    EXPECT_EQ(m_db.InsertBookmark(1), 0);
}

TEST_F(InfoDatabaseTest, FileWithOnlyOneTableGetsTheOther)
{
    // The first statement of CreateTablesSql makes the bookmark table, so the file starts out
    // without a memo table. Loading must add that one and keep the bookmark already stored.
    Exec(m_info,
         {CreateTablesSql().front(),
          QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512142233', '010', '' )")});
    load();
    EXPECT_EQ(Rows(m_info, kMemoRows), QStringList({QStringLiteral("130512142233||<null>")}));
    EXPECT_EQ(markedSeconds(), std::vector<int>({10}));
    EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("saved")), 1);
}

TEST_F(InfoDatabaseTest, WriteProtectedCardStillOpensAndKeepsItsFiles)
{
    // Folder A: a complete database with this recording's memo and bookmark.
    Exec(m_info,
         CreateTablesSql() +
             QStringList({QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'kept', "
                                         "'5' )"),
                          QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512142233', "
                                         "'020', '5' )")}));
    // Folder B: no database; folder C: a file that is not a database.
    ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("B")));
    ASSERT_TRUE(QDir(m_root).mkpath(QStringLiteral("C")));
    WriteFile(m_root + QLatin1String("C/info"), "not a database");
    const QStringList folders = {m_root + QLatin1String("A"), m_root + QLatin1String("B"),
                                 m_root + QLatin1String("C")};
    // Taken before the protection is set, so the comparison at the end covers everything the loads
    // and commands might have left behind.
    QList<QMap<QString, QByteArray>> before;
    for (const QString& folder : folders)
        before << FolderSnapshot(folder);

    {
        // Protects the folders as well as the files, because creating a database, a journal or a
        // backup needs write access to the folder. B has no info file to protect.
        WriteProtection protection(folders + QStringList({m_info, m_root + QLatin1String("C/info")}));
        if (!protection.works())
            GTEST_SKIP() << "cannot write-protect a folder here";

        struct Case
        {
            const char* folder;
            const char* fileName;
            std::optional<QString> memo;
            std::vector<int> marks;
            // Tells a database that opened with no bookmarks (60 clear marks) from none opened at
            // all (an empty vector); markedSeconds() gives {} for both.
            bool marksRead;
        };
        const Case cases[] = {
            {"A", "130512_142233_EF.mp4", QStringLiteral("kept"), {20}, true},
            {"A", "130512_150000_EF.mp4", std::nullopt, {}, true}, // no memo row, none can be added
            {"B", "130512_142233_EF.mp4", std::nullopt, {}, false},
            {"C", "130512_142233_EF.mp4", std::nullopt, {}, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.folder) + "/" + c.fileName);
            m_entry = MakeRecordingEntry(QLatin1String(c.folder), QLatin1String(c.fileName));
            EXPECT_EQ(load(), c.memo);
            EXPECT_EQ(markedSeconds(), c.marks);
            EXPECT_EQ(m_db.bookmarkMarks().empty(), !c.marksRead);
            // Each command must report failure on a card that can't be written, whether or not a
            // database is open.
            EXPECT_EQ(m_db.InsertBookmark(3), 0);
            EXPECT_EQ(m_db.DeleteBookmark(20), 0);
            EXPECT_EQ(m_db.UpdateMemo(QStringLiteral("new")), 0);
            // A refused command must leave the marks in memory alone: in the first case second 20
            // is still marked after DeleteBookmark(20) has failed.
            EXPECT_EQ(markedSeconds(), c.marks);
        }
        // Closes the last database before the folders are compared, so that whatever closing does
        // to the files is covered too.
        m_db.close();
    }
    for (int i = 0; i < folders.size(); ++i)
        EXPECT_EQ(FolderSnapshot(folders[i]), before[i]) << folders[i].toStdString();
}

} // namespace
