// The main window's commands on a copy of the demo card: the category filters and date order,
// full screen with its own player, the second video window's places, the graph panel's
// bookmarks written to the card's info database, and the close question.
#include "mainwindowtestutil.h"

#include "app/mainlayout.h"
#include "core/messagefunction.h"
#include "i18n/labels.h"
#include "map/csmallmapdlg.h"
#include "playback/cfullscreendlg.h"
#include "playback/cgraphdlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "recordings/listlines.h"
#include "settings/cconfigexdlg.h"
#include "skin/caboutdlg.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/dockplace.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>

using namespace talvo;
using namespace talvo::layout;
using talvo::test::MainWindowHarness;

namespace {

// Lines of the demo card's list in ascending order (see scripts/make-demo-card.sh).
constexpr int kFirstLine = 0; // H260112_074501_N.mp4, 15 s, two cameras
constexpr int kLongLine = 4;  // DCIM/NORMAL/H260113_180510_N.mp4, 20 s: markers at 5, 10 and 15
const QString kLongFolder = QStringLiteral("DCIM/NORMAL/");
// The digits of the long recording's file name without its letters and underscores:
// H260113_180510_N gives 260113180510. StoredBookmarks looks rows up by this key, so it has to
// change together with kLongLine and kLongFolder.
const QString kLongRecId = QStringLiteral("260113180510");

// Shared helpers for the command tests. The bookmark helpers open a connection of their own to the
// info database on the card copy, so a test can compare what reached the file with what the window
// shows.
class CommandsTest : public talvo::test::DemoCardTest
{
protected:
    // The media position of a player in whole seconds. Without a graph the position stays at its
    // zero start value, so a player that holds nothing reads like one at the very beginning; use
    // StateOf to tell the two apart.
    static int SecondOf(CDShowPlayer& player)
    {
        MediaTime position{};
        if (CDShowGraph* graph = player.graph())
            graph->GetCurrentPosition(&position);
        return SecondsOf(position);
    }
    // The graph's state, or -1 for a player that has no graph, so a test can ask about either
    // player without checking for a graph first.
    static int StateOf(CDShowPlayer& player) { return player.graph() ? player.graph()->GetState() : -1; }

    // The seconds bookmarked for the long recording, as the card's info database holds them.
    std::set<int> StoredBookmarks()
    {
        // A set, so the order of the rows does not matter and two rows for one second count once.
        // It also comes back empty when the database cannot be opened.
        std::set<int> seconds;
        sqlite3* db = nullptr;
        const QByteArray file = QFile::encodeName(m_card + kLongFolder + QStringLiteral("info"));
        if (sqlite3_open(file.constData(), &db) != SQLITE_OK)
            return seconds;
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT TimeIndex FROM veltra_tbl_rec_bookmark WHERE RecId = ?", -1, &rows,
                           nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes while binding, so the
        // statement does not depend on this array afterwards.
        const QByteArray recId = kLongRecId.toLatin1();
        sqlite3_bind_text(rows, 1, recId.constData(), -1, SQLITE_TRANSIENT);
        // The column may hold text, as the VARCHAR(3) in the table made further down does;
        // sqlite3_column_int converts it, so "10" is read as 10.
        while (sqlite3_step(rows) == SQLITE_ROW)
            seconds.insert(sqlite3_column_int(rows, 0));
        // The statement has to go before the connection: sqlite3_close refuses to close while a
        // prepared statement is still open.
        sqlite3_finalize(rows);
        sqlite3_close(db);
        return seconds;
    }

