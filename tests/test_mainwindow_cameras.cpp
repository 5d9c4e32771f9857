// A card of a camera that writes a file per camera, played through the main window: a moment's
// front and rear files are one line, shown in the main view and the second window in step.
#include "mainwindowtestutil.h"

#include "app/mainlayout.h"
#include "mediafiles.h"
#include "playback/cdshowgraph.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "skin/cskinstatic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::layout;
using talvo::test::FrameIndexOf;
using talvo::test::MediaPath;

namespace {

// Copies three front and rear file pairs, each named in a different style, into a temporary card
// folder and opens it in the main window. The tests then open list lines by double click, seek,
// step by single frames and compare the frame number read from each camera's picture. Seeks finish
// asynchronously, so a test calls Settle() before it grabs a picture.
constexpr int kFps = 30;

class CamerasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_card = m_dir.path() + QStringLiteral("/card/");
        for (const char* name :
             {"cameras/20260114_083012_NF.mp4", "cameras/20260114_083012_NR.mp4",
              "cameras/DCIM/Movie/2026_0114_083012_0001F.MP4", "cameras/DCIM/Movie/2026_0114_083012_0001R.MP4",
              "cameras/numbered/260114_083012_001_FH.MP4", "cameras/numbered/260114_083012_001_RH.MP4"}) {
            // Drops the eight characters of "cameras/", so "cameras/DCIM/Movie/x" lands in
            // "DCIM/Movie/x" on the card and the first pair in its root.
            const QString target = m_card + QString::fromLatin1(name).mid(8);
            // QFile::copy does not create missing folders.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(MediaPath(name), target)) << name;
        }
        h.OpenFolder(m_card);
        ASSERT_EQ(h.window().uiState(), CCorvaneDlg::FolderOpen);
    }

    CCorvaneDlg& dlg() { return h.window(); }

    // Both cameras' frames at their own size, as a capture takes them; -1 for one not shown.
    std::pair<int, int> Shown()
    {
        QImage front;
        QImage rear;
        const bool hasFront = dlg().session().grabFrame(0, front);
        const bool hasRear = dlg().session().grabFrame(1, rear);
        // The rear picture is the rear camera's: its blue swatch, not the front's red.
        if (hasRear) {
            EXPECT_GT(qBlue(rear.pixel(16, 24)), 150);
        }
        return {hasFront ? FrameIndexOf(front) : -1, hasRear ? FrameIndexOf(rear) : -1};
    }

    // No graph counts as not settled, so a recording that closed fails here by timeout. The
    // assertion leaves only this function; the calling test runs on.
    void Settle()
    {
        ASSERT_TRUE(h.WaitFor([this] {
            const CDShowGraph* graph = dlg().player().graph();
            return graph && !graph->isSeeking();
        }));
    }

    // Declared before the harness, so the window is destroyed before the folder under it is
    // deleted.
    QTemporaryDir m_dir;
    QString m_card;
    talvo::test::MainWindowHarness h;
};

TEST_F(CamerasTest, EachMomentIsOneLineWhoseCamerasPlayInStep)
{
    CIconListBox* list = dlg().recordingList()->visibleList();
    ASSERT_EQ(list->count(), 3) << "six files, three moments";
    for (const int line : {0, 1, 2})
        EXPECT_EQ(list->lineText(line), QStringLiteral("026.01.14 - 08h30m12s")) << "names with a counter too";
    for (const int line : {0, 1, 2}) {
        SCOPED_TRACE(line);
        h.DoubleClickLine(line);
        // The state alone is not enough: from the second round on, it could still belong to the
        // recording opened before.
        ASSERT_TRUE(h.WaitFor([&] { return dlg().uiState() == CCorvaneDlg::Playing && dlg().currentListIndex() == line; }));
        EXPECT_TRUE(dlg().hasTwoVideoStreams());
        EXPECT_EQ(dlg().duration(), 30);

        // Seeking also pauses, which the frame keys need. Second 12 is frame 360, the period key
        // goes to 361 and the comma key back to 360.
        dlg().SeekToSecond(12);
        Settle();
        EXPECT_EQ(Shown(), std::make_pair(12 * kFps, 12 * kFps));
        h.Key(Qt::Key_Period);
        Settle();
        EXPECT_EQ(Shown(), std::make_pair(12 * kFps + 1, 12 * kFps + 1));
        h.Key(Qt::Key_Comma);
        Settle();
        EXPECT_EQ(Shown(), std::make_pair(12 * kFps, 12 * kFps));
        EXPECT_EQ(dlg().timeLabel()->text(), QStringLiteral("00:12 / 00:30"));
    }
}

TEST_F(CamerasTest, ARearFileWithoutItsFrontPlaysInTheMainView)
{
    // Its time has no front file, and being an hour later than the others it sorts last, at index
    // 3.
    const QString alone = m_card + QStringLiteral("solo/20260114_093000_NR.mp4");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(alone).path()));
    ASSERT_TRUE(QFile::copy(MediaPath("cameras/20260114_083012_NR.mp4"), alone));
    // Opened again so that the list takes in the file just added.
    h.OpenFolder(m_card);
    CIconListBox* list = dlg().recordingList()->visibleList();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->lineText(3), QStringLiteral("026.01.14 - 09h30m00s"));
    h.DoubleClickLine(3);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().uiState() == CCorvaneDlg::Playing && dlg().currentListIndex() == 3; }));
    EXPECT_FALSE(dlg().hasTwoVideoStreams());
    dlg().SeekToSecond(12);
    Settle();
    QImage shown;
    // Read directly, since Shown() expects the rear picture in stream 1 and here it is in stream
    // 0.
    ASSERT_TRUE(dlg().session().grabFrame(0, shown));
    EXPECT_EQ(FrameIndexOf(shown), 12 * kFps);
    EXPECT_GT(qBlue(shown.pixel(16, 24)), 150) << "the rear camera's picture";
}

} // namespace
