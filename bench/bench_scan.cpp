// Scanning a card of 5,000 recordings in 100 folders against `find` listing the same tree, both
// timed in this run on this machine. The scan runs twice: on a card without info databases and
// with one in every folder (a memo row for each recording, a bookmark for every other one). With
// databases the scan is also held against a floor: `find` plus, for each folder, one bare SQLite
// transaction running the same UPDATE and DELETE statements through the C API; and the syncs
// (fsync, fdatasync) the scan makes are counted in this process.
//
//   bench_scan [folder]    (default: a temporary folder)
#include "recordings/catalogue.h"
#include "recordings/cppsqlite3.h"
#include "recordings/infodatabase.h"
#include "recordings/recordingnames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

#include <dlfcn.h>

using namespace talvo;

namespace {

std::atomic<int> g_syncs{0};

template<typename Fn>
Fn nextDefinition(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// Every sync of this process goes through here (SQLite's among them) and is counted.
extern "C" int fsync(int fd)
{
    static const auto real = nextDefinition<int (*)(int)>("fsync");
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = nextDefinition<int (*)(int)>("fdatasync");
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return real(fd);
}

namespace {

constexpr int kFolders = 100;
constexpr int kPerFolder = 50;
constexpr int kFindRuns = 7;
constexpr int kScanRuns = 7;
constexpr int kScanRunsWithDatabases = 5;
constexpr double kGoal = 3;
constexpr double kDatabaseGoal = 1.5;
constexpr int kSyncsPerFolderGoal = 4;

QString folderName(int folder)
{
    return QStringLiteral("REC%1").arg(folder, 3, 10, QLatin1Char('0'));
}

// Layout C names, one minute apart, so the folders arrive in time order as on a camera's card.
QString fileName(int folder, int file)
{
    const int minutes = folder * kPerFolder + file;
    return QString::asprintf("201305%02d_%02d%02d00_%cF.mp4", 10 + minutes / (24 * 60), minutes / 60 % 24,
                             minutes % 60, "IEP"[file % 3]);
}

bool buildCard(const QString& root)
{
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString dir = root + folderName(folder);
        if (!QDir().mkpath(dir))
            return false;
        for (int file = 0; file < kPerFolder; ++file) {
            QFile f(dir + QLatin1Char('/') + fileName(folder, file));
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
    }
    QFile settings(root + QLatin1String("setup.cfg"));
    return settings.open(QIODevice::WriteOnly);
}

// Every folder gets its database as the viewer leaves it after use: a memo row for each
// recording and a bookmark for every other one.
bool addInfoDatabases(const QString& root)
{
    try {
        for (int folder = 0; folder < kFolders; ++folder) {
            const QString relative = folderName(folder);
            InfoDatabase viewer;
            viewer.LoadRecordingInfo(root, MakeRecordingEntry(relative, fileName(folder, 0)), 60);
            viewer.close();

            CppSQLite3DB db;
            db.open(InfoFilePath(root, relative + QLatin1Char('/')));
            db.execQuery(QStringLiteral("begin"));
            for (int file = 0; file < kPerFolder; ++file) {
                const QString recId = RecIdText(RecIdOfName(fileName(folder, file)));
                if (file > 0)
                    db.execQuery(
                        QStringLiteral("INSERT INTO veltra_tbl_rec_memo ( RecId, RecMemo ) VALUES ( ?, '' )"),
                        {recId});
                if (file % 2 == 0)
                    db.execQuery(
                        QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( ?, '010', '' )"),
                        {recId});
            }
            db.execQuery(QStringLiteral("commit"));
            db.close();
        }
    } catch (const CppSQLite3Exception& e) {
        std::fprintf(stderr, "bench_scan: %s\n", qPrintable(e.errorMessage()));
        return false;
    }
    return true;
}

// The floor of the scan with databases: for each folder, its database opened and, in one
// transaction, the two stamping UPDATEs of each of its recordings and the two DELETEs of the
// purge, through SQLite's C API with nothing around them.
bool bareTransactions(const QString& root, qint32 stamp)
{
    for (int folder = 0; folder < kFolders; ++folder) {
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(InfoFilePath(root, folderName(folder) + QLatin1Char('/')));
        if (sqlite3_open(path.constData(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            return false;
        }
        QByteArray sql = "BEGIN;";
        for (int file = 0; file < kPerFolder; ++file) {
            const QByteArray recId = RecIdText(RecIdOfName(fileName(folder, file))).toLatin1();
            for (const char* table : {"veltra_tbl_rec_memo", "veltra_tbl_rec_bookmark"})
                sql += QByteArray("UPDATE ") + table + " SET ReadId = '" + QByteArray::number(stamp) +
                       "' WHERE RecId = '" + recId + "';";
        }
        for (const char* table : {"veltra_tbl_rec_memo", "veltra_tbl_rec_bookmark"})
            sql +=
                QByteArray("DELETE FROM ") + table + " WHERE ReadId != '" + QByteArray::number(stamp) + "';";
        sql += "COMMIT;";
        const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!ok)
            return false;
    }
    return true;
}

double bestMs(int runs, const std::function<bool()>& work)
{
    double best = -1;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

bool runFind(const QString& root)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.setStandardErrorFile(QProcess::nullDevice());
    find.start(QStringLiteral("find"), {root});
    return find.waitForFinished(60000) && find.exitStatus() == QProcess::NormalExit && find.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString root = base + QLatin1String("/card/");
    if (QDir(root).exists() || !buildCard(root)) {
        std::fprintf(stderr, "bench_scan: cannot build a fresh card in %s\n", qPrintable(root));
        return 1;
    }
    const int expected = kFolders * kPerFolder;

    const auto scanOnce = [&root, expected] {
        CatalogueScanner scanner;
        RecordingCatalogue catalogue;
        return scanner.ScanRecordings(root, catalogue) == expected;
    };

    runFind(root); // warm the directory cache for both sides alike
    const double findMs = bestMs(kFindRuns, [&root] { return runFind(root); });
    const double plainMs = bestMs(kScanRuns, scanOnce);
    if (findMs <= 0 || plainMs <= 0) {
        std::fprintf(stderr, "bench_scan: %s failed\n", findMs <= 0 ? "find" : "the scan");
        return 1;
    }
    if (!addInfoDatabases(root))
        return 1;
    g_syncs.store(0);
    if (!scanOnce()) {
        std::fprintf(stderr, "bench_scan: the scan with info databases failed\n");
        return 1;
    }
    const int syncs = g_syncs.load();
    const double withDatabasesMs = bestMs(kScanRunsWithDatabases, scanOnce);
    const double findAgainMs = bestMs(kFindRuns, [&root] { return runFind(root); });
    const qint32 stamp = CurrentScanStamp();
    const double bareMs =
        bestMs(kScanRunsWithDatabases, [&root, stamp] { return bareTransactions(root, stamp); });
    if (withDatabasesMs <= 0 || findAgainMs <= 0 || bareMs <= 0) {
        std::fprintf(stderr, "bench_scan: the scan with info databases or its floor failed\n");
        return 1;
    }
    const double floorMs = findAgainMs + bareMs;

    std::printf("card: %d recordings in %d folders under %s\n", expected, kFolders, qPrintable(root));
    std::printf("find: %.2f ms (best of %d), with info databases on the card %.2f ms\n", findMs, kFindRuns,
                findAgainMs);
    std::printf("scan with info databases: %.1f ms (best of %d), ratio to find %.1f; floor (find + one bare "
                "transaction per folder) %.1f ms\n",
                withDatabasesMs, kScanRunsWithDatabases, withDatabasesMs / findAgainMs, floorMs);
    std::printf(
        "syncs made by one scan with info databases: %d, %.1f per folder with a database (goal <= %d)\n",
        syncs, static_cast<double>(syncs) / kFolders, kSyncsPerFolderGoal);
    if (syncs == 0)
        std::printf("warning: no sync was counted; the count does not reach SQLite's calls here\n");
    std::printf("scan with info databases: ratio %.2f (goal <= %.1f)\n", withDatabasesMs / floorMs,
                kDatabaseGoal);
    std::printf("scan without info databases: %.2f ms (best of %d)\n", plainMs, kScanRuns);
    std::printf("scan: ratio %.2f (goal <= %.0f)\n", plainMs / findMs, kGoal);
    return 0;
}
