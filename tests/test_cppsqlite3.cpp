// The SQLite wrapper: its error codes and messages, cursors, and bound text.
#include "recordings/cppsqlite3.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace talvo;

namespace {

// Runs f and returns the exception it throws; fails the test when it throws none.
template<typename F>
CppSQLite3Exception thrownBy(F&& f)
{
    // Other exception types are not caught here; they pass through and fail the test in gtest
    // itself.
    try {
        f();
    } catch (const CppSQLite3Exception& e) {
        // Returned by value, because the caught object does not outlive the handler.
        return e;
    }
    // ADD_FAILURE records the failure and carries on; the fatal FAIL and ASSERT macros return
    // without a value, so they do not compile in a function with a result.
    ADD_FAILURE() << "no CppSQLite3Exception";
    // No caller expects code -1, so comparisons of the code fail as well.
    return CppSQLite3Exception(-1, QString());
}

// gtest builds a new fixture for each test, so every test starts with an empty database in its own
// temporary folder.
class CppSQLite3Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db.open(m_dir.filePath(QStringLiteral("info")));
    }

    // Declared before the database on purpose: members are destroyed in reverse order, so the
    // connection goes away before the folder holding its file is removed.
    QTemporaryDir m_dir;
    CppSQLite3DB m_db;
};

