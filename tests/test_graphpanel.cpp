// The G-sensor graph panel on a stand-in main window: which bookmark markers a recording gets and
// where, what a click on a marker asks and changes, the tips over the markers, the two curves
// as drawn, and a press on the free area moving the window.
// The markers wear stand-in pictures of plain colours, so the picture a marker shows can be told.
#include "i18n/labels.h"
#include "playback/cgraphdlg.h"
#include "playback/graphowner.h"
#include "skin/ccolortooltip.h"
#include "skin/cxskinbutton.h"

#include <QCursor>
#include <QDir>
#include <QTemporaryDir>
#include <QPainter>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace talvo;

namespace {

const QColor kSetNormal(230, 30, 30);
const QColor kSetHover(250, 150, 150);
const QColor kEmptyNormal(30, 30, 230);
const QColor kEmptyHover(150, 150, 250);
const QColor kBackground(41, 41, 41);
const QColor kSpeed(60, 120, 40);
const QColor kShock(140, 40, 10);
// The marker masks leave out this corner, so a press there lands beside the marker.
const QRect kOutsideMask(0, 0, 3, 3);

// Stands in for the main window. It logs what the panel asks of it as plain strings, so one vector
// comparison checks the calls, their arguments and their order together, and it replies with the
// values the test has set.
class FakeGraphOwner : public IGraphOwner
{
public:
    // MainGraphState returns this. In the click cases 0 stands for running, and then the panel
    // must call OnPlay once the question is dealt with; with -1, 1, 2 or 3 no "play" may appear.
    int state = 1;
    bool answer = true;
    // The result of both InsertBookmark and DeleteBookmark. When false, the panel has to warn and
    // leave the marker as it was.
    bool stored = true;

    // Every call but the state query, in order.
    std::vector<std::string> calls;
    // The top left corner the panel passes for the question box. With the pointer at (300, 400)
    // the tests expect (118, 215): half of the 364 pixel width to the left, and 185 up.
    QPoint askedAt;
    // Read at the moment of the question, so the box position is compared with the pointer the
    // panel saw rather than with a later one.
    QPoint pointerWhenAsked;
    // Kept apart from calls, so a click test can compare calls exactly and check separately that
    // no window move was started.
    std::vector<QPoint> drags;
    // Runs while the question is up, before the answer.
    std::function<void()> whileAsking;

    // Prepares the next case of a table. It leaves whileAsking alone, so a callback set earlier
    // would still run.
    void reset(int newState, bool newAnswer, bool newStored)
    {
        state = newState;
        answer = newAnswer;
        stored = newStored;
        calls.clear();
        askedAt = pointerWhenAsked = QPoint();
        drags.clear();
    }

