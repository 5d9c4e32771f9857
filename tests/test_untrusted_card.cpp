// A card is outside input. Every loader of a card's files gets them damaged, crafted or replaced by
// something that is not a file at all, and must give a clean error or work, within 5 s, leaving
// everything outside the card as it was (a link on the card points out of it).
#include "infotestutil.h"
#include "mediafiles.h"
#include "playback/cdshowplayer.h"
#include "playback/gstsetup.h"
#include "playback/textsamplereader.h"
#include "playback/videoframetarget.h"
#include "recordings/catalogue.h"
#include "recordings/infodatabase.h"
#include "recordings/recordingnames.h"
#include "recordings/telemetry.h"
#include "settings/devicesettings.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace talvo;
using namespace Qt::StringLiterals;
using talvo::test::MediaPath;
using talvo::testutil::Exec;
using talvo::testutil::ReadFile;
using talvo::testutil::WriteFile;

namespace {

constexpr int kMaxMs = 5000;

enum class Damage
{
    Truncated,     // the first third of a good file
    BitFlipped,    // a good file with 64 bits flipped across it
    ZeroLength,    // an empty file
    Renamed,       // a file of another kind under this name
    Link,          // a symbolic link to a good file outside the card
    Fifo,          // a named pipe nobody writes to
    Folder,        // a folder with the file's name, holding a file
    Trigger,       // a database whose memo table runs a trigger of endless work on every write
    Corrupt,       // a database of many pages cut to its first three
    OverlongLines, // a settings file with a 1 MiB line before its items
    InvalidCp949,  // a Korean settings file with byte pairs that are no CP949 character
};

const char* NameOf(Damage damage)
{
    switch (damage) {
    case Damage::Truncated:
        return "truncated";
    case Damage::BitFlipped:
        return "bit-flipped";
    case Damage::ZeroLength:
        return "zero-length";
    case Damage::Renamed:
        return "renamed";
    case Damage::Link:
        return "link";
    case Damage::Fifo:
        return "fifo";
    case Damage::Folder:
        return "folder";
    case Damage::Trigger:
        return "trigger";
    case Damage::Corrupt:
        return "corrupt";
    case Damage::OverlongLines:
        return "overlong lines";
    case Damage::InvalidCp949:
        return "invalid cp949";
    }
    return "?";
}

enum class Outcome
{
    Works,      // opens, reads, saves as with a good file
    CleanError, // refused, nothing written
    Either,     // damage the loader may or may not notice
};

QByteArray BitFlipped(QByteArray bytes)
{
    for (quint32 i = 0; i < 64 && !bytes.isEmpty(); ++i) {
        const qsizetype at = static_cast<qsizetype>((i * 2654435761u) % static_cast<quint32>(bytes.size()));
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << (i % 8)));
    }
    return bytes;
}

QByteArray SettingsFixture(const char* name)
{
    return ReadFile(QStringLiteral(TALVO_SETTINGS_FIXTURES "/") + QLatin1String(name));
}

// One line per case in the test's output: what each loader made of each input.
void Report(const char* loader, const std::string& input, const char* outcome, qint64 ms)
{
    std::printf("%-10s %-32s %-12s %5lld ms\n", loader, input.c_str(), outcome, static_cast<long long>(ms));
}

// A hang would otherwise end the whole binary at CTest's timeout without naming its case.
class Watchdog
{
public:
    explicit Watchdog(std::string what) : m_what(std::move(what))
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_disarmed; })) {
                std::fprintf(stderr, "hang: %s did not return in 60 s\n", m_what.c_str());
                std::abort();
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_disarmed = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_disarmed = false;
    std::thread m_thread;
};

class UntrustedCardTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { PreloadPlaybackPlugins(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_card = m_dir.filePath(u"card/"_s);
        m_outside = m_dir.filePath(u"outside/"_s);
        ASSERT_TRUE(QDir().mkpath(m_card + u"A"_s));
        ASSERT_TRUE(QDir().mkpath(m_outside));
        ASSERT_TRUE(QFile::copy(MediaPath("drive.mp4"), m_outside + u"drive.mp4"_s));
        WriteFile(m_outside + u"setup.cfg"_s, SettingsFixture("english-full.cfg"));
        m_goodInfo = GoodInfo(m_outside + u"info"_s);
        m_before = testutil::FolderSnapshot(m_outside);
    }

    // A database as the viewer keeps it, with enough rows to span many pages.
    static QByteArray GoodInfo(const QString& path)
    {
        QStringList sql = testutil::CreateTablesSql();
        sql << u"INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'kept', '1' )"_s;
        for (int i = 0; i < 400; ++i)
            sql << u"INSERT INTO veltra_tbl_rec_bookmark VALUES ( '%1', '%2', '1' )"_s
                       .arg(130512000000.0 + i, 0, 'f', 0)
                       .arg(i % 60);
        Exec(path, sql);
        return ReadFile(path);
    }

