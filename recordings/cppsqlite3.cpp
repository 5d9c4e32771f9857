/*
 * Carries Unicode SQL to SQLite and turns its result codes into exceptions. The connection
 * compiles a statement, binds the texts and takes the first step itself, so a cursor handed back
 * already stands on its first row or at its end. From there the cursor owns the statement and
 * steps it on, while still using the connection for error texts. The connection's work counter and
 * stop flag are read by callbacks that SQLite calls in the middle of a step, so both reach into
 * running queries as well as scripts.
 */
#include "recordings/cppsqlite3.h"

#include <sqlite3.h>

#include <iterator>
#include <utility>

namespace talvo {
namespace {

// With the v2 prepare SQLite re-prepares a statement after a schema change by itself; this loop
// only covers a schema that keeps changing under us, and must not spin for ever.
constexpr int kSchemaAttempts = 8;

// SQLite keeps only the latest error of a connection, so this has to be read before another call
// on the same handle replaces it.
QString connectionMessage(sqlite3* db)
{
    const void* text = sqlite3_errmsg16(db);
    return text ? QString::fromUtf16(static_cast<const char16_t*>(text)) : QString();
}

[[noreturn]] void throwWrapperError(const char16_t* text)
{
    throw CppSQLite3Exception(kCppSQLiteError, QString::fromUtf16(text));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CppSQLite3Exception

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const QString& text)
    : m_code(errorCode), m_message(errorCodeAsString(errorCode) + QLatin1Char('[') +
                                   QString::number(errorCode) + QLatin1String("]: ") + text)
{}

CppSQLite3Exception::~CppSQLite3Exception() = default;

QString CppSQLite3Exception::errorCodeAsString(int errorCode)
{
    // The position in the table is the code, so the order must not change: SQLITE_BUSY is 5 and
    // stands sixth. The table ends at 25; the row and done codes, 100 and 101, lie far beyond it
    // and are handled in the switch.
    static constexpr const char* kNames[] = {
        "SQLITE_OK",       "SQLITE_ERROR",   "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",  "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",   "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",  "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE",
    };
    if (errorCode >= 0 && errorCode < static_cast<int>(std::size(kNames)))
        return QLatin1String(kNames[errorCode]);
    switch (errorCode) {
    case SQLITE_ROW:
        return QStringLiteral("SQLITE_ROW");
    case SQLITE_DONE:
        return QStringLiteral("SQLITE_DONE");
    case kCppSQLiteError:
        return QStringLiteral("CPPSQLITE_ERROR");
    default:
        return QStringLiteral("UNKNOWN_ERROR");
    }
}

// ---------------------------------------------------------------------------------------------
// CppSQLite3Query

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof)
    : m_db(db), m_statement(statement), m_eof(eof),
      m_columns(statement ? sqlite3_column_count(statement) : 0), m_ownsStatement(true)
{}

// The source loses its statement and so finalizes nothing when destroyed, but it keeps its old end
// flag and column count. Reading or stepping it afterwards throws.
CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(other.m_db), m_statement(std::exchange(other.m_statement, nullptr)), m_eof(other.m_eof),
      m_columns(other.m_columns), m_ownsStatement(other.m_ownsStatement)
{}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other) {
        // The statement held so far must go before its pointer is overwritten, or it would leak.
        // On a self-assignment this would free the very statement to be kept, hence the check
        // above.
        finalizeQuietly();
        m_db = other.m_db;
        m_statement = std::exchange(other.m_statement, nullptr);
        m_eof = other.m_eof;
        m_columns = other.m_columns;
        m_ownsStatement = other.m_ownsStatement;
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query()
{
    finalizeQuietly();
}

void CppSQLite3Query::checkStatement() const
{
    if (!m_statement)
        throwWrapperError(u"Null Virtual Machine pointer");
}

void CppSQLite3Query::nextRow()
{
    checkStatement();
    // Stepping past the end would start the statement over.
    if (m_eof)
        return;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    if (result == SQLITE_ROW)
        return;
    // With the statement gone, the end flag stays false, so a loop that catches the error and
    // steps again gets the null-pointer exception instead of a row.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    throw CppSQLite3Exception(result, connectionMessage(m_db));
}

QString CppSQLite3Query::fieldValue(int field) const
{
    checkStatement();
    if (field < 0 || field >= m_columns)
        throwWrapperError(u"Invalid field index requested");
    const void* text = sqlite3_column_text16(m_statement, field);
    if (!text)
        return QString();
    // By length, not up to the first zero: a stored text comes back exactly as it went in.
    const int bytes = sqlite3_column_bytes16(m_statement, field);
    // The length comes in bytes and QString wants UTF-16 units: 10 bytes are 5 units.
    return QString::fromUtf16(static_cast<const char16_t*>(text), bytes / 2);
}

void CppSQLite3Query::finalize()
{
    if (m_statement && m_ownsStatement) {
        const int result = sqlite3_finalize(m_statement);
        // Cleared before the throw, so that the destructor doesn't finalize the same statement a
        // second time.
        m_statement = nullptr;
        if (result != SQLITE_OK)
            throw CppSQLite3Exception(result, connectionMessage(m_db));
    }
    m_statement = nullptr;
}

void CppSQLite3Query::finalizeQuietly() noexcept
{
    if (m_statement && m_ownsStatement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

// ---------------------------------------------------------------------------------------------
// CppSQLite3DB

CppSQLite3DB::~CppSQLite3DB()
{
    // The v2 close never fails: should a cursor still hold a statement, the connection goes once
    // that is finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
}

void CppSQLite3DB::open(const QString& path)
{
    // Should closing the old database throw, the new one is not opened at all.
    close();
    sqlite3* db = nullptr;
    const QByteArray utf8Path = path.toUtf8();
    const int result =
        sqlite3_open_v2(utf8Path.constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (result != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails; it holds the error text and still
        // has to be closed. Without a handle the text stays empty, and closing null does nothing.
        // The member is set only on success, so a failed open leaves the object closed.
        const QString message = db ? connectionMessage(db) : QString();
        sqlite3_close(db);
        throw CppSQLite3Exception(result, message);
    }
    m_db = db;
    // Both callbacks get this object's address, which stays good because the class can be neither
    // copied nor moved.
    sqlite3_busy_handler(m_db, &CppSQLite3DB::onBusy, this);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_progress_handler(m_db, kWorkUnitSteps, &CppSQLite3DB::onProgress, this);
}

int CppSQLite3DB::onProgress(void* self)
{
    auto* db = static_cast<CppSQLite3DB*>(self);
    // A nonzero return interrupts the statement. With a limit of 2, the first two calls let it run
    // on and the third stops it.
    return ++db->m_work > db->m_workLimit || db->stopped() ? 1 : 0;
}

int CppSQLite3DB::onBusy(void* self, int waits)
{
    // Short naps instead of SQLite's own timeout, so that a stop is heard within one of them
    // rather than after the whole wait (a minute per locked file when closing during a scan).
    constexpr int kNapMs = 20;
    const auto* db = static_cast<const CppSQLite3DB*>(self);
    // SQLite passes how often it has already called for this lock. At the default 60000 ms, calls
    // 0 to 2999 each nap 20 ms and call 3000 gives up. The product is 64 bits wide so that it
    // can't overflow.
    if (db->stopped() || qint64(waits) * kNapMs >= db->m_busyTimeoutMs)
        return 0;
    sqlite3_sleep(kNapMs);
    return 1;
}

void CppSQLite3DB::close()
{
    if (!m_db)
        return;
    // The plain close refuses while a statement is still unfinalized, which is how a forgotten
    // cursor gets reported here.
    const int result = sqlite3_close(m_db);
    if (result != SQLITE_OK) {
        // Left open, the handle would be reused by the next open() for another file.
        const QString message = connectionMessage(m_db);
        sqlite3_close_v2(std::exchange(m_db, nullptr));
        throw CppSQLite3Exception(result, message);
    }
    m_db = nullptr;
}

// Opens no transaction of its own: when a statement fails, the ones before it keep their effect
// unless the script began one.
void CppSQLite3DB::execScript(const QByteArray& utf8Sql)
{
    if (!m_db)
        throwWrapperError(u"Database not open");
    // Statement by statement, so each one's work is bounded on its own.
    const char* next = utf8Sql.constData();
    while (next && *next) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        m_work = 0;
        const int prepared = sqlite3_prepare_v2(m_db, next, -1, &statement, &tail);
        if (prepared != SQLITE_OK)
            throw CppSQLite3Exception(prepared, connectionMessage(m_db));
        // Moves on before the blank check below; otherwise a comment would be compiled again and
        // again.
        next = tail;
        if (!statement) // blanks or a comment
            continue;
        int stepped = sqlite3_step(statement);
        while (stepped == SQLITE_ROW)
            stepped = sqlite3_step(statement);
        if (stepped != SQLITE_DONE) {
            // Taken before the finalize, which may change the connection's error.
            const QString message = connectionMessage(m_db);
            sqlite3_finalize(statement);
            throw CppSQLite3Exception(stepped, message);
        }
        sqlite3_finalize(statement);
    }
}

int CppSQLite3DB::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

// Compiles the first statement only; text after its semicolon is ignored. The caller has to
// finalize what it gets.
sqlite3_stmt* CppSQLite3DB::compile(const QString& sql, std::initializer_list<QString> textParameters)
{
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare16_v2(m_db, sql.utf16(), -1, &statement, nullptr);
    if (result != SQLITE_OK)
        throw CppSQLite3Exception(result, connectionMessage(m_db));
    // SQLite numbers placeholders from 1.
    int index = 1;
    for (const QString& text : textParameters) {
        // The size is in bytes, two per UTF-16 unit. SQLite makes its own copy because the cursor
        // may go on stepping after the caller's strings are gone.
        const int bound = sqlite3_bind_text16(statement, index++, text.utf16(),
                                              static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        if (bound != SQLITE_OK) {
            const QString message = connectionMessage(m_db);
            sqlite3_finalize(statement);
            throw CppSQLite3Exception(bound, message);
        }
    }
    return statement;
}

CppSQLite3Query CppSQLite3DB::execQuery(const QString& sql, std::initializer_list<QString> textParameters)
{
    if (!m_db)
        throwWrapperError(u"Database not open");
    for (int attempt = 1;; ++attempt) {
        // Reset for each attempt, but not in nextRow(): rows fetched later go on counting against
        // the same limit until another statement starts on this connection.
        m_work = 0;
        sqlite3_stmt* statement = compile(sql, textParameters);
        if (!statement) // only blanks or a comment: nothing to run
            return CppSQLite3Query(m_db, nullptr, true);
        const int stepped = sqlite3_step(statement);
        if (stepped == SQLITE_DONE)
            return CppSQLite3Query(m_db, statement, true);
        if (stepped == SQLITE_ROW)
            return CppSQLite3Query(m_db, statement, false);
        const int finalized = sqlite3_finalize(statement);
        // Finalizing normally repeats the error of the failed step; the step's own code is kept
        // for when it reports none.
        const int result = finalized != SQLITE_OK ? finalized : stepped;
        // Only a schema change is tried again, with a fresh compile; the eighth such failure is
        // thrown like any other error.
        if (result != SQLITE_SCHEMA || attempt >= kSchemaAttempts)
            throw CppSQLite3Exception(result, connectionMessage(m_db));
    }
}

} // namespace talvo