    int MainGraphState() const override { return state; }
    void GoToSecond(int second) override { calls.push_back("go to " + std::to_string(second)); }
    bool InsertBookmark(int second) override
    {
        calls.push_back("insert " + std::to_string(second));
        return stored;
    }
    bool DeleteBookmark(int second) override
    {
        calls.push_back("delete " + std::to_string(second));
        return stored;
    }
    // The call and both points are noted before whileAsking runs, so a callback that hands the
    // panel another recording can't disturb them. The answer comes last, as it would from a modal
    // box.
    bool AskYesNoAt(const QString& text, const QPoint& topLeft) override
    {
        calls.push_back("ask " + text.toStdString());
        askedAt = topLeft;
        pointerWhenAsked = QCursor::pos();
        if (whileAsking)
            whileAsking();
        return answer;
    }
    void ShowWarning(const QString& text) override { calls.push_back("warn " + text.toStdString()); }
    void OnPlay() override { calls.push_back("play"); }
    void StartDrag(const QPoint& globalPoint) override { drags.push_back(globalPoint); }
};

// A recording's per-second data as the main window keeps it: second i at x = 8 + 5i, and a
// bookmark every 15 seconds (and one at 7 s, where no marker is).
struct Recording
{
    // A value of 0 or below means the length is unknown. The vectors need not agree with it or
    // with each other in size; several cases depend on such mismatches.
    int duration = 0;
    std::vector<int> xpos;
    std::vector<int> shock;
    std::vector<int> speed;
    std::vector<std::uint8_t> flags;
};

// Five pixels a second puts markers, which stand five seconds apart, 25 pixels apart: second 5 is
// at x = 33 and second 10 at x = 58.
int XOf(int second)
{
    return 8 + 5 * second;
}

// Of the marker seconds 5, 10, 15 and so on, the multiples of 15 are set and the others empty, so
// one recording offers both kinds. Slot 3 (15 s) is set, slot 1 (5 s) is not.
bool Bookmarked(int second)
{
    return second % 15 == 0 || second == 7;
}

// The counts of positions and flags are given apart from the duration, so a test can let either
// end early. A complete recording of 61 s needs 62 of each, for seconds 0 to 61. Shock and speed
// stay empty, which setUp passes on as absent.
std::unique_ptr<Recording> MakeRecording(int duration, int positions, int flagEntries)
{
    auto recording = std::make_unique<Recording>();
    recording->duration = duration;
    for (int i = 0; i < positions; ++i)
        recording->xpos.push_back(XOf(i));
    for (int i = 0; i < flagEntries; ++i)
        recording->flags.push_back(Bookmarked(i) ? 1 : 0);
    return recording;
}

std::string Text(Label label)
{
    return LabelText(label, kLanguageEnglish).toStdString();
}

// Samples one pixel of the widget as rendered. For a 13 x 44 marker that is (6, 22), well clear of
// the corner the mask leaves out.
QColor CentreColour(QWidget* widget)
{
    return widget->grab().toImage().pixelColor(widget->width() / 2, widget->height() / 2);
}

// The file is named by its picture number alone, such as 12.png for number 12, and its folder is
// later registered as the "skin" search path. A failed save returns false, which the caller
// asserts on.
bool WritePicture(const QString& folder, int number, const QImage& picture)
{
    return picture.save(folder + QLatin1Char('/') + QString::number(number) + QStringLiteral(".png"));
}

class GraphPanelTest : public testing::Test
{
protected:
    // Runs once before the first test, since the pictures are the same for all of them. The search
    // path has to be registered before a panel is built, or its markers would have no pictures to
    // find.
    static void SetUpTestSuite()
    {
        s_pictures = new QTemporaryDir;
        ASSERT_TRUE(s_pictures->isValid());
        const QString folder = s_pictures->path();
        auto flat = [](const QColor& colour) {
            QImage picture(CGraphDlg::kMarkerWidth, CGraphDlg::kMarkerHeight, QImage::Format_RGB32);
            picture.fill(colour);
            return picture;
        };
        // Black marks the pixels that belong to the marker and white those that don't. Both kinds
        // of marker get this same mask.
        QImage mask = flat(Qt::black);
        // QRect::bottom() and right() are the last row and column inside the rectangle, here 2, so
        // the loops must include them to whiten the whole 3 x 3 corner.
        for (int y = kOutsideMask.top(); y <= kOutsideMask.bottom(); ++y) {
            for (int x = kOutsideMask.left(); x <= kOutsideMask.right(); ++x)
                mask.setPixelColor(x, y, Qt::white);
        }
        ASSERT_TRUE(WritePicture(folder, CGraphDlg::kSetNormalBitmap, flat(kSetNormal)));
        ASSERT_TRUE(WritePicture(folder, CGraphDlg::kSetHoverBitmap, flat(kSetHover)));
        ASSERT_TRUE(WritePicture(folder, CGraphDlg::kSetMaskBitmap, mask));
        ASSERT_TRUE(WritePicture(folder, CGraphDlg::kEmptyNormalBitmap, flat(kEmptyNormal)));
        ASSERT_TRUE(WritePicture(folder, CGraphDlg::kEmptyHoverBitmap, flat(kEmptyHover)));
        ASSERT_TRUE(WritePicture(folder, CGraphDlg::kEmptyMaskBitmap, mask));
        QDir::setSearchPaths(QStringLiteral("skin"), {folder});
    }
    // Deleting the QTemporaryDir also removes the folder with the pictures, so this has to wait
    // until the last test is done.
    static void TearDownTestSuite()
    {
        delete s_pictures;
        s_pictures = nullptr;
    }

    void SetUp() override
    {
        // The pointer starts away from the window, so the first move onto a marker enters it.
        QCursor::setPos(5, 5);
        // A plain top-level widget plays the main window. It is shown and exposed before the test
        // body starts, because the mouse events and global positions used there need a real
        // window.
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(100, 100, 760, 120);
        makePanel(kLanguageEnglish);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    }

