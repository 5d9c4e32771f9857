// The folder scan on real folder trees: which files become entries, in which order, which
// folders go, and how the info databases are stamped and purged.
#include "infotestutil.h"
#include "recordings/catalogue.h"
#include "recordings/infodatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace talvo;
using namespace talvo::testutil;

namespace {

constexpr qint32 kStamp = 1700000000;

// Another program (the sqlite3 shell) holding the database at path in an exclusive transaction
// until its standard input closes.
void HoldLocked(QProcess& holder, const QString& path)
{
    holder.start(QStringLiteral("sqlite3"), {path});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    ASSERT_TRUE(holder.waitForReadyRead(10000));
}

class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path() + QLatin1String("/card/");
        ASSERT_TRUE(QDir().mkpath(m_root));
    }

    // Creates the empty file (and its folders) at root + relativePath.
    void touch(const QString& relativePath)
    {
        const QString path = m_root + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, QByteArray());
    }
    void touch(const QStringList& relativePaths)
    {
        for (const QString& path : relativePaths)
            touch(path);
    }
    void mkdir(const QString& relativePath) { ASSERT_TRUE(QDir().mkpath(m_root + relativePath)); }
    bool exists(const QString& relativePath) const { return QFileInfo::exists(m_root + relativePath); }

    int scan()
    {
        CatalogueScanner scanner([] { return kStamp; });
        return scanner.ScanRecordings(m_root, m_catalogue);
    }

    // Each entry as "<folder prefix><stem>.<extension> <kind> <RecId>".
    QStringList entries() const
    {
        QStringList lines;
        for (const RecordingEntry& e : m_catalogue)
            lines << e.folderPrefix + e.stem + QLatin1Char('.') + e.extension + QLatin1Char(' ') +
                         QString::number(static_cast<int>(e.kind)) + QLatin1Char(' ') + RecIdText(e.recId);
        return lines;
    }

    QTemporaryDir m_dir;
    QString m_root;
    RecordingCatalogue m_catalogue;
};

TEST_F(CatalogueTest, TakesEveryLayoutAndKindInRecIdOrder)
{
    touch({QStringLiteral("H130512_142233_E.mp4"), QStringLiteral("130511_080000_PF.MP4"),
           QStringLiteral("Normal/20130510_235959_IF.mp4"), QStringLiteral("Event/20130513_000001_EF.avi"),
           QStringLiteral("Event/20130513_000002_EF.AVI"), QStringLiteral("Parking/130514_010203_MF.mp4"),
           // Not recordings: wrong length or extension case, and the camera's other files.
           QStringLiteral("130512_142233_EF.avi"), QStringLiteral("130512_142233_EF.Mp4"),
           QStringLiteral("setup.cfg"), QStringLiteral("Normal/20130510_235959_IF.mp4.tmp")});
    EXPECT_EQ(scan(), 6);
    EXPECT_EQ(entries(), QStringList({
                             QStringLiteral("Normal/20130510_235959_IF.mp4 0 130510235959"),
                             QStringLiteral("130511_080000_PF.MP4 2 130511080000"),
                             QStringLiteral("H130512_142233_E.mp4 1 130512142233"),
                             QStringLiteral("Event/20130513_000001_EF.avi 1 130513000001"),
                             QStringLiteral("Event/20130513_000002_EF.AVI 0 130513000002"),
                             QStringLiteral("Parking/130514_010203_MF.mp4 2 130514010203"),
                         }));

    // The next scan replaces the catalogue.
    QFile::remove(m_root + QLatin1String("H130512_142233_E.mp4"));
    EXPECT_EQ(scan(), 5);
}