    // Puts the damaged thing at path. good is what a sound file there would hold, other a file
    // of another kind, target the good file outside the card that a link points to.
    void place(Damage damage, const QString& path, const QByteArray& good, const QByteArray& other,
               const QString& target)
    {
        switch (damage) {
        case Damage::Truncated:
            WriteFile(path, good.left(good.size() / 3));
            break;
        case Damage::BitFlipped:
            WriteFile(path, BitFlipped(good));
            break;
        case Damage::ZeroLength:
            WriteFile(path, QByteArray());
            break;
        case Damage::Renamed:
            WriteFile(path, other);
            break;
        case Damage::Link:
            ASSERT_TRUE(QFile::link(target, path));
            break;
        case Damage::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Damage::Folder:
            // Not empty: the scan clears empty folders off the card, as it should.
            ASSERT_TRUE(QDir().mkpath(path));
            WriteFile(path + u"/kept.txt"_s, "kept");
            break;
        case Damage::Trigger: {
            // Every insert or update of a memo makes the database count a cross join of 100^5 rows:
            // no recursion needed, and as good as endless.
            QStringList sql = testutil::CreateTablesSql();
            for (int i = 0; i < 100; ++i)
                sql << u"INSERT INTO veltra_tbl_rec_bookmark VALUES ( '130512142233', '%1', '1' )"_s.arg(i);
            const QString bomb =
                u"UPDATE veltra_tbl_rec_memo SET ReadId = (SELECT count(*) FROM "
                "veltra_tbl_rec_bookmark a, veltra_tbl_rec_bookmark b, veltra_tbl_rec_bookmark c, "
                "veltra_tbl_rec_bookmark d, veltra_tbl_rec_bookmark e) WHERE rowid = NEW.rowid; END"_s;
            sql << u"INSERT INTO veltra_tbl_rec_memo VALUES ( '130512142233', 'kept', '1' )"_s
                << u"CREATE TRIGGER on_insert AFTER INSERT ON veltra_tbl_rec_memo BEGIN "_s + bomb
                << u"CREATE TRIGGER on_update AFTER UPDATE ON veltra_tbl_rec_memo BEGIN "_s + bomb;
            Exec(path, sql);
            break;
        }
        case Damage::Corrupt:
            ASSERT_GT(good.size(), 3 * 4096);
            WriteFile(path, good.left(3 * 4096));
            break;
        case Damage::OverlongLines:
            WriteFile(path, QByteArray(1 << 20, 'x') + "\r\n" + good);
            break;
        case Damage::InvalidCp949: {
            QByteArray bytes = good;
            for (qsizetype at = 40; at + 1 < bytes.size(); at += 97) {
                bytes[at] = '\xff';
                bytes[at + 1] = '\x80';
            }
            WriteFile(path, bytes);
            break;
        }
        }
    }

    // Checks that the node at path is still what was placed there, for the damage that must not
    // be replaced: the link still points where it did, the pipe and the folder are still there.
    void expectNodeKept(Damage damage, const QString& path, const QString& target)
    {
        const QFileInfo info(path);
        switch (damage) {
        case Damage::Link:
            EXPECT_TRUE(info.isSymLink());
            EXPECT_EQ(info.symLinkTarget(), QFileInfo(target).absoluteFilePath());
            break;
        case Damage::Fifo: {
            struct stat st
            {
            };
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            break;
        }
        case Damage::Folder:
            EXPECT_TRUE(info.isDir() && !info.isSymLink());
            break;
        default:
            break;
        }
    }

    void expectOutsideUntouched() const
    {
        EXPECT_EQ(testutil::FolderSnapshot(m_outside), m_before) << "something outside the card changed";
    }

    static void expectOutcome(Outcome expected, bool worked)
    {
        if (expected == Outcome::Works) {
            EXPECT_TRUE(worked);
        } else if (expected == Outcome::CleanError) {
            EXPECT_FALSE(worked);
        }
    }

    QTemporaryDir m_dir;
    QString m_card;
    QString m_outside;
    QByteArray m_goodInfo;
    QMap<QString, QByteArray> m_before;
};

struct Case
{
    Damage damage;
    Outcome outcome;
};