    // Builds a new panel in the given language, replacing the one from SetUp if there is one. It
    // must call show() itself: a child added to a parent that is already visible stays hidden
    // until shown.
    void makePanel(int language)
    {
        // Deleting a child widget takes it out of its parent's list, so m_host won't delete it a
        // second time. Marker and tip pointers taken from the old panel are dead after this.
        delete m_panel;
        m_panel = new CGraphDlg(&m_owner, DefaultOwnerLook(language), m_host.get());
        m_panel->move(20, 40);
        m_panel->show();
    }

    // Hands the recording to the panel; it must outlive the panel's use of it.
    void setUp(const Recording& r, bool withFlags = true)
    {
        // Turns an empty vector into a null pointer, the way to say that the data is absent. It
        // takes its argument by reference, so the address it returns is that of the recording's
        // own vector. Flags don't pass through it, which lets a test tell an empty flag vector
        // from no flags at all.
        auto absentWhenEmpty = [](const auto& values) {
            return values.empty() ? nullptr : &values;
        };
        m_panel->Setup(r.duration, absentWhenEmpty(r.xpos), absentWhenEmpty(r.shock),
                       absentWhenEmpty(r.speed), withFlags ? &r.flags : nullptr);
    }

    // The marker slot k shows now, or null when neither of its pair is shown.
    CxSkinButton* shownMarker(int k) const
    {
        // Either pointer may be null for a slot that doesn't exist. isHidden() is used because it
        // reports the marker's own state, whether or not the window around it is on screen.
        for (CxSkinButton* marker : {m_panel->setMarker(k), m_panel->emptyMarker(k)}) {
            if (marker && !marker->isHidden())
                return marker;
        }
        return nullptr;
    }

    // Held by pointer so that TearDownTestSuite decides when the folder goes, rather than the end
    // of the program.
    static QTemporaryDir* s_pictures;
    // Declared before m_host on purpose: members are destroyed in reverse order, so the window and
    // its panel are gone before the owner the panel points to.
    FakeGraphOwner m_owner;
    std::unique_ptr<QWidget> m_host;
    CGraphDlg* m_panel = nullptr; // child of m_host
};

QTemporaryDir* GraphPanelTest::s_pictures = nullptr;

// ---- markers -------------------------------------------------------------------------------

TEST_F(GraphPanelTest, MarkersStandEveryFiveSecondsShowingWhetherTheSecondIsBookmarked)
{
    // The table fixes where the markers end. A 62 s recording still gets one at 60 but a 61 s one
    // stops at 55, so the last marker keeps at least two seconds from the end; 15 s or less gives
    // none. A second with no position gets no marker, while a second with no flag gets an empty
    // one.
    struct Case
    {
        const char* name;
        int duration;
        int positions;
        int flagEntries;
        bool withFlags;
        int firstSecond;
        int lastSecond; // 0 when there are no markers
    };
    // One panel takes the recordings one after another, as it does in the viewer, so each case
    // also checks that the previous recording's markers are gone.
    const Case cases[] = {
        {"61 s", 61, 62, 62, true, 5, 55},
        {"15 s is too short", 15, 16, 16, true, 0, 0},
        {"16 s", 16, 17, 17, true, 5, 10},
        {"62 s reaches 60", 62, 63, 63, true, 5, 60},
        {"no flags", 61, 62, 62, false, 0, 0},
        {"empty flags", 61, 62, 0, true, 0, 0},
        {"unknown length is laid out on 100", 0, 101, 101, true, 5, 95},
        {"negative length is unknown too", -1, 101, 101, true, 5, 95},
        {"positions end early", 61, 31, 62, true, 5, 30},
        {"flags end early", 61, 62, 21, true, 5, 55},
    };
    // Keeps the earlier recordings alive to the end of the test, since the panel still holds
    // pointers into the last one when the next is handed over.
    std::vector<std::unique_ptr<Recording>> kept;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kept.push_back(MakeRecording(c.duration, c.positions, c.flagEntries));
        setUp(*kept.back(), c.withFlags);
        // No event loop runs between the cases, so markers released with deleteLater would still
        // be children of the panel. Delivering the pending deletions makes the count below exact.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Slots count from 1 and slot k stands for second 5k, so a last marker at 55 s means 11
        // slots and, with a set and an empty button in each, 22 buttons.
        const int slotCount = c.lastSecond / 5;
        EXPECT_EQ(m_panel->markerCount(), slotCount);
        EXPECT_EQ(m_panel->findChildren<CxSkinButton*>().size(), 2 * slotCount);
        // Slot 0 and the slot after the last don't exist and must give null rather than a
        // neighbour.
        EXPECT_EQ(m_panel->setMarker(0), nullptr);
        EXPECT_EQ(m_panel->emptyMarker(0), nullptr);
        EXPECT_EQ(m_panel->setMarker(slotCount + 1), nullptr);
        EXPECT_EQ(m_panel->emptyMarker(slotCount + 1), nullptr);
        for (int k = 1; k <= slotCount; ++k) {
            SCOPED_TRACE(k);
            const int second = 5 * k;
            CxSkinButton* set = m_panel->setMarker(k);
            CxSkinButton* empty = m_panel->emptyMarker(k);
            ASSERT_NE(set, nullptr);
            ASSERT_NE(empty, nullptr);
            // A marker is 13 pixels wide and begins 6 to the left of its second, which puts its
            // middle column exactly on it: second 5 is at x = 33 and the marker covers 27 to 39.
            const QRect place(XOf(second) - 6, 0, 13, 44);
            EXPECT_EQ(set->geometry(), place);
            EXPECT_EQ(empty->geometry(), place);
            // Both buttons of a pair carry the same id, since they stand for the same second; slot
            // 11 has 25011.
            EXPECT_EQ(set->controlId(), 25000 + k);
            EXPECT_EQ(empty->controlId(), 25000 + k);
            // With 21 flag entries, second 15 still reads as bookmarked but 30 does not, although
            // Bookmarked(30) is true, because its flag is missing.
            const bool bookmarked = second < c.flagEntries && Bookmarked(second);
            EXPECT_EQ(!set->isHidden(), bookmarked);
            EXPECT_EQ(!empty->isHidden(), !bookmarked);
        }
    }
}