TEST_F(CatalogueTest, AMomentsFilesOfACameraWithAFilePerCameraAreOneLineBesideTheDescribedNames)
{
    const QStringList described = {QStringLiteral("H130512_142233_E.mp4"), QStringLiteral("130511_080000_PF.MP4"),
                                   QStringLiteral("Normal/20130510_235959_IF.mp4")};
    touch(described);
    ASSERT_EQ(scan(), 3);
    const QStringList before = entries();

    touch({QStringLiteral("Normal/20130510_235959_IR.mp4"), QStringLiteral("20130512_090000_NF.mp4"),
           QStringLiteral("20130512_090001_NR.mp4"), QStringLiteral("20130512_093000_NR.mp4"),
           QStringLiteral("DCIM/Movie/2013_0512_100000_0007F.MP4"),
           QStringLiteral("DCIM/Movie/2013_0512_100000_0007R.MP4"),
           QStringLiteral("DCIM/RO/2013_0512_100500_0008F.MP4"), QStringLiteral("Front/130512_110000_001_FH.MP4"),
           QStringLiteral("Front/130512_110000_001_FL.MP4"), QStringLiteral("Front/130512_110000_001_RH.MP4")});
    EXPECT_EQ(scan(), 8);
    EXPECT_EQ(entries(), QStringList({
                             QStringLiteral("Normal/20130510_235959_IF.mp4 0 130510235959"),
                             QStringLiteral("130511_080000_PF.MP4 2 130511080000"),
                             QStringLiteral("20130512_090000_NF.mp4 0 130512090000"),
                             QStringLiteral("20130512_093000_NR.mp4 0 130512093000"),
                             QStringLiteral("DCIM/Movie/2013_0512_100000_0007F.MP4 0 130512100000"),
                             QStringLiteral("DCIM/RO/2013_0512_100500_0008F.MP4 1 130512100500"),
                             QStringLiteral("Front/130512_110000_001_FH.MP4 0 130512110000"),
                             QStringLiteral("H130512_142233_E.mp4 1 130512142233"),
                         }));
    QStringList rears;
    for (const RecordingEntry& e : m_catalogue)
        rears << (e.rearStem.isEmpty() ? QString() : e.rearStem + QLatin1Char('.') + e.rearExtension);
    EXPECT_EQ(rears, QStringList({QStringLiteral("20130510_235959_IR.mp4"), QString(),
                                  QStringLiteral("20130512_090001_NR.mp4"), QString(),
                                  QStringLiteral("2013_0512_100000_0007R.MP4"), QString(),
                                  QStringLiteral("130512_110000_001_RH.MP4"), QString()}));
    EXPECT_EQ(RecordingRearFilePath(m_root, m_catalogue[0]), m_root + QStringLiteral("Normal/20130510_235959_IR.mp4"));

    // The described names' lines are what they were.
    for (const QString& line : before)
        EXPECT_TRUE(entries().contains(line)) << line.toStdString();

    // A moment's bookmark and memo are kept under its date and time in its own folder's info
    // file, and found there again after another scan.
    const RecordingEntry moment = m_catalogue[4];
    {
        InfoDatabase info;
        EXPECT_FALSE(info.LoadRecordingInfo(m_root, moment, 60).has_value()) << "no memo yet";
        ASSERT_EQ(info.InsertBookmark(7), 1);
        ASSERT_EQ(info.UpdateMemo(QStringLiteral("both cameras")), 1);
    }
    EXPECT_TRUE(QFileInfo::exists(m_root + QStringLiteral("DCIM/Movie/info")));
    ASSERT_EQ(scan(), 8);
    InfoDatabase again;
    EXPECT_EQ(again.LoadRecordingInfo(m_root, m_catalogue[4], 60), QStringLiteral("both cameras"));
    EXPECT_EQ(again.bookmarkMarks()[7], 1);
    EXPECT_EQ(again.bookmarkMarks()[6], 0);
}