    // Runs one or more statements, separated by semicolons, on the long recording's info database.
    // A failed ASSERT here leaves this helper but not the test that called it, which goes on with
    // its next line.
    void RunSql(const char* sql)
    {
        sqlite3* db = nullptr;
        const QByteArray file = QFile::encodeName(m_card + kLongFolder + QStringLiteral("info"));
        ASSERT_EQ(sqlite3_open(file.constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }
};

// Each category has two buttons in one place: the CHECK one is visible while the category is shown
// and hides it when clicked, the UNCHECK one brings it back. Events and user recordings are hidden
// first, which leaves the normal ones as the last category.
TEST_F(CommandsTest, TheLastCategoryShownCannotBeHidden)
{
    const int all = list()->count();
    h.ClickButton(IDC_EVENT_CHECK);
    h.ClickButton(IDC_USER_CHECK);
    const int constantOnly = list()->count();
    EXPECT_LT(constantOnly, all);
    EXPECT_TRUE(dlg().button(IDC_EVENT_UNCHECK)->isVisible());
    EXPECT_FALSE(dlg().button(IDC_EVENT_CHECK)->isVisible());

    Open(kFirstLine);
    // This click would empty the list, so it must change nothing: same button, same line count,
    // and the open recording still linked to its line. A list rebuilt by mistake would show up in
    // the index or the line mark.
    h.ClickButton(IDC_NORMAL_CHECK);
    EXPECT_TRUE(dlg().button(IDC_NORMAL_CHECK)->isVisible()) << "the last category shown stays";
    EXPECT_EQ(list()->count(), constantOnly);
    EXPECT_EQ(dlg().currentListIndex(), kFirstLine) << "the playing line stays linked";
    EXPECT_EQ(list()->lineData(kFirstLine), kLineOpen);
    dlg().OnNextFile();
    ASSERT_TRUE(h.WaitFor([&] { return dlg().uiState() == CCorvaneDlg::Playing; }));
    EXPECT_EQ(dlg().currentListIndex(), kFirstLine + 1) << "next is the next line, not the list";

    h.ClickButton(IDC_EVENT_UNCHECK);
    h.ClickButton(IDC_USER_UNCHECK);
    EXPECT_EQ(list()->count(), all);
}

// The button shown tells the order in force, and clicking it switches to the other one, so the two
// buttons trade places with each click.
TEST_F(CommandsTest, DateOrderKeepsTheOpenRecordingMarked)
{
    Open(kFirstLine);
    const QString first = list()->lineText(kFirstLine);
    h.ClickButton(IDC_SORT_ASCENDING);
    EXPECT_TRUE(dlg().button(IDC_SORT_DESCENDING)->isVisible());
    EXPECT_FALSE(dlg().button(IDC_SORT_ASCENDING)->isVisible());
    const int last = list()->count() - 1;
    EXPECT_EQ(list()->lineText(last), first) << "newest first now";
    EXPECT_EQ(list()->lineData(last), kLineOpen);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);

    h.ClickButton(IDC_SORT_DESCENDING);
    EXPECT_EQ(list()->lineText(kFirstLine), first);
    EXPECT_EQ(list()->lineData(kFirstLine), kLineOpen);
}

// Two players are involved, the main window's and the full-screen window's, and the position
// passes from one to the other at each switch. The test follows it from second 12 in, on to 13,
// and back out.
TEST_F(CommandsTest, FullScreenTakesOverThePausedSecondAndHandsItBack)
{
    Open(kLongLine);
    dlg().SeekToSecond(12);
    ASSERT_EQ(dlg().uiState(), CCorvaneDlg::Paused);

    h.ClickButton(IDC_FULL_SCREEN);
    CFullScreenDlg* full = dlg().fullScreen();
    ASSERT_TRUE(full->isVisible());
    EXPECT_TRUE(dlg().isFullScreenShown());
    EXPECT_FALSE(dlg().videoView()->isVisible());
    EXPECT_FALSE(dlg().secondVideo()->isVisible());
    // Entering full screen starts playback even though the main window was paused a moment ago.
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    EXPECT_EQ(StateOf(*full->player()), kStateRunning);
    EXPECT_NE(StateOf(dlg().player()), kStateRunning) << "only the window shown plays";
    const int takenOver = SecondOf(*full->player());
    // The full-screen player is already running when it is read, so second 13 is accepted as well
    // as 12.
    EXPECT_GE(takenOver, 12);
    EXPECT_LE(takenOver, 13);
    EXPECT_EQ(full->cameraLabel()->text(), LabelText(Label::Camera1, dlg().languageIndex()));
    EXPECT_FALSE(dlg().button(IDC_CAPTURE)->isEnabled()) << "no capture of the full-screen picture";

    // Escape in the full-screen window leaves it; the main window plays on from there.
    ASSERT_TRUE(h.WaitFor([&] { return SecondOf(*full->player()) >= 13; }, 5000));
    QTest::keyClick(full, Qt::Key_Escape);
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(dlg().videoView()->isVisible());
    EXPECT_EQ(StateOf(dlg().player()), kStateRunning);
    EXPECT_NE(StateOf(*full->player()), kStateRunning);
    // The main player stood at 12 when full screen began. Reading at least 13 here proves that it
    // was moved to where the other player had got, not merely started again from its own old
    // place.
    EXPECT_GE(SecondOf(dlg().player()), 13);
    // The rear window may appear a little after the main picture does, so it is waited for instead
    // of checked at once.
    EXPECT_TRUE(h.WaitFor([&] { return dlg().secondVideo()->isVisible(); }, 2000))
        << "the rear camera's window comes back";
}

TEST_F(CommandsTest, EnterInFullScreenSwitchesCameraOnlyWhilePlaying)
{
    struct Case
    {
        int line;
        bool paused;
        bool switches;
    };
    // Both recordings have two cameras (the card has none with one; the window's own test covers
    // a graph without a rear camera).
    for (const Case& c : {Case{kFirstLine, false, true}, Case{kFirstLine + 1, true, false}}) {
        SCOPED_TRACE(c.line * 10 + c.paused);
        Open(c.line);
        h.ClickButton(IDC_FULL_SCREEN);
        CFullScreenDlg* full = dlg().fullScreen();
        ASSERT_TRUE(full->isVisible());
        if (c.paused)
            QTest::keyClick(full, Qt::Key_Space);
        // Space comes before Enter in the paused case, since the pause is what must make Enter do
        // nothing. While playing, Enter swaps the front view for the rear one and the label
        // follows.
        QTest::keyClick(full, Qt::Key_Return);
        EXPECT_EQ(full->frontView()->isVisible(), !c.switches);
        EXPECT_EQ(full->rearView()->isVisible(), c.switches);
        EXPECT_EQ(full->cameraLabel()->text(),
                  LabelText(c.switches ? Label::Camera2 : Label::Camera1, dlg().languageIndex()));
        // Full screen is left at the end of each pass so that the next case opens its recording
        // from the main window.
        QTest::keyClick(full, Qt::Key_Escape);
        ASSERT_FALSE(full->isVisible());
    }
}

TEST_F(CommandsTest, OpeningAnotherRecordingLeavesFullScreen)
{
    Open(kFirstLine);
    h.ClickButton(IDC_FULL_SCREEN);
    ASSERT_TRUE(dlg().isFullScreenShown());
    dlg().OnNextFile();
    EXPECT_FALSE(dlg().isFullScreenShown());
    // Hiding the window is not enough: a graph kept by the full-screen player would still hold the
    // previous recording.
    EXPECT_EQ(dlg().fullScreen()->player()->graph(), nullptr) << "its player let the old recording go";
    EXPECT_EQ(dlg().currentListIndex(), kFirstLine + 1);
}

TEST_F(CommandsTest, TheSecondWindowFollowsTheMainWindowByItsLayout)
{
    Open(kFirstLine);
    CVideo2Dlg* rear = dlg().secondVideo();
    ASSERT_TRUE(h.WaitFor([&] { return rear->isVisible(); }, 2000));
    // Works out the place anew at each call from the main window's present corner and the rear
    // window's own flags. The same check therefore serves for the docked, moved and collapsed
    // states.
    auto expected = [&] {
        return CVideo2Dlg::PlacementFor(dlg().frameGeometry().topLeft(), rear->isExpanded(),
                                        rear->isEnlarged(), rear->isDocked());
    };
    EXPECT_EQ(rear->geometry(), *expected());

    dlg().move(dlg().pos() + QPoint(30, 20));
    ASSERT_TRUE(h.WaitFor([&] { return rear->geometry() == *expected(); }, 2000)) << "docked over the corner";

    MainWindowHarness::Click(rear->button(1067)); // collapse to a bar
    EXPECT_EQ(rear->geometry().size(), QSize(224, 18));
    // Moves back by the 30 and 20 pixels added above, this time with the window collapsed, to show
    // that the bar follows as the full window did.
    dlg().move(dlg().pos() - QPoint(30, 20));
    ASSERT_TRUE(h.WaitFor([&] { return rear->geometry() == *expected(); }, 2000)) << "the bar follows";

    MainWindowHarness::Click(rear->button(1068)); // restore
    MainWindowHarness::Click(rear->button(1066)); // enlarge beside the window
    // A 1280 x 800 screen has no room for it on either side of the main window: it stays on
    // the screen, over the main window's right part.
    const QRect screen = ScreenAreaOf(dlg().frameGeometry());
    EXPECT_TRUE(screen.contains(rear->geometry()));
    // Enlarged, the window no longer sits at the bare result of PlacementFor. That place is passed
    // through DockedOnScreen together with the main window's frame and the screen area, and the
    // outcome is what must match.
    EXPECT_EQ(rear->geometry(), DockedOnScreen(*expected(), dlg().frameGeometry(), screen));
}

// Marker n stands for second 5 * n: marker 1 is 5 s, marker 2 is 10 s, and marker 4 would be 20 s,
// the very end of this recording, where there is none.
TEST_F(CommandsTest, MarkerClickAsksAndWritesTheBookmarkToTheCard)
{
    Open(kLongLine);
    CGraphDlg* graph = dlg().graphPanel();
    ASSERT_TRUE(h.WaitFor([&] { return graph->isVisible(); }, 2000)) << "the graph follows the first picture";
    ASSERT_NE(graph->emptyMarker(2), nullptr);
    ASSERT_EQ(graph->emptyMarker(4), nullptr) << "20 s: markers at 5, 10 and 15 only";

    std::vector<QString> questions;
    // One answer is used up per question, in the order of the three clicks below: no, yes, yes. A
    // further click that asks needs a further entry here, because front() on an empty deque is
    // undefined.
    std::deque<int> answers = {kIdCancel, kIdOk, kIdOk};
    dlg().hooks().askAt = [&](QWidget*, const QString& text, const QPoint&) {
        questions.push_back(text);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    };

    // No: nothing changes, and playback (running before) goes on.
    MainWindowHarness::Click(graph->emptyMarker(2));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("[ 00:10 ] "))) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].endsWith(LabelText(Label::CreateBookmarkQuestion, dlg().languageIndex())));
    EXPECT_TRUE(StoredBookmarks().empty());
    EXPECT_TRUE(graph->emptyMarker(2)->isVisible());
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);

    // Yes: stored, the set marker shows, and the bookmark buttons find it.
    MainWindowHarness::Click(graph->emptyMarker(2));
    // The database is checked first, then the marker and the window's own marks. All three have to
    // agree, or a bookmark would vanish or reappear when the recording is opened again.
    EXPECT_EQ(StoredBookmarks(), std::set<int>{10});
    EXPECT_TRUE(graph->setMarker(2)->isVisible());
    EXPECT_FALSE(graph->emptyMarker(2)->isVisible());
    // The marks are indexed by second, not by marker number: marker 2 sets entry 10.
    EXPECT_EQ(dlg().bookmarkMarks()[10], 1);

    // Yes on the set marker: removed.
    MainWindowHarness::Click(graph->setMarker(2));
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_TRUE(questions[2].endsWith(LabelText(Label::RemoveBookmarkQuestion, dlg().languageIndex())));
    EXPECT_TRUE(StoredBookmarks().empty());
    EXPECT_TRUE(graph->emptyMarker(2)->isVisible());
    // Bookmark questions go through the askAt hook, while messages are noted in asked(). An empty
    // list here means that no error was reported along the way.
    EXPECT_TRUE(h.asked().empty());
}