TEST_F(GraphPanelTest, EachMarkerWearsItsOwnPicturesAndAHandCursor)
{
    struct Case
    {
        const char* name;
        // Slot 3 is second 15, which MakeRecording bookmarks, and slot 1 is second 5, which it
        // does not.
        int slot;
        bool pointerOver;
        QColor colour;
    };
    const Case cases[] = {
        {"bookmarked", 3, false, kSetNormal},
        {"bookmarked, pointer over", 3, true, kSetHover},
        {"not bookmarked", 1, false, kEmptyNormal},
        {"not bookmarked, pointer over", 1, true, kEmptyHover},
    };
    const auto recording = MakeRecording(61, 62, 62);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting up again replaces the markers, so the hover picture of one case can't leak into
        // the next.
        setUp(*recording);
        CxSkinButton* marker = shownMarker(c.slot);
        ASSERT_NE(marker, nullptr);
        if (c.pointerOver) {
            // The enter event is sent straight to the marker instead of moving the pointer, so the
            // hover picture doesn't depend on the window system delivering a move.
            QEnterEvent enter(QPointF(6, 20), QPointF(6, 20), marker->mapToGlobal(QPointF(6, 20)));
            QCoreApplication::sendEvent(marker, &enter);
        }
        EXPECT_EQ(CentreColour(marker), c.colour);
        EXPECT_EQ(marker->size(), QSize(13, 44));
        EXPECT_EQ(marker->cursor().shape(), Qt::PointingHandCursor);
    }
}