TEST_F(CatalogueTest, OfTwoFilesWithOneStemOnlyTheFirstListedIsTaken)
{
    struct Case
    {
        QStringList files;
        QStringList taken;
    };
    const Case cases[] = {
        {{QStringLiteral("20130512_142233_EF.mp4"), QStringLiteral("20130512_142233_EF.avi")},
         {QStringLiteral("20130512_142233_EF.avi")}},
        {{QStringLiteral("130512_142233_EF.mp4"), QStringLiteral("130512_142233_EF.MP4")},
         {QStringLiteral("130512_142233_EF.MP4")}},
        // Layout A remembers the stem without "H", so its twin is taken as well.
        {{QStringLiteral("H130512_142233_E.mp4"), QStringLiteral("H130512_142233_E.MP4")},
         {QStringLiteral("H130512_142233_E.MP4"), QStringLiteral("H130512_142233_E.mp4")}},
        // Each folder listing keeps its own key.
        {{QStringLiteral("130512_142233_EF.mp4"), QStringLiteral("X/130512_142233_EF.mp4")},
         {QStringLiteral("130512_142233_EF.mp4"), QStringLiteral("X/130512_142233_EF.mp4")}},
        // Different stems are all taken.
        {{QStringLiteral("20130512_142233_EF.avi"), QStringLiteral("20130512_142234_EF.avi")},
         {QStringLiteral("20130512_142233_EF.avi"), QStringLiteral("20130512_142234_EF.avi")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(QLatin1Char(' ')).toStdString());
        QDir(m_root).removeRecursively();
        touch(c.files);
        scan();
        QStringList taken;
        for (const RecordingEntry& e : m_catalogue)
            taken << e.folderPrefix + e.stem + QLatin1Char('.') + e.extension;
        EXPECT_EQ(taken, c.taken);
    }
}

TEST_F(CatalogueTest, ThreeLevelsDeepAndShortFolderNamesOnly)
{
    touch({QStringLiteral("L1/L2/L3/130512_000003_IF.mp4"),
           QStringLiteral("L1/L2/L3/L4/130512_000004_IF.mp4"),      // fourth level: never scanned
           QStringLiteral("sixteen_chars_16/130512_000016_IF.mp4"), // 16 characters: entered
           QStringLiteral("seventeen_chars17/130512_000017_IF.mp4")});
    EXPECT_EQ(scan(), 2);
    EXPECT_EQ(entries(),
              QStringList({QStringLiteral("L1/L2/L3/130512_000003_IF.mp4 0 130512000003"),
                           QStringLiteral("sixteen_chars_16/130512_000016_IF.mp4 0 130512000016")}));
    EXPECT_TRUE(exists(QStringLiteral("L1/L2/L3/L4/130512_000004_IF.mp4")));
    EXPECT_TRUE(exists(QStringLiteral("seventeen_chars17/130512_000017_IF.mp4")));

    // A folder holding only a folder it does not enter still counts as not empty.
    QDir(m_root).removeRecursively();
    mkdir(QStringLiteral("L1/L2/L3/L4"));
    mkdir(QStringLiteral("Other/seventeen_chars17"));
    touch(QStringLiteral("L1/L2/L3/info"));
    touch(QStringLiteral("Other/info"));
    EXPECT_EQ(scan(), 0);
    EXPECT_TRUE(exists(QStringLiteral("L1/L2/L3/info")));
    EXPECT_TRUE(exists(QStringLiteral("L1/L2/L3/L4")));
    EXPECT_TRUE(exists(QStringLiteral("Other/info")));
}

TEST_F(CatalogueTest, FoldersWithoutRecordingsLoseTheirInfoAndGoWhenEmpty)
{
    touch({QStringLiteral("130512_142233_EF.mp4"), QStringLiteral("OnlyInfo/info"),
           QStringLiteral("Settings/info"), QStringLiteral("Settings/setup.cfg"),
           QStringLiteral("Settings/info.bak"), QStringLiteral("Nested/Empty/info"),
           QStringLiteral("Kept/info"), QStringLiteral("Kept/130512_150000_EF.mp4")});
    EXPECT_EQ(scan(), 2);
    EXPECT_FALSE(exists(QStringLiteral("OnlyInfo")));
    EXPECT_FALSE(exists(QStringLiteral("Settings/info")));
    EXPECT_TRUE(exists(QStringLiteral("Settings/setup.cfg")));
    EXPECT_TRUE(exists(QStringLiteral("Settings/info.bak")));
    EXPECT_FALSE(exists(QStringLiteral("Nested/Empty")));
    EXPECT_TRUE(exists(QStringLiteral("Nested"))); // it had a sub-folder when it was listed
    EXPECT_TRUE(exists(QStringLiteral("Kept/info")));

    // A root without anything but its info database goes as well.
    QDir(m_root).removeRecursively();
    touch(QStringLiteral("info"));
    EXPECT_EQ(scan(), 0);
    EXPECT_TRUE(m_catalogue.empty());
    EXPECT_FALSE(exists(QString()));
    // And a root that is not there is simply empty.
    EXPECT_EQ(scan(), 0);
}

TEST_F(CatalogueTest, EqualRecIdsKeepTheirCollectionOrder)
{
    // Collected in name order: A (newer) before B (older); the two B entries and the two layouts
    // of 14:22:33 share their RecIds.
    touch({QStringLiteral("A/130512_142233_EF.mp4"), QStringLiteral("A/H130512_142233_P.mp4"),
           QStringLiteral("A/130512_142240_EF.mp4"), QStringLiteral("B/130510_000000_IF.mp4"),
           QStringLiteral("B/20130510_000000_EF.avi"), QStringLiteral("C/130512_142233_MF.mp4")});
    EXPECT_EQ(scan(), 6);
    EXPECT_EQ(entries(), QStringList({
                             QStringLiteral("B/130510_000000_IF.mp4 0 130510000000"),
                             QStringLiteral("B/20130510_000000_EF.avi 1 130510000000"),
                             QStringLiteral("A/130512_142233_EF.mp4 1 130512142233"),
                             QStringLiteral("A/H130512_142233_P.mp4 2 130512142233"),
                             QStringLiteral("C/130512_142233_MF.mp4 2 130512142233"),
                             QStringLiteral("A/130512_142240_EF.mp4 1 130512142240"),
                         }));
}

// Rows of a folder's database: "<table>|RecId|value|ReadId".
QStringList infoRows(const QString& infoPath)
{
    return Rows(infoPath, QStringLiteral("SELECT 'memo', * FROM veltra_tbl_rec_memo UNION ALL "
                                         "SELECT 'mark', * FROM veltra_tbl_rec_bookmark ORDER BY 1, 2, 3"));
}

void makeInfo(const QString& infoPath, const QStringList& rows)
{
    QStringList statements = CreateTablesSql();
    for (const QString& row : rows)
        statements << row;
    Exec(infoPath, statements);
}

TEST_F(CatalogueTest, StampsPresentRecordingsAndPurgesVanishedOnes)
{
    touch({QStringLiteral("000101_093000_IF.mp4"), QStringLiteral("Sub/130512_142233_EF.mp4")});
    const QString rootInfo = m_root + QLatin1String("info");
    const QString subInfo = m_root + QLatin1String("Sub/info");
    makeInfo(rootInfo,
             {// present, dated 00-01-01: matched only by its twelve-digit text
              QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '000101093000', 'new year', '5' )"),
              QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '000101093000', '003', '' )"),
              // the same recording written short: not ours, purged
              QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '101093000', 'short', '5' )"),
              // vanished: marked by an earlier scan, and a memo never marked (NULL) which stays
              QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )"),
              QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '991231235959', '010', '' )"),
              QStringLiteral("INSERT INTO veltra_tbl_rec_memo ( RecId, RecMemo ) VALUES ( '991231000000', "
                             "'unmarked' )")});
    makeInfo(subInfo,
             {QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'sub', NULL )"),
              QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142234', 'moved', '' )")});

    EXPECT_EQ(scan(), 2);
    EXPECT_EQ(infoRows(rootInfo), QStringList({
                                      QStringLiteral("mark|000101093000|003|1700000000"),
                                      QStringLiteral("memo|000101093000|new year|1700000000"),
                                      QStringLiteral("memo|991231000000|unmarked|<null>"),
                                  }));
    EXPECT_EQ(infoRows(subInfo), QStringList({QStringLiteral("memo|130512142233|sub|1700000000")}));
}

