// Whole-file writes and capped reads: a write that cannot finish leaves the earlier file as it
// was and says why; a read never takes more than its cap, whatever the file claims to be.
#include "core/wholefile.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::test;

namespace {

// A file that can't be opened yields a marker instead of empty bytes. Otherwise the case that
// writes an empty file would pass even if the file had vanished.
QByteArray ContentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces whatever the file held. The QFile closes on return, so the bytes are on hand for the
// next step. A failed ASSERT_TRUE leaves only this helper; the calling test carries on.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(WholeFile, AWriteThatCannotFinishLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside"));
    Put(outside, "outside\n");
    const QByteArray earlier("an earlier file\n");
    // 10240 bytes, well over the 4096-byte limit used below, so a limited write of it has to fail
    // partway.
    const QByteArray large(10 * 1024, 'x');

    enum class Before { Nothing, File, LinkToFile, Folder };
    struct Case
    {
        const char* what;
        Before before;
        QByteArray bytes;
        rlim_t limit; // 0: none
        AtLink atLink;
        // True means an empty reason and the new bytes in place; false means a reason is given.
        bool written;
    };
    // The 4096 bytes of 'y' under a limit of 4096 sit exactly on the boundary, which must still
    // succeed.
    const Case cases[] = {
        {"a new file", Before::Nothing, large, 0, AtLink::Refuse, true},
        {"over an earlier file", Before::File, large, 0, AtLink::Refuse, true},
        {"an empty file", Before::File, {}, 0, AtLink::Refuse, true},
        {"past a file-size limit, over an earlier file", Before::File, large, 4096, AtLink::Refuse, false},
        {"past a file-size limit, a new file", Before::Nothing, large, 4096, AtLink::Refuse, false},
        {"within a file-size limit", Before::File, QByteArray(4096, 'y'), 4096, AtLink::Refuse, true},
        {"a link, refused", Before::LinkToFile, large, 0, AtLink::Refuse, false},
        {"a link, followed", Before::LinkToFile, large, 0, AtLink::FollowIt, true},
        {"a folder", Before::Folder, large, 0, AtLink::FollowIt, false},
    };
    // Counts on across both durability passes, so the nine cases run twice as file1 to file18. A
    // reused name would make the link and mkdir steps fail.
    int n = 0;
    for (const Durability durability : {Durability::Synced, Durability::Unsynced})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(durability == Durability::Synced ? "synced" : "unsynced");
        const QString path = dir.filePath(QStringLiteral("file%1").arg(++n));
        switch (c.before) {
        case Before::Nothing: break;
        case Before::File: Put(path, earlier); break;
        case Before::LinkToFile: ASSERT_TRUE(QFile::link(outside, path)); break;
        case Before::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
        }
        QString reason;
        if (c.limit) {
            // Lives only for this one write: later cases with limit 0 expect all 10240 bytes to be
            // written.
            const FileSizeLimit limit(c.limit);
            reason = WriteWholeFile(path, c.bytes, c.atLink, durability);
        } else {
            reason = WriteWholeFile(path, c.bytes, c.atLink, durability);
        }
        EXPECT_EQ(reason.isEmpty(), c.written) << reason.toStdString();
        // Following a link must change the file it points to, so that is where the new bytes are
        // looked for.
        const QString target = c.before == Before::LinkToFile ? outside : path;
        if (c.written) {
            EXPECT_EQ(ContentsOf(target), c.bytes);
            if (c.before == Before::LinkToFile) {
                EXPECT_TRUE(QFileInfo(path).isSymLink()) << "the link stays a link";
                // Restored because the unsynced pass runs the refused link again and expects the
                // original text here.
                Put(outside, "outside\n");
            }
        } else if (c.before == Before::File) {
            EXPECT_EQ(ContentsOf(path), earlier);
        } else if (c.before == Before::LinkToFile) {
            EXPECT_EQ(ContentsOf(outside), "outside\n");
        } else if (c.before == Before::Nothing) {
            EXPECT_FALSE(QFile::exists(path));
        }
    }
    // Hidden is needed because entryList otherwise skips names that start with a dot. The test's
    // own names, "outside" and "file1" onwards, have no dot, so any dot marks a leftover.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        EXPECT_FALSE(name.contains(QLatin1Char('.'))) << "a temporary file was left: " << name.toStdString();
}

TEST(WholeFile, AReadTakesNoMoreThanItsCap)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    Put(file, QByteArray(1000, 'z'));

    struct Case
    {
        const char* what;
        QString path;
        // In bytes and inclusive: the 1000-byte file is read at 1000 and refused at 999, not cut
        // short.
        qint64 cap;
        bool read;
    };
    const Case cases[] = {
        {"just fits", file, 1000, true},
        {"one byte too many", file, 999, false},
        {"well within", file, 1 << 20, true},
        {"missing", dir.filePath(QStringLiteral("missing")), 1 << 20, false},
        {"a folder", dir.path(), 1 << 20, false},
        {"a device without end", QStringLiteral("/dev/zero"), 1 << 20, false},
        {"a device without end, no size to go by", QStringLiteral("/dev/urandom"), 4096, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        const std::optional<QByteArray> bytes = ReadWholeFile(c.path, c.cap, &reason);
        EXPECT_EQ(bytes.has_value(), c.read);
        EXPECT_EQ(reason.isEmpty(), c.read) << reason.toStdString();
        if (bytes) {
            // Every case that expects a read uses the same 1000-byte file, whatever its cap.
            EXPECT_EQ(bytes->size(), 1000);
        }
    }
}