// The table is replaced by one whose CHECK ( 0 ) fails for each row inserted, so the database
// opens and can be read but the write is refused. The answer is yes, which leaves the refusal as
// the reason for nothing being set.
TEST_F(CommandsTest, ABookmarkTheCardRefusesIsReportedAndNotShownAsSet)
{
    Open(kLongLine);
    // The card takes nothing more: every new bookmark row is refused.
    RunSql("DROP TABLE veltra_tbl_rec_bookmark; CREATE TABLE veltra_tbl_rec_bookmark ( RecId VARCHAR(14), "
           "TimeIndex VARCHAR(3) NOT NULL, ReadId VARCHAR(12), CHECK ( 0 ) )");
    dlg().hooks().askAt = [](QWidget*, const QString&, const QPoint&) {
        return kIdOk;
    };
    CGraphDlg* graph = dlg().graphPanel();
    ASSERT_TRUE(h.WaitFor([&] { return graph->isVisible(); }, 2000));
    MainWindowHarness::Click(graph->emptyMarker(1));
    // One warning, and then the state from before the click: empty marker visible, set marker
    // hidden, no row stored, and entry 5 of the marks (marker 1) still 0.
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].type, kMessageWarning);
    EXPECT_EQ(h.asked()[0].text, LabelText(Label::BookmarkNotChanged, dlg().languageIndex()));
    EXPECT_TRUE(graph->emptyMarker(1)->isVisible());
    EXPECT_FALSE(graph->setMarker(1)->isVisible());
    EXPECT_TRUE(StoredBookmarks().empty());
    EXPECT_EQ(dlg().bookmarkMarks()[5], 0);
}