TEST_F(CatalogueTest, NothingIsPurgedWithoutRecordings)
{
    mkdir(QStringLiteral("Empty/Kept"));
    touch(QStringLiteral("Empty/Kept/readme.txt"));
    const QString rootInfo = m_root + QLatin1String("info");
    makeInfo(rootInfo,
             {QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'm', '5' )")});
    EXPECT_EQ(scan(), 0);
    EXPECT_EQ(infoRows(rootInfo), QStringList({QStringLiteral("memo|130512142233|m|5")}));
}

TEST_F(CatalogueTest, FolderWhoseStampFailedIsNotPurged)
{
    // The constraint stands in for any error while stamping (a full card, say): the recording is
    // on the card, so its memo must survive the purge.
    touch({QStringLiteral("Refusing/130512_142233_EF.mp4"), QStringLiteral("Open/130512_142233_EF.mp4")});
    const QStringList rows = {
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'present', '5' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )")};
    testutil::Exec(
        m_root + QLatin1String("Refusing/info"),
        QStringList({QStringLiteral("CREATE TABLE veltra_tbl_rec_bookmark ( RecId VARCHAR(14), "
                                    "TimeIndex VARCHAR(3) NOT NULL, ReadId VARCHAR(12) )"),
                     QStringLiteral("CREATE TABLE veltra_tbl_rec_memo ( RecId VARCHAR(14), RecMemo "
                                    "VARCHAR(300), ReadId VARCHAR(12) CHECK ( ReadId != '1700000000' ) )")}) +
            rows);
    makeInfo(m_root + QLatin1String("Open/info"), rows);

    EXPECT_EQ(scan(), 2);
    EXPECT_EQ(infoRows(m_root + QLatin1String("Refusing/info")),
              QStringList({QStringLiteral("memo|130512142233|present|5"),
                           QStringLiteral("memo|991231235959|gone|5")}));
    EXPECT_EQ(infoRows(m_root + QLatin1String("Open/info")),
              QStringList({QStringLiteral("memo|130512142233|present|1700000000")}));
}

TEST_F(CatalogueTest, ACraftedDatabaseCannotHoldTheScan)
{
    // A trigger that fires itself for ever on every stamp, and a view: neither runs on a card's
    // database, so the scan ends and stamps and purges as usual.
    touch(QStringLiteral("Crafted/130512_142233_EF.mp4"));
    const QString info = m_root + QLatin1String("Crafted/info");
    makeInfo(
        info,
        {QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'present', '5' )"),
         QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )"),
         QStringLiteral("PRAGMA recursive_triggers = ON"),
         QStringLiteral("CREATE TRIGGER forever AFTER UPDATE ON veltra_tbl_rec_memo BEGIN UPDATE "
                        "veltra_tbl_rec_memo SET RecMemo = RecMemo || 'x' WHERE rowid = NEW.rowid; END")});
    EXPECT_EQ(scan(), 1);
    EXPECT_EQ(infoRows(info), QStringList({QStringLiteral("memo|130512142233|present|1700000000")}));
}