// Drives a real click through the panel and compares the complete call log. The order matters: the
// main window goes to the second first, then the question comes up, then the bookmark changes if
// the answer is yes, then a warning if that failed, and playing resumes last.
TEST_F(GraphPanelTest, AClickAsksAboutTheMarkersSecondAndChangesTheBookmarkOnYes)
{
    const std::string create = Text(Label::CreateBookmarkQuestion);
    const std::string remove = Text(Label::RemoveBookmarkQuestion);
    const std::string notChanged = Text(Label::BookmarkNotChanged);
    struct Case
    {
        const char* name;
        int duration;
        int slot;
        int state;
        bool answer;
        bool stored;
        // The exact log expected. Slot 13 is second 65, shown as 01:05; with an unknown length the
        // same kind of value is a percentage, so slot 7 reads "35 %" and is stored as 35.
        std::vector<std::string> calls;
        // What the marker must show afterwards. It differs from before only where the answer was
        // yes and the owner stored the change.
        bool bookmarkedAfter;
    };
    const Case cases[] = {
        {"yes on an empty marker while running",
         125,
         13,
         0,
         true,
         true,
         {"go to 65", "ask [ 01:05 ] " + create, "insert 65", "play"},
         true},
        {"yes on a set marker while paused",
         125,
         3,
         1,
         true,
         true,
         {"go to 15", "ask [ 00:15 ] " + remove, "delete 15"},
         false},
        {"no on an empty marker while running",
         125,
         1,
         0,
         false,
         true,
         {"go to 5", "ask [ 00:05 ] " + create, "play"},
         false},
        {"no on a set marker while stopped",
         125,
         24,
         2,
         false,
         true,
         {"go to 120", "ask [ 02:00 ] " + remove},
         true},
        {"insert refused",
         125,
         2,
         3,
         true,
         false,
         {"go to 10", "ask [ 00:10 ] " + create, "insert 10", "warn " + notChanged},
         false},
        {"delete refused while running",
         125,
         9,
         0,
         true,
         false,
         {"go to 45", "ask [ 00:45 ] " + remove, "delete 45", "warn " + notChanged, "play"},
         true},
        {"unknown length, empty marker",
         0,
         7,
         -1,
         true,
         true,
         {"go to 35", "ask [ 35 % ] " + create, "insert 35"},
         true},
        {"unknown length, set marker while running",
         0,
         18,
         0,
         true,
         true,
         {"go to 90", "ask [ 90 % ] " + remove, "delete 90", "play"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unknown length is laid out on 100, so it needs entries 0 to 100, while 125 s needs
        // 126.
        const int positions = c.duration > 0 ? c.duration + 1 : 101;
        const auto recording = MakeRecording(c.duration, positions, positions);
        setUp(*recording);
        // Done after setUp, so the log holds nothing but what the click itself brings about.
        m_owner.reset(c.state, c.answer, c.stored);

        CxSkinButton* marker = shownMarker(c.slot);
        ASSERT_NE(marker, nullptr);
        // The centre, (6, 21), lies inside the mask. A press in the masked-out corner would count
        // as one beside the marker.
        const QPoint centre = marker->rect().center();
        QTest::mouseMove(marker, centre);
        QTest::mouseClick(marker, Qt::LeftButton, {}, centre);

        EXPECT_EQ(m_owner.calls, c.calls);
        // The 364 x 150 box stands centred a little above the pointer.
        EXPECT_EQ(m_owner.askedAt, m_owner.pointerWhenAsked + QPoint(-182, -185));
        // Both buttons are checked because the panel swaps them by showing one and hiding the
        // other; looking at one alone would miss a slot showing both or neither.
        EXPECT_EQ(!m_panel->setMarker(c.slot)->isHidden(), c.bookmarkedAfter);
        EXPECT_EQ(!m_panel->emptyMarker(c.slot)->isHidden(), !c.bookmarkedAfter);
        EXPECT_TRUE(m_owner.drags.empty());
    }
}

// The panel's markers are replaced in the middle of a click on one of them. The yes still goes to
// the owner for second 5, but must not turn marker 1 of the second recording into a set one.
TEST_F(GraphPanelTest, ARecordingHandedOverWhileTheQuestionIsUpKeepsItsOwnMarkers)
{
    const auto first = MakeRecording(61, 62, 62);
    const auto second = MakeRecording(61, 62, 62);
    // Clears the second recording's flags, so a marker shown as set afterwards could only come
    // from the click.
    second->flags.assign(62, 0);
    setUp(*first);
    // The callback captures local variables by reference; that works because the click below,
    // inside the same scope, is what runs it.
    m_owner.whileAsking = [&] {
        setUp(*second);
    };
    CxSkinButton* marker = shownMarker(1);
    ASSERT_NE(marker, nullptr);
    // The marker is replaced while it handles this click, so the pointer may be stale afterwards
    // and the checks below ask the panel for its markers again.
    QTest::mouseClick(marker, Qt::LeftButton, {}, marker->rect().center());

    EXPECT_EQ(m_owner.calls.back(), "insert 5");
    EXPECT_TRUE(m_panel->setMarker(1)->isHidden());
    EXPECT_FALSE(m_panel->emptyMarker(1)->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once the pending deletions are delivered, just the second recording's pairs may remain: 11
    // slots, 22 buttons.
    EXPECT_EQ(m_panel->findChildren<CxSkinButton*>().size(), 2 * m_panel->markerCount());
}

TEST_F(GraphPanelTest, TheQuestionAndWarningSpeakThePanelsLanguage)
{
    // The language is fixed when a panel is built, so the English one from SetUp has to be
    // replaced before the recording is handed over.
    makePanel(kLanguageKorean);
    const auto recording = MakeRecording(61, 62, 62);
    setUp(*recording);
    // Refusing the change makes one click bring up both texts, the question and then the warning.
    m_owner.stored = false;
    CxSkinButton* marker = shownMarker(3);
    ASSERT_NE(marker, nullptr);
    QTest::mouseClick(marker, Qt::LeftButton, {}, marker->rect().center());
    const std::vector<std::string> expected = {
        "go to 15",
        "ask [ 00:15 ] " + LabelText(Label::RemoveBookmarkQuestion, kLanguageKorean).toStdString(),
        "delete 15",
        "warn " + LabelText(Label::BookmarkNotChanged, kLanguageKorean).toStdString(),
    };
    EXPECT_EQ(m_owner.calls, expected);
}

TEST_F(GraphPanelTest, APointerOverAMarkerShowsItsSecondAboveThePointer)
{
    struct Case
    {
        int duration;
        int slot;
        const char* text;
    };
    const Case cases[] = {
        {125, 1, "00:05"},
        {125, 13, "01:05"},
        {125, 24, "02:00"},
        {0, 7, "35 %"},
    };
    // Taken once for all the cases, because the tip belongs to the panel and outlives the markers
    // that each setUp replaces.
    CColorToolTip* tip = m_panel->toolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->size(), QSize(46, 20));
    EXPECT_EQ(tip->displayTime(), 10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int positions = c.duration > 0 ? c.duration + 1 : 101;
        const auto recording = MakeRecording(c.duration, positions, positions);
        setUp(*recording);
        CxSkinButton* marker = shownMarker(c.slot);
        ASSERT_NE(marker, nullptr);

        QTest::mouseMove(marker, marker->rect().center());
        // The tip needs the event loop to appear, so the test waits up to three seconds for it. If
        // it never comes, the text and anchor checks would mean nothing, hence ASSERT.
        ASSERT_TRUE(QTest::qWaitFor([tip] { return tip->isVisible(); }, 3000));
        EXPECT_EQ(tip->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(tip->anchor(), QCursor::pos() - QPoint(0, 4));

        // Off the marker, onto the panel's free area between two markers.
        QTest::mouseMove(m_panel, QPoint(XOf(5 * c.slot) + 12, 20));
        // For slot 1 the pointer is now at x = 45, between marker 1, which ends at 39, and marker
        // 2, which begins at 52. Leaving the marker must hide the tip long before its display time
        // of 10000 ms is over.
        EXPECT_TRUE(QTest::qWaitFor([tip] { return tip->isHidden(); }, 3000));
    }
}

// ---- curves --------------------------------------------------------------------------------

// The rows of column x that have the colour.
std::vector<int> RowsOf(const QImage& image, int x, const QColor& colour)
{
    // Exact equality is enough because the curves are expected without smoothed edges; a blended
    // pixel would not be counted.
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    }
    return rows;
}

// The first and last columns that have the colour; (-1, -1) when none has.
std::pair<int, int> ColumnsOf(const QImage& image, const QColor& colour)
{
    // Gives the extent of a curve and nothing more: a gap between the two columns would go
    // unnoticed.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!RowsOf(image, x, colour).empty()) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// Converts to a fixed format, so that a grab can be compared as a whole with the picture the
// long-recording test paints.
QImage Shot(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Eight seconds 80 pixels apart, so each stretch of a curve has one pixel per column.
std::unique_ptr<Recording> CurveRecording()
{
    // Leaves the flags empty. The curve tests set it up without flags, so no marker covers any
    // part of the curves.
    auto r = std::make_unique<Recording>();
    r->duration = 8;
    for (int i = 0; i <= 8; ++i)
        r->xpos.push_back(20 + 80 * i);
    // Picked to meet the limits: 57 shows the rounding down (11.4 becomes 11), 160 just reaches
    // the speed ceiling, and 200 and 300 lie above it.
    r->speed = {0, 57, 100, 160, 200, 300, 40, 10, 90};
    r->shock = {3, 5, 30, 1, 12, 20, 0, 15, 7};
    return r;
}

TEST_F(GraphPanelTest, CurvesPlotSpeedAndShockSecondBySecond)
{
    const auto r = CurveRecording();
    setUp(*r, false);
    const QImage shot = Shot(m_panel);
    ASSERT_EQ(shot.size(), QSize(720, 43));

    // 5 km/h a pixel up to 32 pixels (160 km/h and above), 2 pixels above the bottom row.
    const int speedRows[] = {41, 30, 21, 9, 9, 9, 33, 39, 23};
    // One pixel per unit, with no ceiling.
    const int shockRows[] = {38, 36, 11, 40, 29, 21, 41, 26, 34};
    // Speed 57 gives height 11 and row 43 - 11 - 2 = 30; shock 30 gives row 43 - 30 - 2 = 11. At
    // none of these nine columns do the curves share a row, so neither hides the other.
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RowsOf(shot, r->xpos[i], kSpeed), std::vector<int>{speedRows[i]});
        EXPECT_EQ(RowsOf(shot, r->xpos[i], kShock), std::vector<int>{shockRows[i]});
    }
    EXPECT_EQ(shot.pixelColor(5, 5), kBackground);
    EXPECT_EQ(shot.pixelColor(719, 42), kBackground);
    // The curves run from second 0 at x = 20 to second 8 at x = 660, with nothing drawn before or
    // after.
    EXPECT_EQ(ColumnsOf(shot, kSpeed), std::make_pair(20, 660));
    EXPECT_EQ(ColumnsOf(shot, kShock), std::make_pair(20, 660));
}

// Far more seconds than pixels: a ten-hour drive, and a damaged header claiming 2^31 ms. The
// markers stop at what the width can show and the curves draw what every second would have drawn.
TEST_F(GraphPanelTest, AVeryLongRecordingKeepsToWhatThePanelCanShow)
{
    for (const int duration : {36000, 2147483}) {
        SCOPED_TRACE(duration);
        auto r = std::make_unique<Recording>();
        r->duration = duration;
        r->xpos.reserve(std::size_t(duration) + 1);
        r->speed.reserve(std::size_t(duration) + 1);
        r->shock.reserve(std::size_t(duration) + 1);
        for (int i = 0; i <= duration; ++i) {
            // Spreads all seconds over x = 8 to 708, so at 36000 s about 51 of them fall on each
            // column.
            r->xpos.push_back(8 + int(qint64(i) * 700 / duration));
            // The product needs 64 bits: 7919 times 2147483 is about 17 thousand million.
            // Multiplying by a large prime makes neighbouring seconds jump, so a curve that
            // skipped values within a column would look different.
            r->speed.push_back(int(qint64(i) * 7919 % 180));
            r->shock.push_back(int(qint64(i) * 104729 % 40));
        }
        // All flags are present but zero, so markers are made and all of them are empty ones.
        r->flags.assign(std::size_t(duration) + 1, 0);
        setUp(*r);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QList<CxSkinButton*> markers = m_panel->findChildren<CxSkinButton*>();
        EXPECT_GT(markers.size(), 0);
        EXPECT_LE(markers.size(), 2 * CGraphDlg::kWidth);
        QSet<int> columns;
        // The two buttons of a pair share an x, so they add one column between them. Two pairs on
        // the same column would make the doubled count fall short of the number of buttons.
        for (const CxSkinButton* marker : markers)
            columns.insert(marker->x());
        EXPECT_EQ(2 * columns.size(), markers.size()) << "one pair of markers a column";

        // Every second drawn one by one gives the same picture.
        QImage expected(m_panel->size(), QImage::Format_RGB32);
        expected.fill(kBackground);
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&expected);
            // Speed is painted first and shock over it. The order counts, because the later curve
            // wins wherever the two meet.
            for (const auto& [values, colour, speed] :
                 {std::tuple{&r->speed, kSpeed, true}, std::tuple{&r->shock, kShock, false}}) {
                QPolygon all;
                for (int i = 0; i <= duration; ++i) {
                    // Speed is scaled first and capped after: 179 gives 35, held to 32. Shock is
                    // at most 39 here, which puts it on row 2, still inside the panel.
                    const int height = speed ? std::min(int((*values)[std::size_t(i)] * 0.2), 32) : (*values)[std::size_t(i)];
                    all << QPoint(r->xpos[std::size_t(i)], 43 - height - 2);
                }
                painter.setPen(QPen(colour, 1, Qt::SolidLine));
                painter.drawPolyline(all);
            }
        }
        // A grab includes child widgets, so the markers have to be hidden to leave the curves
        // alone in the picture.
        for (CxSkinButton* marker : markers)
            marker->hide();
        EXPECT_EQ(Shot(m_panel), expected);
    }
}