TEST_F(CommandsTest, CloseAnsweredNoResumesPlayback)
{
    Open(kFirstLine);
    // The answer is laid ready before the click, because the question is put and answered while
    // the click is being handled.
    h.answer({kIdCancel});
    h.ClickButton(IDC_CLOSE);
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].text, LabelText(Label::CloseQuestion, dlg().languageIndex()));
    EXPECT_TRUE(dlg().isVisible());
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    // Both the window's state and the graph's are checked: the buttons could say Playing over a
    // graph that had stayed paused.
    EXPECT_EQ(StateOf(dlg().player()), kStateRunning);
}

// Leaving full screen and asking the question each touch playback. The state the user last chose
// in the full-screen window must come through both and end up in the main player.
TEST_F(CommandsTest, CloseFromFullScreenLeavesItFirstAndKeepsWhatPlayedOrPaused)
{
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "playing");
        Open(kFirstLine + (paused ? 1 : 0));
        h.ClickButton(IDC_FULL_SCREEN);
        ASSERT_TRUE(dlg().isFullScreenShown());
        if (paused)
            QTest::keyClick(dlg().fullScreen(), Qt::Key_Space);
        h.answer({kIdCancel});
        h.ClickButton(IDC_CLOSE);
        EXPECT_FALSE(dlg().isFullScreenShown()) << "the question is asked over the main window";
        EXPECT_EQ(StateOf(dlg().player()), paused ? kStatePaused : kStateRunning);
        EXPECT_EQ(dlg().uiState(), paused ? CCorvaneDlg::Paused : CCorvaneDlg::Playing);
    }
}