// What the scan did to the databases, done the slow way: one transaction per recording (in
// collection order, which the catalogue's RecId order does not change for a folder's rows), then
// one purge per folder. The merged transactions must leave exactly these rows.
void RefreshOneByOne(const QString& root, const RecordingCatalogue& catalogue)
{
    CppSQLite3DB db;
    QStringList folders{QString()};
    for (const RecordingEntry& entry : catalogue) {
        const QString info = InfoFilePath(root, entry.folderPrefix);
        if (QFile::exists(info))
            MarkPresent(db, info, kStamp, entry.recId);
        if (!folders.contains(entry.folderPrefix))
            folders << entry.folderPrefix;
    }
    for (const QString& prefix : folders) {
        if (QFile::exists(InfoFilePath(root, prefix)))
            PurgeAbsent(db, InfoFilePath(root, prefix), kStamp);
    }
}

TEST_F(CatalogueTest, OneTransactionPerFolderLeavesTheRowsOfOnePerRecording)
{
    // Three folders with databases; one RecId in two folders; vanished recordings, a memo row
    // never stamped, bookmarks on present and vanished recordings; a folder without database.
    touch({QStringLiteral("H130512_142233_N.mp4"), QStringLiteral("A/H130512_142233_N.mp4"),
           QStringLiteral("A/H130512_150000_E.mp4"), QStringLiteral("A/B/260101_000000_I0.mp4"),
           QStringLiteral("C/H130601_120000_P.mp4")});
    const QStringList rootRows = {
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'root', '5' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512142233', '004', '' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512150000', 'only in A', '5' )"),
        QStringLiteral(
            "INSERT INTO veltra_tbl_rec_memo ( RecId, RecMemo ) VALUES ( '120101000000', 'never' )")};
    const QStringList aRows = {
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'a copy', '7' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512150000', 'event', '' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512150000', '010', '' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512150000', '015', '' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'vanished', '7' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_bookmark VALUES ( '991231235959', '001', '7' )")};
    const QStringList bRows = {
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '260101000000', 'new year', NULL )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '260101000001', 'gone', '' )")};
    const QStringList infos = {QStringLiteral("info"), QStringLiteral("A/info"), QStringLiteral("A/B/info")};
    for (const auto& [info, rows] : {std::pair{infos[0], rootRows}, {infos[1], aRows}, {infos[2], bRows}})
        makeInfo(m_root + info, rows);

    // The same card twice: scanned, and refreshed one recording at a time.
    const QString reference = m_dir.path() + QLatin1String("/reference/");
    ASSERT_TRUE(QDir().mkpath(reference));
    for (const QString& file :
         {QStringLiteral("info"), QStringLiteral("A/info"), QStringLiteral("A/B/info")}) {
        QDir().mkpath(QFileInfo(reference + file).path());
        ASSERT_TRUE(QFile::copy(m_root + file, reference + file));
    }

    ASSERT_EQ(scan(), 5);
    RefreshOneByOne(reference, m_catalogue);
    for (const QString& info : infos) {
        SCOPED_TRACE(info.toStdString());
        const QStringList rows = infoRows(m_root + info);
        EXPECT_EQ(rows, infoRows(reference + info));
        EXPECT_FALSE(rows.isEmpty());
    }
    // And those rows are the ones meant: present stamped, vanished gone, never stamped kept.
    EXPECT_EQ(infoRows(m_root + infos[1]),
              QStringList({QStringLiteral("mark|130512150000|010|1700000000"),
                           QStringLiteral("mark|130512150000|015|1700000000"),
                           QStringLiteral("memo|130512142233|a copy|1700000000"),
                           QStringLiteral("memo|130512150000|event|1700000000")}));
    EXPECT_TRUE(infoRows(m_root + infos[0]).contains(QStringLiteral("memo|120101000000|never|<null>")));
}