TEST(CppSQLite3Exception, MessageNamesTheCode)
{
    struct Case
    {
        int code;
        const char* name;
    };
    // The names run without a gap up to 25, then only 100, 101 and 1000 are known among these
    // cases. Codes 26 and 27 sit just past the gap's edge and read as unknown, as does a negative
    // code.
    const Case cases[] = {
        {0, "SQLITE_OK"},          {1, "SQLITE_ERROR"},   {5, "SQLITE_BUSY"},        {8, "SQLITE_READONLY"},
        {14, "SQLITE_CANTOPEN"},   {17, "SQLITE_SCHEMA"}, {19, "SQLITE_CONSTRAINT"}, {25, "SQLITE_RANGE"},
        {26, "UNKNOWN_ERROR"},     {27, "UNKNOWN_ERROR"}, {100, "SQLITE_ROW"},       {101, "SQLITE_DONE"},
        {1000, "CPPSQLITE_ERROR"}, {-1, "UNKNOWN_ERROR"}, {99, "UNKNOWN_ERROR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CppSQLite3Exception::errorCodeAsString(c.code), QLatin1String(c.name)) << c.code;

    // The %s must come out unchanged, which shows that the message is not used as a format string.
    const CppSQLite3Exception original(19, QStringLiteral("NOT NULL constraint failed: t.a %s"));
    const CppSQLite3Exception copy = original;
    EXPECT_EQ(copy.errorCode(), 19);
    EXPECT_EQ(copy.errorMessage(),
              QStringLiteral("SQLITE_CONSTRAINT[19]: NOT NULL constraint failed: t.a %s"));
}

TEST(CppSQLite3DB, WrapperErrors)
{
    // Never opened, so the wrapper has to raise its own error code rather than one from SQLite.
    CppSQLite3DB closed;
    const auto notOpen = thrownBy([&] { closed.execQuery(QStringLiteral("select 1")); });
    EXPECT_EQ(notOpen.errorCode(), kCppSQLiteError);
    EXPECT_EQ(notOpen.errorMessage(), QStringLiteral("CPPSQLITE_ERROR[1000]: Database not open"));

    // A default-built cursor owns no statement; both moving and reading must throw instead of
    // passing a null statement on.
    CppSQLite3Query empty;
    EXPECT_EQ(thrownBy([&] { empty.nextRow(); }).errorMessage(),
              QStringLiteral("CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"));
    EXPECT_EQ(thrownBy([&] { empty.fieldValue(1); }).errorMessage(),
              QStringLiteral("CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"));
}

TEST_F(CppSQLite3Test, CursorWalksRowsAndChecksTheFieldIndex)
{
    m_db.execQuery(QStringLiteral("CREATE TABLE t ( a, b )"));
    // The columns have no declared type, so '001' keeps its leading zeros. The other rows cover
    // NULL and text outside ASCII.
    m_db.execQuery(QStringLiteral("INSERT INTO t VALUES ( 'x', '001' ), ( 'y', NULL ), ( 'z', '한글' )"));

    CppSQLite3Query rows = m_db.execQuery(QStringLiteral("SELECT * FROM t ORDER BY a"));
    EXPECT_EQ(rows.numFields(), 2);
    QStringList seen;
    // execQuery leaves the cursor on the first row, so the loop reads before it moves. Calling
    // nextRow first would skip 'x'.
    while (!rows.eof()) {
        seen << rows.fieldValue(1);
        rows.nextRow();
    }
    EXPECT_EQ(seen, QStringList({QStringLiteral("001"), QString(), QStringLiteral("한글")}));
    EXPECT_TRUE(seen[1].isNull()); // NULL reads as a null text, not as "NULL"
    rows.nextRow();                // past the end stays at the end rather than starting over
    EXPECT_TRUE(rows.eof());

    CppSQLite3Query one = m_db.execQuery(QStringLiteral("SELECT a FROM t"));
    EXPECT_FALSE(one.eof());
    // With one column only index 0 is valid; 1 is the first index past the end and -1 lies below
    // the range.
    for (int field : {1, -1})
        EXPECT_EQ(thrownBy([&] { one.fieldValue(field); }).errorMessage(),
                  QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid field index requested"))
            << field;

    // A query without matches is at its end at once, with no nextRow needed.
    EXPECT_TRUE(m_db.execQuery(QStringLiteral("SELECT * FROM t WHERE a = 'none'")).eof());
}

TEST_F(CppSQLite3Test, MovingACursorHandsOverItsStatement)
{
    m_db.execQuery(QStringLiteral("CREATE TABLE t ( a, b )"));
    m_db.execQuery(QStringLiteral("INSERT INTO t VALUES ( 1, 'first' ), ( 2, 'second' )"));
    CppSQLite3Query source = m_db.execQuery(QStringLiteral("SELECT * FROM t ORDER BY a"));
    // The target starts with a live statement of its own, so the move has to release that one
    // before taking over the other. A statement left behind would make the close at the end fail
    // as busy.
    CppSQLite3Query target = m_db.execQuery(QStringLiteral("SELECT * FROM t WHERE a = 2"));
    target = std::move(source);
    // The row position moves along with the statement: the target reads 'first', then steps on to
    // 'second'.
    EXPECT_EQ(target.fieldValue(1), QStringLiteral("first"));
    target.nextRow();
    EXPECT_EQ(target.fieldValue(1), QStringLiteral("second"));
    // The moved-from cursor behaves like an empty one and throws.
    EXPECT_EQ(thrownBy([&] { source.nextRow(); }).errorCode(),
              kCppSQLiteError); // NOLINT(bugprone-use-after-move)
    // An explicit finalize also leaves an empty cursor, so a later read throws rather than
    // touching a released statement.
    target.finalize();
    EXPECT_EQ(thrownBy([&] { target.fieldValue(1); }).errorMessage(),
              QStringLiteral("CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"));
    // Every statement is finalized, so the connection closes cleanly.
    EXPECT_NO_THROW(m_db.close());
}

TEST_F(CppSQLite3Test, SQLiteErrorsCarryTheirCodeAndMessage)
{
    m_db.execQuery(QStringLiteral("CREATE TABLE t ( a NOT NULL )"));
    struct Case
    {
        const char* sql;
        int code;
        const char* message;
    };
    // execQuery both prepares and takes the first step, so an error met while running, such as the
    // broken constraint, comes from the same call as a syntax error.
    const Case cases[] = {
        {"SELEC * FROM t", 1, "SQLITE_ERROR[1]: near \"SELEC\": syntax error"},  // prepare fails
        {"SELECT * FROM missing", 1, "SQLITE_ERROR[1]: no such table: missing"}, // prepare fails
        {"INSERT INTO t VALUES ( NULL )", 19,
         "SQLITE_CONSTRAINT[19]: NOT NULL constraint failed: t.a"}, // step
        {"CREATE TABLE t ( b )", 1, "SQLITE_ERROR[1]: table t already exists"},
        {"commit", 1, "SQLITE_ERROR[1]: cannot commit - no transaction is active"},
    };
    for (const Case& c : cases) {
        const auto e = thrownBy([&] { m_db.execQuery(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(e.errorCode(), c.code) << c.sql;
        EXPECT_EQ(e.errorMessage(), QString::fromUtf8(c.message)) << c.sql;
    }
}

TEST_F(CppSQLite3Test, ScriptRunsItsStatementsInTurnAndStopsAtTheFirstError)
{
    m_db.execScript("CREATE TABLE t ( a NOT NULL ); INSERT INTO t VALUES ( 1 ); INSERT INTO t VALUES ( 2 );");
    const auto e = thrownBy([&] {
        m_db.execScript(
            "INSERT INTO t VALUES ( 3 ); INSERT INTO t VALUES ( NULL ); INSERT INTO t VALUES ( 4 );");
    });
    EXPECT_EQ(e.errorCode(), 19);
    EXPECT_EQ(e.errorMessage(), QStringLiteral("SQLITE_CONSTRAINT[19]: NOT NULL constraint failed: t.a"));
    // The script has no transaction around it, so the insert of 3 is committed before the NULL
    // fails and stays in the table. The insert of 4 is never reached, giving "1,2,3".
    CppSQLite3Query rows = m_db.execQuery(QStringLiteral("SELECT group_concat(a) FROM t"));
    EXPECT_EQ(rows.fieldValue(0), QStringLiteral("1,2,3")) << "the statements after the error do not run";
    EXPECT_EQ(thrownBy([] {
                  CppSQLite3DB closed;
                  closed.execScript("SELECT 1;");
              }).errorCode(),
              kCppSQLiteError);
}

TEST_F(CppSQLite3Test, EveryStatementsWorkIsBoundedAndNothingInTheSchemaRuns)
{
    // A statement that would never end is interrupted, in a query and in a script alike.
    m_db.setWorkLimit(1000);
    // The recursion has no end condition, and count(*) can yield no row before it finishes, so all
    // the work falls into the very first step.
    const char* endless =
        "WITH RECURSIVE c(x) AS ( SELECT 1 UNION ALL SELECT x + 1 FROM c ) SELECT count(*) FROM c";
    EXPECT_EQ(thrownBy([&] { m_db.execQuery(QString::fromLatin1(endless)); }).errorCode(), SQLITE_INTERRUPT);
    EXPECT_EQ(thrownBy([&] { m_db.execScript(QByteArray(endless) + ';'); }).errorCode(), SQLITE_INTERRUPT);
    // The bound is each statement's own: many small ones in a row all run.
    m_db.execScript("CREATE TABLE t ( a );");
    // One transaction around the inserts spares a separate commit to disk for each of them.
    QByteArray many = "BEGIN;";
    for (int i = 0; i < 2000; ++i)
        many += "INSERT INTO t VALUES ( " + QByteArray::number(i) + " );";
    many += "COMMIT;";
    m_db.execScript(many);
    EXPECT_EQ(m_db.execQuery(QStringLiteral("SELECT count(*) FROM t")).fieldValue(0), QStringLiteral("2000"));

    // Triggers and views of a file are not run; writing the file directly is refused.
    m_db.execScript("CREATE TABLE log ( n ); CREATE TRIGGER t_log AFTER INSERT ON t BEGIN INSERT INTO log "
                    "VALUES ( NEW.a ); END; CREATE VIEW v AS SELECT * FROM t;");
    // The insert succeeds and the trigger is skipped without an error, so the log stays empty.
    // Reading a view, by contrast, throws.
    m_db.execQuery(QStringLiteral("INSERT INTO t VALUES ( 1 )"));
    EXPECT_EQ(m_db.execQuery(QStringLiteral("SELECT count(*) FROM log")).fieldValue(0), QStringLiteral("0"));
    EXPECT_EQ(thrownBy([&] { m_db.execQuery(QStringLiteral("SELECT * FROM v")); }).errorCode(), SQLITE_ERROR);
    m_db.execQuery(QStringLiteral("PRAGMA writable_schema = ON"));
    EXPECT_EQ(
        thrownBy([&] { m_db.execQuery(QStringLiteral("UPDATE sqlite_master SET sql = ''")); }).errorCode(),
        SQLITE_ERROR)
        << "defensive mode: the schema is never written directly";
}

TEST_F(CppSQLite3Test, ALinkIsNotOpened)
{
    // This file is never created, so the link dangles. If open followed it, SQLite would create
    // the target, which the last check would notice.
    const QString target = m_dir.filePath(QStringLiteral("elsewhere"));
    const QString link = m_dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(target, link));
    CppSQLite3DB db;
    EXPECT_EQ(thrownBy([&] { db.open(link); }).errorCode(), SQLITE_CANTOPEN);
    EXPECT_FALSE(QFile::exists(target)) << "nothing was created through the link";
}

TEST_F(CppSQLite3Test, OpeningFilesThatAreNotDatabases)
{
    // The same object is used for both parts, so a failed open must leave it closed and ready for
    // another open.
    CppSQLite3DB db;
    // A path that cannot be created fails at open.
    EXPECT_EQ(thrownBy([&] { db.open(m_dir.filePath(QStringLiteral("no/such/folder/info"))); }).errorCode(),
              14);
    EXPECT_FALSE(db.isOpen());

    // Text that is not a database opens, and fails with code 26 at the first statement.
    const QString textFile = m_dir.filePath(QStringLiteral("text"));
    QFile file(textFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Enough bytes to fill the SQLite file header with wrong content. An empty file would not do,
    // as SQLite takes it for a new, empty database.
    file.write(QByteArray(4096, 'x'));
    // Closing writes out the buffered bytes before SQLite reads the file.
    file.close();
    db.open(textFile);
    EXPECT_EQ(thrownBy([&] { db.execQuery(QStringLiteral("SELECT * from t")); }).errorCode(), 26);
}

TEST_F(CppSQLite3Test, ClosingWithALiveCursorStillCloses)
{
    m_db.execQuery(QStringLiteral("CREATE TABLE t ( a )"));
    m_db.execQuery(QStringLiteral("INSERT INTO t VALUES ( 1 )"));
    // The cursor stands on a row and keeps its statement unfinished, which makes SQLite answer the
    // close with code 5, busy.
    CppSQLite3Query live = m_db.execQuery(QStringLiteral("SELECT * FROM t"));
    EXPECT_EQ(thrownBy([&] { m_db.close(); }).errorCode(), 5);
    // The object is closed all the same: the next open must not reuse the old connection.
    EXPECT_FALSE(m_db.isOpen());
    // The new file has an empty schema. If the old connection were still in use, table t would
    // show up in sqlite_master.
    m_db.open(m_dir.filePath(QStringLiteral("other")));
    EXPECT_TRUE(m_db.execQuery(QStringLiteral("SELECT * FROM sqlite_master")).eof());
}

TEST_F(CppSQLite3Test, BoundTextIsStoredExactly)
{
    m_db.execQuery(QStringLiteral("CREATE TABLE t ( id, v )"));
    // Quotes, SQL fragments and placeholder marks must all be stored as plain text. The text with
    // the zero needs its length given, 6 + 1 + 5 = 12 characters, because fromUtf16 would
    // otherwise stop at the zero.
    const QString texts[] = {
        QStringLiteral("it's"),
        QStringLiteral("'); DROP TABLE t; --"),
        QStringLiteral("'' \" \\ % %s ? ?1 :a @a $a ; --"),
        QStringLiteral("메모 ✓ 😀"),
        QString::fromUtf16(u"before\0after", 12), // an embedded zero keeps what follows it
        QString(),
    };
    int id = 0;
    for (const QString& text : texts) {
        // Only the id is written into the SQL; the tested text is bound to the placeholder. Since
        // arg runs before binding, a "%" in the text is never expanded.
        m_db.execQuery(QStringLiteral("INSERT INTO t VALUES ( %1, ? )").arg(++id), {text});
        CppSQLite3Query row = m_db.execQuery(QStringLiteral("SELECT * FROM t WHERE id = %1").arg(id));
        ASSERT_FALSE(row.eof());
        // A null QString compares equal to an empty one, so this check alone cannot tell them
        // apart and the null check below is needed.
        EXPECT_EQ(row.fieldValue(1), text) << id;
        EXPECT_FALSE(row.fieldValue(1).isNull()) << id; // a null text is stored as empty text
    }
    // The count sits in column 1 behind a constant. A full count also shows that the DROP TABLE
    // text was stored and not run.
    CppSQLite3Query count = m_db.execQuery(QStringLiteral("SELECT 0, count(*) FROM t"));
    EXPECT_EQ(count.fieldValue(1).toInt(), static_cast<int>(std::size(texts)));
    EXPECT_EQ(thrownBy([&] {
                  m_db.execQuery(QStringLiteral("SELECT ?"), {QStringLiteral("a"), QStringLiteral("b")});
              }).errorCode(),
              25); // more values than placeholders
}

} // namespace