// Works from whatever the setting is at the start: a nonzero value must become 0 and 0 must become
// 1, and the second click must bring the first value back. The small map's visibility follows the
// setting each time.
TEST_F(CommandsTest, MapButtonShowsAndHidesTheMapInUse)
{
    const int before = dlg().settings().map;
    h.ClickButton(IDC_MAP);
    EXPECT_EQ(dlg().settings().map, before ? 0 : 1);
    EXPECT_EQ(dlg().smallMap()->isVisible(), dlg().settings().map != 0) << "the small map is the one in use";
    h.ClickButton(IDC_MAP);
    EXPECT_EQ(dlg().settings().map, before);
    EXPECT_EQ(dlg().smallMap()->isVisible(), dlg().settings().map != 0);
}

// OnNextModal, noting in `seen` that the window came.
template<typename Dialog>
void OnNextDialog(QObject* context, const std::function<void(Dialog&)>& act, bool* seen)
{
    // The handler runs later, when the dialog has come up, so `act` is captured by copy. `seen` is
    // a bare pointer and must still be valid at that time.
    talvo::test::OnNextModal<Dialog>(context, [act, seen](Dialog& dialog) {
        *seen = true;
        act(dialog);
    });
}

// A dialog opened by a command holds up the click until it is closed. Each handler is therefore
// set before its click, and the state after the dialog can be checked on the next line.
TEST_F(CommandsTest, AboutAndSettingsPauseAndResumeOnlyWhatPlayed)
{
    QObject context;
    Open(kFirstLine);
    bool seen = false;
    OnNextDialog<CAboutDlg>(
        &context,
        [&](CAboutDlg& about) {
            EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused) << "nothing plays behind the box";
            about.reject();
        },
        &seen);
    h.ClickButton(IDC_ABOUT);
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);

    h.ClickButton(IDC_PAUSE);
    // Cleared between the two dialogs; otherwise the about box would already have satisfied the
    // check meant for the settings.
    seen = false;
    h.setChosenFolder(m_card + QStringLiteral("SETUP/"));
    OnNextDialog<CConfigExDlg>(
        &context, [](CConfigExDlg& settings) { settings.reject(); }, &seen);
    h.ClickButton(IDC_CONFIG);
    EXPECT_TRUE(seen);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused) << "paused before, paused after";
}