TEST_F(CatalogueTest, AFolderLockedByAnotherProgramKeepsItsRowsAndTheOthersAreRefreshed)
{
    touch({QStringLiteral("Locked/H130512_142233_N.mp4"), QStringLiteral("Open/H130512_142233_N.mp4")});
    const QStringList rows = {
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'present', '5' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )")};
    makeInfo(m_root + QLatin1String("Locked/info"), rows);
    makeInfo(m_root + QLatin1String("Open/info"), rows);

    // Another program holds the database for the whole scan.
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(HoldLocked(holder, m_root + QLatin1String("Locked/info")));

    CatalogueScanner scanner([] { return kStamp; });
    scanner.setBusyTimeout(200); // the real wait is a minute
    EXPECT_EQ(scanner.ScanRecordings(m_root, m_catalogue), 2);
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));

    EXPECT_EQ(infoRows(m_root + QLatin1String("Locked/info")),
              QStringList({QStringLiteral("memo|130512142233|present|5"),
                           QStringLiteral("memo|991231235959|gone|5")}));
    EXPECT_EQ(infoRows(m_root + QLatin1String("Open/info")),
              QStringList({QStringLiteral("memo|130512142233|present|1700000000")}));
}

TEST_F(CatalogueTest, FoldersBehindLinksAreListedButNothingThereIsWrittenOrDeleted)
{
    // Two folders off the card, reached through links on it: one with a recording and a
    // database holding the memo of a vanished one, one with nothing but a database.
    const QString outside = m_dir.path() + QLatin1String("/outside/");
    ASSERT_TRUE(QDir().mkpath(outside + QLatin1String("Recordings")));
    ASSERT_TRUE(QDir().mkpath(outside + QLatin1String("Bare")));
    QFile(outside + QLatin1String("Recordings/130512_142233_EF.mp4")).open(QIODevice::WriteOnly);
    const QStringList rows = {
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'present', '5' )"),
        QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )")};
    makeInfo(outside + QLatin1String("Recordings/info"), rows);
    makeInfo(outside + QLatin1String("Bare/info"), rows);
    const QStringList before = infoRows(outside + QLatin1String("Recordings/info"));
    ASSERT_TRUE(QFile::link(outside + QLatin1String("Recordings"), m_root + QLatin1String("Linked")));
    ASSERT_TRUE(QFile::link(outside + QLatin1String("Bare"), m_root + QLatin1String("Bare")));
    touch(QStringLiteral("H130512_150000_N.mp4"));

    EXPECT_EQ(scan(), 2);
    EXPECT_EQ(entries().filter(QStringLiteral("Linked/")).size(), 1) << "its recording is listed";
    EXPECT_EQ(infoRows(outside + QLatin1String("Recordings/info")), before);
    EXPECT_TRUE(QFile::exists(outside + QLatin1String("Bare/info")));
    EXPECT_TRUE(QFileInfo(m_root + QLatin1String("Bare")).isSymLink());
}