// A curve needs a duration, a position and a value for each of its points, and ends at whichever
// runs out first. Four speed values end at 20 + 80 * 3 = 260 while shock runs on to 660; a
// duration of 4 still includes second 4, at 340.
TEST_F(GraphPanelTest, CurvesStopWhereTheirDataStop)
{
    struct Case
    {
        const char* name;
        std::function<void(Recording&)> change;
        // When false the panel never receives a recording, and then it must not even paint its
        // background.
        bool setUp;
        bool background;
        std::pair<int, int> speed; // first and last column, (-1, -1) for none
        std::pair<int, int> shock;
    };
    const std::pair<int, int> none(-1, -1);
    const Case cases[] = {
        {"before the first recording", [](Recording&) {}, false, false, none, none},
        {"unknown length", [](Recording& r) { r.duration = 0; }, true, true, none, none},
        {"no positions", [](Recording& r) { r.xpos.clear(); }, true, true, none, none},
        {"no speed", [](Recording& r) { r.speed.clear(); }, true, true, none, {20, 660}},
        {"no shock", [](Recording& r) { r.shock.clear(); }, true, true, {20, 660}, none},
        {"speed ends early", [](Recording& r) { r.speed.resize(4); }, true, true, {20, 260}, {20, 660}},
        {"positions end early", [](Recording& r) { r.xpos.resize(3); }, true, true, {20, 180}, {20, 180}},
        {"data past the length", [](Recording& r) { r.duration = 4; }, true, true, {20, 340}, {20, 340}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case, so the one without a recording has none and no curve is left
        // over from an earlier case.
        makePanel(kLanguageEnglish);
        const auto r = CurveRecording();
        c.change(*r);
        if (c.setUp)
            setUp(*r, false);
        const QImage shot = Shot(m_panel);
        EXPECT_EQ(shot.pixelColor(5, 5) == kBackground, c.background);
        EXPECT_EQ(ColumnsOf(shot, kSpeed), c.speed);
        EXPECT_EQ(ColumnsOf(shot, kShock), c.shock);
    }
}

// ---- moving the window ---------------------------------------------------------------------

TEST_F(GraphPanelTest, ALeftPressOffTheMarkersMovesTheWindow)
{
    const auto recording = MakeRecording(61, 62, 62);
    setUp(*recording);
    // One case really clicks the marker and brings up the question. Answering no leaves the marker
    // shown, so the next case can press on the same button.
    m_owner.answer = false;
    CxSkinButton* marker = shownMarker(2);
    ASSERT_NE(marker, nullptr);
    struct Case
    {
        const char* name;
        QWidget* target;
        // In the target's own coordinates. On the panel, x = 300 is right of the last marker,
        // which ends at 289; on the marker, the centre of kOutsideMask is (1, 1), a masked-out
        // pixel.
        QPoint at;
        Qt::MouseButton button;
        bool drags;
    };
    const Case cases[] = {
        {"left on the free area", m_panel, QPoint(300, 20), Qt::LeftButton, true},
        {"right on the free area", m_panel, QPoint(300, 20), Qt::RightButton, false},
        {"left on a marker", marker, marker->rect().center(), Qt::LeftButton, false},
        {"left beside a marker's shape", marker, kOutsideMask.center(), Qt::LeftButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_owner.drags.clear();
        QTest::mousePress(c.target, c.button, {}, c.at);
        QTest::mouseRelease(c.target, c.button, {}, c.at);
        const std::vector<QPoint> expected =
            c.drags ? std::vector<QPoint>{c.target->mapToGlobal(c.at)} : std::vector<QPoint>{};
        // The drag must start from the global point of the press, also when the press fell on the
        // marker's rectangle outside its shape.
        EXPECT_EQ(m_owner.drags, expected);
    }
}

} // namespace