TEST_F(CommandsTest, GuardedCommandsDoNothingWhileBusy)
{
    QObject context;
    Open(kFirstLine);
    dlg().setBusy(true);
    bool seen = false;
    // Waiting for plain QDialog catches a dialog of any derived class, so one handler covers all
    // five commands.
    OnNextDialog<QDialog>(
        &context, [](QDialog& dialog) { dialog.reject(); }, &seen);
    for (const int id : {IDC_ABOUT, IDC_CONFIG, IDC_MINIMIZE, IDC_FOLDER, IDC_CLOSE})
        h.ClickButton(id);
    // A dialog opened through a queued event would appear after the clicks have returned; this
    // wait lets it show itself before the check.
    QTest::qWait(100);
    EXPECT_FALSE(seen) << "no dialog opened";
    EXPECT_TRUE(h.asked().empty());
    EXPECT_FALSE(dlg().isMinimized());
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    dlg().setBusy(false);
}

// ---- capture ----

class CaptureTest : public CommandsTest
{
protected:
    // The base SetUp runs first, before the hooks are replaced on the window. The fixed clock
    // makes the picture names predictable: 15 December 2026, 09:05:07 gives 20261215_090507.
    void SetUp() override
    {
        CommandsTest::SetUp();
        dlg().hooks().clock = [] {
            return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
        };
        dlg().hooks().askChoice = [this](QWidget*, const QString& text, const QString& left,
                                         const QString& right) {
            // Message and both button texts are kept as one string joined by bars, so a single
            // comparison covers the wording and the order of the buttons.
            m_choices << text + QLatin1Char('|') + left + QLatin1Char('|') + right;
            return m_choice;
        };
        dlg().hooks().openFolder = [this](const QString& folder) {
            m_opened << folder;
        };
    }

    // Sorted by name, so the front picture of a pair comes before the rear one. A folder that does
    // not exist gives an empty list.
    QStringList CaptureFiles() const
    {
        return QDir(h.paths().captureFolder()).entryList(QDir::Files, QDir::Name);
    }

    // The busy time over, as timer 14 ends it.
    void EndBusyTime() { dlg().OnTimer(CCorvaneDlg::kTimerBusy); }

    QStringList m_choices;
    QStringList m_opened;
    // Read when the question is put, so a test may change it after SetUp. kIdCancel stands for the
    // right button, Close, and kIdOk for the left one, Open.
    int m_choice = kIdCancel;
};

