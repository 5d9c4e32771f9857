#pragma once
// A thin wrapper over SQLite's UTF-16 interface: a connection, a result cursor and the one
// exception type allowed to cross module boundaries. Callers catch CppSQLite3Exception around
// each transaction; nothing here reports to the user.

#include <QString>

#include <atomic>

#include <initializer_list>

struct sqlite3;
struct sqlite3_stmt;

namespace talvo {

// Codes the wrapper raises itself, beside SQLite's own result codes.
constexpr int kCppSQLiteError = 1000;
constexpr int kDefaultBusyTimeoutMs = 60000;
// Work one statement may do before it is interrupted (SQLITE_INTERRUPT), in units of
// kWorkUnitSteps virtual-machine steps: about a hundred million steps, seconds of work, far more
// than any statement of an info database needs, and an end to a file crafted to run for ever.
constexpr int kWorkUnitSteps = 1000;
constexpr int kDefaultWorkLimit = 100000;

class CppSQLite3Exception
{
public:
    // The message reads "<code name>[<code>]: <text>".
    CppSQLite3Exception(int errorCode, const QString& text);
    CppSQLite3Exception(const CppSQLite3Exception&) = default;
    CppSQLite3Exception& operator=(const CppSQLite3Exception&) = default;
    virtual ~CppSQLite3Exception();

    int errorCode() const { return m_code; }
    const QString& errorMessage() const { return m_message; }

    // "SQLITE_OK" ... "SQLITE_DONE", "CPPSQLITE_ERROR"; "UNKNOWN_ERROR" for codes without a name.
    static QString errorCodeAsString(int errorCode);

private:
    int m_code;
    QString m_message;
};

// A result cursor positioned on the current row. It owns its statement: moving a cursor hands
// the statement over, and destroying one finalizes it with any error ignored.
class CppSQLite3Query
{
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof);
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    ~CppSQLite3Query();

    bool eof() const { return m_eof; }
    int numFields() const { return m_columns; }

    // Steps to the next row; at the end eof() turns true. A failed step finalizes the statement.
    void nextRow();

    // The text of a column of the current row; a NULL column reads as a null text.
    QString fieldValue(int field) const;

    void finalize();

private:
    void checkStatement() const;
    void finalizeQuietly() noexcept;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_eof = true;
    int m_columns = 0;
    bool m_ownsStatement = false;
};

class CppSQLite3DB
{
public:
    CppSQLite3DB() = default;
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    ~CppSQLite3DB();

    // Opens (and, when missing, creates) the database file. An open database is closed first.
    // Files on a card are outside input, so the connection is defensive: the schema is not
    // trusted, triggers and views do not run, nothing writes the file behind SQLite's back, a
    // link is not followed, and every statement's work is bounded.
    void open(const QString& path);
    // Closes the connection. Even when SQLite reports an error the object is closed afterwards
    // (the connection then goes as soon as its last statement is finalized).
    void close();
    bool isOpen() const { return m_db != nullptr; }

    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    // A flag (another thread's "stop") that ends a wait for a locked file, and a statement under
    // way, as soon as it is set: the statement then fails as a busy or interrupted one.
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    // For tests: a smaller bound on each statement's work (in kWorkUnitSteps).
    void setWorkLimit(int units) { m_workLimit = units; }
    int busyTimeout() const { return m_busyTimeoutMs; }

    // Prepares and steps sql once; every statement goes through here, "begin" and "commit" too.
    // textParameters are bound to the statement's "?" placeholders in order, so outside text
    // never becomes part of the SQL itself.
    CppSQLite3Query execQuery(const QString& sql, std::initializer_list<QString> textParameters = {});

    // Runs every statement of a UTF-8 script in turn (no parameters, no rows); stops at the first
    // error and throws it. For long runs of fixed statements, where compiling each one apart
    // from its text would cost more than running it.
    void execScript(const QByteArray& utf8Sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

private:
    sqlite3_stmt* compile(const QString& sql, std::initializer_list<QString> textParameters);

    static int onProgress(void* self);
    static int onBusy(void* self, int waits);
    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    sqlite3* m_db = nullptr;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    int m_workLimit = kDefaultWorkLimit;
    int m_work = 0; // units the running statement has used
    const std::atomic<bool>* m_stop = nullptr;
};

} // namespace talvo