TEST_F(CatalogueTest, StoppingAScanEndsItsWaitForALockedDatabase)
{
    touch(QStringLiteral("Locked/H130512_142233_N.mp4"));
    makeInfo(m_root + QLatin1String("Locked/info"),
             {QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )")});
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(HoldLocked(holder, m_root + QLatin1String("Locked/info")));

    // The scan waits its full minute for the lock unless it is stopped; stopped, it ends within
    // a moment (the bound allows for a slow machine, not for the minute).
    CatalogueScanner scanner([] { return kStamp; });
    QElapsedTimer timer;
    timer.start();
    std::thread scan([&] { scanner.ScanRecordings(m_root, m_catalogue); });
    QThread::msleep(500);
    scanner.Cancel();
    scan.join();
    EXPECT_LT(timer.elapsed(), 10000) << "the stop was not heard while waiting for the lock";
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(infoRows(m_root + QLatin1String("Locked/info")),
              QStringList({QStringLiteral("memo|991231235959|gone|5")}));
}

TEST_F(CatalogueTest, AStoppedScanTouchesNoDatabase)
{
    touch(QStringLiteral("H130512_142233_N.mp4"));
    const QString info = m_root + QLatin1String("info");
    makeInfo(info,
             {QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )")});
    CatalogueScanner scanner([] { return kStamp; });
    scanner.Cancel();
    EXPECT_EQ(scanner.ScanRecordings(m_root, m_catalogue), 0);
    EXPECT_TRUE(m_catalogue.empty());
    EXPECT_EQ(infoRows(info), QStringList({QStringLiteral("memo|991231235959|gone|5")}));
}

} // namespace

namespace {

// Runs the scan as a user whom permissions bind: as root, in a child process that has given its
// rights up. Answers the entry count, or -1 when the scan could not run.
int ScanAsOrdinaryUser(const QString& root, const QString& sharedFolder)
{
    if (::geteuid() != 0) {
        RecordingCatalogue catalogue;
        return CatalogueScanner([] { return kStamp; }).ScanRecordings(root, catalogue);
    }
    // The child needs a way down to the card.
    QFile::setPermissions(sharedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(255);
        RecordingCatalogue catalogue;
        const int count = CatalogueScanner([] { return kStamp; }).ScanRecordings(root, catalogue);
        ::_exit(count);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(CatalogueTest, NamesThatAreNotUtf8AreLeftOutCountedAndKeepTheirFolder)
{
    // A card written by another system: names whose bytes are not UTF-8 come back from the
    // listing with a replacement character and could not be opened by that name. They are
    // never listed, the scan counts them, and their folder's memos and bookmarks stay.
    mkdir(QStringLiteral("A"));
    mkdir(QStringLiteral("B"));
    touch(QStringLiteral("A/H130512_142233_N.mp4"));
    const QByteArray bytes[] = {
        QFile::encodeName(m_root + QStringLiteral("A/")) + "H130512_1500\xff" "0_E.mp4", // Latin-1 "ÿ"
        QFile::encodeName(m_root + QStringLiteral("B/")) + "notes\xc0\xaf.txt", // no recording at all
        QFile::encodeName(m_root + QStringLiteral("B/")) + "20260114_083012_N\xfe.mp4",
    };
    for (const QByteArray& path : bytes) {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ::close(fd);
    }
    WriteFile(m_root + QStringLiteral("B/info"), "memos of B");

    CatalogueScanner scanner([] { return kStamp; });
    EXPECT_EQ(scanner.ScanRecordings(m_root, m_catalogue), 1);
    ASSERT_EQ(m_catalogue.size(), 1u);
    EXPECT_EQ(m_catalogue[0].stem, QStringLiteral("H130512_142233_N"));
    EXPECT_EQ(scanner.unreadableNames(), 2) << "the two that would have been listed";
    EXPECT_EQ(ReadFile(m_root + QStringLiteral("B/info")), QByteArray("memos of B"));
    for (const RecordingEntry& entry : m_catalogue) {
        EXPECT_TRUE(QFileInfo::exists(m_root + entry.folderPrefix + entry.stem + QLatin1Char('.') + entry.extension));
    }
}

TEST_F(CatalogueTest, AFolderThatCannotBeListedKeepsItsInfoDatabase)
{
    touch({QStringLiteral("Normal/H130512_142233_N.mp4"), QStringLiteral("Locked/H130512_150000_E.mp4")});
    const QByteArray bookmarks("bookmarks and memos of the locked folder");
    WriteFile(m_root + QStringLiteral("Locked/info"), bookmarks);
    for (const QString& folder : QStringList{m_root, m_root + QStringLiteral("Normal")})
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    // Writable and enterable, but its names cannot be read.
    ASSERT_EQ(::chmod(QFile::encodeName(m_root + QStringLiteral("Locked")).constData(), 0333), 0);

    const int count = ScanAsOrdinaryUser(m_root, m_dir.path());
    ::chmod(QFile::encodeName(m_root + QStringLiteral("Locked")).constData(), 0755);
    ASSERT_NE(count, -1) << "could not run the scan without root's rights";
    EXPECT_EQ(count, 1) << "the readable folder is still scanned";
    EXPECT_EQ(ReadFile(m_root + QStringLiteral("Locked/info")), bookmarks);
    EXPECT_TRUE(exists(QStringLiteral("Locked/H130512_150000_E.mp4")));

    // Once it can be read again it is scanned as usual.
    EXPECT_EQ(scan(), 2);
}

} // namespace
