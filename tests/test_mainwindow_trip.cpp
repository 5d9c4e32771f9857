// A trip on the demo card played through the main window: TRIP/ holds one drive cut into three
// consecutive recordings (the middle one an event), which play as one without a stop.
#include "mainwindowtestutil.h"

#include "app/mainlayout.h"
#include "core/messagefunction.h"
#include "i18n/labels.h"
#include "map/clargemapdlg.h"
#include "playback/cfullscreendlg.h"
#include "playback/cgraphdlg.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "recordings/infodatabase.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <set>

using namespace talvo;
using namespace talvo::layout;

namespace {

const QString kPieces[3] = {QStringLiteral("H260116_173000_N"), QStringLiteral("H260116_173010_E"),
                            QStringLiteral("H260116_173020_N")};

class TripTest : public talvo::test::DemoCardTest
{
protected:
    // Plays from second 5 of the piece on `line` until the next line is open, noting every UI
    // state the window passed through; false when it never got there.
    bool PlayIntoNext(int line, std::set<int>* states)
    {
        h.ClickButton(IDC_NEXT_STEP);
        return h.WaitFor(
            [&] {
                states->insert(dlg().uiState());
                return dlg().currentListIndex() == line + 1;
            },
            12000);
    }

    // What the window shows of a recording besides the time: taken after a hand-over and after
    // an ordinary opening of the same line, they must agree.
    struct Shown
    {
        QString file, distance, memo;
        bool memoButton, prevMarker, nextMarker, graph;
        int openLineData;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* os)
        {
            *os << s.file.toStdString() << " | " << s.distance.toStdString() << " | " << s.memo.toStdString()
                << " | memo " << s.memoButton << " markers " << s.prevMarker << s.nextMarker << " graph " << s.graph
                << " line " << s.openLineData;
        }
    };
    Shown Snapshot(int line)
    {
        return {dlg().fileLabel()->text(),
                dlg().distanceLabel()->text(),
                dlg().memoText(),
                dlg().button(IDC_MEMO)->isEnabled(),
                dlg().button(IDC_PREV_MARKER)->isEnabled(),
                dlg().button(IDC_NEXT_MARKER)->isEnabled(),
                dlg().graphPanel() && dlg().graphPanel()->isVisible(),
                list()->lineData(line)};
    }
};

TEST_F(TripTest, PlaysIntoTheNextPieceWithoutStoppingAndShowsItAsIfOpened)
{
    const int first = LineOf(kPieces[0]);
    ASSERT_EQ(LineOf(kPieces[1]), first + 1);
    // The middle piece's memo and a bookmark, kept on the card beforehand.
    {
        InfoDatabase info;
        info.LoadRecordingInfo(m_card, dlg().catalogue()[std::size_t(dlg().playOrder()[first + 1])], 10);
        ASSERT_EQ(info.InsertBookmark(4), 1);
        ASSERT_EQ(info.UpdateMemo(QStringLiteral("brake at the lights")), 1);
    }
    Open(first);
    std::set<int> states;
    ASSERT_TRUE(PlayIntoNext(first, &states));
    EXPECT_EQ(states, (std::set<int>{CCorvaneDlg::Playing})) << "the window never went back to the list";
    EXPECT_TRUE(h.asked().empty());
    EXPECT_EQ(list()->lineData(first), kLineOrdinary);
    EXPECT_EQ(list()->selectedLine(), first + 1);
    EXPECT_EQ(dlg().duration(), 10);
    ASSERT_TRUE(h.WaitPlayingAt(1));
    EXPECT_TRUE(dlg().timeLabel()->text().endsWith(QStringLiteral(" / 00:10")));
    EXPECT_LT(dlg().currentSecond(), 4);
    const Shown handedOver = Snapshot(first + 1);
    EXPECT_EQ(handedOver.file, kPieces[1] + QStringLiteral(".mp4"));
    EXPECT_EQ(handedOver.memo, QStringLiteral("brake at the lights"));
    EXPECT_TRUE(handedOver.prevMarker && handedOver.nextMarker);
    EXPECT_EQ(handedOver.openLineData, kLineOpen);

    // The large map holds the whole trip with this piece set apart.
    ASSERT_NE(dlg().largeMap(), nullptr);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().largeMap()->tripRouteOpenPart() == std::make_pair(10, 20); }, 5000));
    EXPECT_EQ(dlg().largeMap()->tripRoutePoints().count(QLatin1Char('[')), 31) << "three pieces of ten seconds";

    // Shown, the large map draws it: the picture lands in the build tree to be looked at.
    dlg().largeMap()->show();
    ASSERT_TRUE(h.WaitFor([&] { return dlg().largeMap()->isPageReady() && dlg().largeMap()->isTripRouteShown(); }, 15000));
    h.WaitFor([] { return false; }, 500);
    QDir().mkpath(QStringLiteral(TALVO_TRIP_SCREENSHOTS));
    dlg().largeMap()->grab().save(QStringLiteral(TALVO_TRIP_SCREENSHOTS "/large-map-trip.png"));

    // Opened the ordinary way, the same line shows the same.
    h.ClickButton(IDC_PAUSE);
    const auto shows = [&](int piece) {
        return h.WaitFor([&] {
            return dlg().fileLabel()->text() == kPieces[piece] + QStringLiteral(".mp4") &&
                   dlg().uiState() == CCorvaneDlg::Playing;
        });
    };
    h.DoubleClickLine(first);
    ASSERT_TRUE(shows(0));
    h.DoubleClickLine(first + 1);
    ASSERT_TRUE(shows(1));
    // The graph comes once the first picture is up.
    h.WaitFor([&] { return dlg().graphPanel() && dlg().graphPanel()->isVisible(); }, 3000);
    EXPECT_EQ(Snapshot(first + 1), handedOver);
}