TEST_F(UntrustedCardTest, RecordingsAreRefusedOrPlayed)
{
    const QByteArray good = ReadFile(MediaPath("drive.mp4"));
    const QByteArray avi = ReadFile(MediaPath("pcm.avi"));
    VideoFrameTarget front;
    VideoFrameTarget rear;
    CDShowPlayer player;
    player.Attach(&front, &rear);
    const Case cases[] = {
        {Damage::Truncated, Outcome::Either},
        {Damage::BitFlipped, Outcome::Either},
        {Damage::ZeroLength, Outcome::CleanError},
        {Damage::Renamed, Outcome::CleanError},
        {Damage::Link, Outcome::Works},
        {Damage::Fifo, Outcome::CleanError},
        {Damage::Folder, Outcome::CleanError},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.damage));
        const QString path = m_card + u"A/130512_142%1_EF.mp4"_s.arg(++index, 3, 10, QLatin1Char('0'));
        place(c.damage, path, good, avi, m_outside + u"drive.mp4"_s);
        Watchdog watchdog(std::string("recording, ") + NameOf(c.damage));
        QElapsedTimer timer;
        timer.start();

        // The player, and the telemetry stage of opening, which reads the file on its own.
        const bool opened = player.Open(path) == 1;
        TextSampleReader reader;
        int samples = 0;
        if (reader.open(path)) {
            const TelemetryTables tables = LoadTelemetry(
                reader.durationMs(),
                [&reader](char* buffer, int* size, int* timeMs) {
                    return reader.readSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
                },
                &samples);
            EXPECT_LE(tables.duration, 3600);
        }
        EXPECT_LT(timer.elapsed(), kMaxMs);
        Report("recording", NameOf(c.damage), opened ? "plays" : "refused", timer.elapsed());
        expectOutcome(c.outcome, opened);
        if (c.damage == Damage::Link) {
            EXPECT_GT(samples, 0) << "a recording reached through a link is read like any other";
        }
        player.Close();
        expectNodeKept(c.damage, path, m_outside + u"drive.mp4"_s);
    }
    expectOutsideUntouched();
}

TEST_F(UntrustedCardTest, InfoDatabasesAreRecoveredOrLeftAlone)
{
    // Works: the memo is saved, in a fresh database when the old one was unusable (kept as
    // info.bak). CleanError: no database, so no memo and no bookmarks; nothing is written.
    const Case cases[] = {
        {Damage::Truncated, Outcome::Works},   {Damage::BitFlipped, Outcome::Either},
        {Damage::ZeroLength, Outcome::Works},  {Damage::Renamed, Outcome::Works},
        {Damage::Link, Outcome::CleanError},   {Damage::Fifo, Outcome::CleanError},
        {Damage::Folder, Outcome::CleanError}, {Damage::Trigger, Outcome::Works},
        {Damage::Corrupt, Outcome::Works},
    };
    const RecordingEntry entry = MakeRecordingEntry(u"A"_s, u"130512_142233_EF.mp4"_s);
    const QString info = m_card + u"A/info"_s;
    const QString backup = m_card + u"A/info.bak"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.damage));
        ASSERT_TRUE(QDir(m_card + u"A"_s).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(m_card + u"A"_s));
        const QByteArray setupText = SettingsFixture("english-full.cfg");
        place(c.damage, info, m_goodInfo, setupText, m_outside + u"info"_s);
        const QByteArray placed =
            QFileInfo(info).isFile() && !QFileInfo(info).isSymLink() ? ReadFile(info) : QByteArray();
        Watchdog watchdog(std::string("info database, ") + NameOf(c.damage));
        QElapsedTimer timer;
        timer.start();

        InfoDatabase db;
        db.LoadRecordingInfo(m_card, entry, 60);
        const bool saved = db.UpdateMemo(u"memo"_s) == 1;
        db.InsertBookmark(5);
        db.close();
        EXPECT_LT(timer.elapsed(), kMaxMs);
        Report("info", NameOf(c.damage),
               saved ? (QFileInfo::exists(backup) ? "recovered" : "works") : "no database", timer.elapsed());
        expectOutcome(c.outcome, saved);
        expectNodeKept(c.damage, info, m_outside + u"info"_s);
        if (c.outcome == Outcome::CleanError) {
            EXPECT_FALSE(QFileInfo::exists(backup)) << "nothing is written beside it";
        }
        // A damaged file the viewer replaced is kept, byte for byte.
        if (QFileInfo::exists(backup)) {
            EXPECT_EQ(ReadFile(backup), placed);
        }
        if (c.damage == Damage::Renamed || c.damage == Damage::Corrupt || c.damage == Damage::Truncated) {
            EXPECT_TRUE(QFileInfo::exists(backup));
        }
    }
    expectOutsideUntouched();
}