TEST_F(CaptureTest, TwoCamerasGiveAPairAndASecondCaptureInTheSameSecondReplacesIt)
{
    Open(kFirstLine);
    h.ClickButton(IDC_PAUSE);
    h.ClickButton(IDC_CAPTURE);
    EXPECT_EQ(CaptureFiles(), QStringList({QStringLiteral("20261215_090507_front.jpg"),
                                           QStringLiteral("20261215_090507_rear.jpg")}));
    ASSERT_EQ(m_choices.size(), 1);
    EXPECT_EQ(m_choices[0], LabelText(Label::CaptureComplete, dlg().languageIndex()) + QLatin1Char('|') +
                                LabelText(Label::Open, dlg().languageIndex()) + QLatin1Char('|') +
                                LabelText(Label::Close, dlg().languageIndex()));
    EXPECT_TRUE(m_opened.isEmpty()) << "Close leaves the folder alone";
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused) << "paused before, paused after";
    EXPECT_TRUE(dlg().isEnabled());

    // The pictures are the frames at the video's own size.
    const QImage front(h.paths().captureFolder() + QStringLiteral("20261215_090507_front.jpg"));
    const QImage rear(h.paths().captureFolder() + QStringLiteral("20261215_090507_rear.jpg"));
    EXPECT_EQ(front.size(), QSize(640, 360));
    EXPECT_FALSE(rear.isNull());
    // The two cameras differ in picture size, so unequal sizes show that the rear file is not the
    // front picture saved twice.
    EXPECT_NE(rear.size(), front.size());

    // Without this the second click would be ignored as falling in the busy time, and the count of
    // two files would prove nothing about replacing.
    EndBusyTime();
    h.ClickButton(IDC_CAPTURE);
    EXPECT_EQ(CaptureFiles().size(), 2) << "one pair for one second";
}

TEST_F(CaptureTest, OpenShowsTheFolderAndPlayingGoesOn)
{
    Open(kFirstLine);
    m_choice = kIdOk;
    h.ClickButton(IDC_CAPTURE);
    EXPECT_EQ(m_opened, QStringList{h.paths().captureFolder()});
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    EXPECT_EQ(StateOf(dlg().player()), kStateRunning);
}

TEST_F(CaptureTest, ASecondCaptureWithinTheBusyTimeIsIgnored)
{
    Open(kFirstLine);
    h.ClickButton(IDC_CAPTURE);
    ASSERT_TRUE(dlg().isBusy());
    // The clock moves on one second so that a capture wrongly let through would get new names and
    // leave four files. With the same second it would overwrite the pair and stay hidden.
    dlg().hooks().clock = [] {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 8));
    };
    h.ClickButton(IDC_CAPTURE);
    EXPECT_EQ(m_choices.size(), 1);
    EXPECT_EQ(CaptureFiles().size(), 2);
    EndBusyTime();
    EXPECT_FALSE(dlg().isBusy());
}

TEST_F(CaptureTest, APictureThatCannotBeWrittenIsReportedNotClaimed)
{
    // Something that is not a folder stands where the capture folder belongs.
    const QString folder = h.paths().captureFolder();
    // The folder path ends in a slash, which chopped(1) removes so that it can name a file. Its
    // parent has to exist first, or the blocking file could not be created.
    QDir().mkpath(QFileInfo(folder.chopped(1)).absolutePath());
    QFile blocker(folder.chopped(1));
    // Opening for writing is enough to create the file; it stays empty, and its presence alone
    // keeps a folder of that name from being made.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Open(kFirstLine);
    h.ClickButton(IDC_CAPTURE);
    EXPECT_TRUE(m_choices.isEmpty()) << "no \"complete\" for pictures that are not there";
    // Both pictures fail, yet there is one warning, and it names the front and the rear file.
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].type, kMessageWarning);
    EXPECT_TRUE(h.asked()[0].text.startsWith(LabelText(Label::PictureNotSaved, dlg().languageIndex())));
    EXPECT_TRUE(h.asked()[0].text.contains(QStringLiteral("20261215_090507_front.jpg")));
    EXPECT_TRUE(h.asked()[0].text.contains(QStringLiteral("20261215_090507_rear.jpg")));
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
}

TEST_F(CaptureTest, OneCameraGivesOnlyTheFrontPicture)
{
    // A one-camera recording put on the card, which then is read again.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVO_MEDIA_DIR "/one_camera.mp4"),
                            m_card + QStringLiteral("H260120_120000_N.mp4")));
    // The list was read before the file was copied, so the card has to be opened again for the new
    // recording to get a line. In ascending order that line is the last one.
    h.OpenFolder(m_card);
    Open(list()->count() - 1); // the newest recording
    // Makes sure the recording opened is the one-camera one; with a two-camera recording the file
    // check below would fail for a different reason.
    ASSERT_EQ(dlg().player().GetVideoStreamCount(), 1);
    h.ClickButton(IDC_CAPTURE);
    EXPECT_EQ(CaptureFiles(), QStringList{QStringLiteral("20261215_090507_front.jpg")});
}

} // namespace