TEST_F(TripTest, InFullScreenTheTripGoesOnAndTheWindowComesBackOnTheNewPiece)
{
    const int first = LineOf(kPieces[0]);
    Open(first);
    h.ClickButton(IDC_NEXT_STEP);
    h.Key(Qt::Key_Return);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().fullScreen()->isVisible(); }));
    ASSERT_TRUE(h.WaitFor([&] { return dlg().currentListIndex() == first + 1; }, 12000));
    EXPECT_TRUE(dlg().fullScreen()->isVisible());
    EXPECT_TRUE(dlg().fullScreen()->player()->graph()->path().endsWith(kPieces[1] + QStringLiteral(".mp4")));
    EXPECT_EQ(dlg().fullScreen()->player()->graph()->GetState(), kStateRunning);
    EXPECT_EQ(dlg().fileLabel()->text(), kPieces[1] + QStringLiteral(".mp4"));

    h.Key(Qt::Key_Escape);
    ASSERT_TRUE(h.WaitFor([&] { return !dlg().fullScreen()->isVisible(); }));
    ASSERT_TRUE(h.WaitPlayingAt(2));
    EXPECT_TRUE(dlg().player().graph()->path().endsWith(kPieces[1] + QStringLiteral(".mp4")));
    EXPECT_EQ(dlg().player().graph()->GetState(), kStateRunning);
}

TEST_F(TripTest, ABrokenNextPieceIsOpenedTheOrdinaryWayAndSaysSo)
{
    const int first = LineOf(kPieces[0]);
    QFile middle(m_card + QStringLiteral("TRIP/") + kPieces[1] + QStringLiteral(".mp4"));
    ASSERT_TRUE(middle.open(QIODevice::ReadWrite));
    ASSERT_TRUE(middle.resize(2048));
    middle.close();
    Open(first);
    h.ClickButton(IDC_NEXT_STEP);
    ASSERT_TRUE(h.WaitFor([&] { return !h.asked().empty(); }, 12000));
    EXPECT_EQ(h.asked().front().text, LabelText(Label::RecordingNotAvailable, dlg().languageIndex()));
    ASSERT_TRUE(h.WaitFor([&] { return dlg().uiState() == CCorvaneDlg::FolderOpen; }));
    EXPECT_EQ(dlg().currentListIndex(), -1);
}

} // namespace