TEST_F(UntrustedCardTest, SettingsFilesAreReadAndSavedOnlyInPlace)
{
    // Works: read, then saved in its layout as a regular file. CleanError: the save is refused
    // with a reason, and the thing in the file's place stays as it was.
    struct SettingsCase
    {
        Damage damage;
        Outcome outcome;
        const char* fixture;
    };
    const SettingsCase cases[] = {
        {Damage::Truncated, Outcome::Works, "english-full.cfg"},
        {Damage::BitFlipped, Outcome::Works, "korean-full.cfg"},
        {Damage::ZeroLength, Outcome::Works, "english-full.cfg"},
        {Damage::Renamed, Outcome::Works, "english-full.cfg"},
        {Damage::Link, Outcome::CleanError, "english-full.cfg"},
        {Damage::Fifo, Outcome::CleanError, "english-full.cfg"},
        {Damage::Folder, Outcome::CleanError, "english-full.cfg"},
        {Damage::OverlongLines, Outcome::Works, "english-full.cfg"},
        {Damage::OverlongLines, Outcome::Works, "korean-full.cfg"},
        {Damage::InvalidCp949, Outcome::Works, "korean-full.cfg"},
    };
    const QByteArray mp4 = ReadFile(MediaPath("one_camera.mp4")).left(64 * 1024);
    int index = 0;
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.damage)) + ", " + c.fixture);
        const QString path = m_card + u"setup%1.cfg"_s.arg(++index);
        place(c.damage, path, SettingsFixture(c.fixture), mp4, m_outside + u"setup.cfg"_s);
        Watchdog watchdog(std::string("setup.cfg, ") + NameOf(c.damage));
        QElapsedTimer timer;
        timer.start();

        DeviceSettings record;
        const SettingsLayout layout = ReadSettingsFile(path, record);
        const FileOutcome saved = WriteSettingsFile(path, layout, record);
        EXPECT_LT(timer.elapsed(), kMaxMs);
        Report("setup.cfg", std::string(NameOf(c.damage)) + ", " + c.fixture, saved.ok ? "saved" : "refused",
               timer.elapsed());
        expectOutcome(c.outcome, saved.ok);
        expectNodeKept(c.damage, path, m_outside + u"setup.cfg"_s);
        if (!saved.ok) {
            EXPECT_FALSE(saved.reason.isEmpty());
        } else {
            EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        }
        // What was saved reads back in the same layout with the same items.
        if (saved.ok && layout != SettingsLayout::Unknown && layout != SettingsLayout::Unavailable) {
            DeviceSettings again;
            EXPECT_EQ(ReadSettingsFile(path, again), layout);
            const auto bytes = [layout](const DeviceSettings& settings) {
                return layout == SettingsLayout::Korean ? KoreanSettingsBytes(settings)
                                                        : EnglishSettingsBytes(settings);
            };
            EXPECT_EQ(bytes(again), bytes(record));
        }
    }
    expectOutsideUntouched();
}

TEST_F(UntrustedCardTest, ScansEndAndTouchNothingOutside)
{
    // A card with one sound recording, and beside it an info database or a recording's name
    // damaged: the scan lists what is there, within the time, and writes only on the card.
    struct ScanCase
    {
        Damage damage;
        const char* name; // what is damaged, in folder A
    };
    const ScanCase cases[] = {
        {Damage::Trigger, "info"},
        {Damage::Corrupt, "info"},
        {Damage::Truncated, "info"},
        {Damage::BitFlipped, "info"},
        {Damage::ZeroLength, "info"},
        {Damage::Renamed, "info"},
        {Damage::Link, "info"},
        {Damage::Fifo, "info"},
        {Damage::Folder, "info"},
        {Damage::Fifo, "130512_150000_EF.mp4"},
        {Damage::Folder, "130512_150000_EF.mp4"},
        {Damage::Link, "130512_150000_EF.mp4"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.damage)) + " " + c.name);
        ASSERT_TRUE(QDir(m_card + u"A"_s).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(m_card + u"A"_s));
        WriteFile(m_card + u"A/130512_142233_EF.mp4"_s, QByteArray());
        const QString path = m_card + u"A/"_s + QLatin1String(c.name);
        const bool isInfo = std::strcmp(c.name, "info") == 0;
        const QString target = m_outside + (isInfo ? u"info"_s : u"drive.mp4"_s);
        place(c.damage, path, m_goodInfo, SettingsFixture("english-full.cfg"), target);
        Watchdog watchdog(std::string("scan, ") + NameOf(c.damage) + " " + c.name);
        QElapsedTimer timer;
        timer.start();

        RecordingCatalogue catalogue;
        const int found = CatalogueScanner().ScanRecordings(m_card, catalogue);
        EXPECT_LT(timer.elapsed(), kMaxMs);
        Report("scan", std::string(NameOf(c.damage)) + " " + c.name, found >= 1 ? "lists" : "lists none",
               timer.elapsed());
        EXPECT_GE(found, 1) << "the sound recording is listed";
        expectNodeKept(c.damage, path, target);
    }
    expectOutsideUntouched();
}

} // namespace
