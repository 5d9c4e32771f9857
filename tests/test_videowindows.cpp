// The second video window (its three layouts, where it stands against its owner, collapse and
// restore, detach, attach and dragging) and the full-screen window (its layout over a screen, the
// camera it starts with and the swap), and the keys of both, run on a stand-in for the main window.
#define QTEST_QPA_MOUSE_HANDLING
#include "core/playerkeys.h"
#include "i18n/labels.h"
#include "playback/cfullscreendlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "playerkeycases.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/dockplace.h"
#include "skin/skinimages.h"

#include <QApplication>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace talvo;

namespace {

// The main window's side of the keys: what they ran.
class FakePlayerKeys : public IPlayerKeys
{
public:
    // The queries answer from the public fields below, so a test chooses the player's state
    // without a player. The commands change none of those fields: they only append a text to
    // calls, in the order they run. KeysRunThePlayerCommands compares these texts with the runs of
    // each key case, so a text changed here has to change there too.
    bool isRecordingShown() const override { return recordingShown; }
    bool isFullScreenShown() const override { return fullScreenShown; }
    bool fullScreenHasTwoVideos() const override { return twoVideos; }
    void OnFullScreen() override { calls << QStringLiteral("full screen"); }
    void SwitchFullScreenCamera() override { calls << QStringLiteral("switch camera"); }
    bool isPauseButtonShown() const override { return pauseShown; }
    void OnPlay() override { calls << QStringLiteral("play"); }
    void OnPause() override { calls << QStringLiteral("pause"); }
    // The argument goes into the text, so a command run with the wrong camera or the wrong step
    // fails the comparison as well: ToggleMirror(1) is recorded as "mirror 1", StepFrame(-1) as
    // "step -1".
    void ToggleMirror(int camera) override { calls << QStringLiteral("mirror %1").arg(camera); }
    void StepFrame(int frames) override { calls << QStringLiteral("step %1").arg(frames); }

    // Clears the record and sets all four fields, so nothing is left over from the case before.
    // One object serves a whole table of cases, and the window keeps its pointer to it.
    void setUp(const test::PlayerKeyCase& c)
    {
        calls.clear();
        recordingShown = c.recordingShown;
        fullScreenShown = c.fullScreen;
        twoVideos = c.twoVideos;
        pauseShown = c.pauseShown;
    }

    // The defaults are a recording shown in the main window with one video. The Enter test of the
    // full screen relies on twoVideos being false here.
    bool recordingShown = true;
    bool fullScreenShown = false;
    bool twoVideos = false;
    bool pauseShown = false;
    QStringList calls;
};

// Clicks the middle of a widget that has to be visible. The ASSERT macros need a void function,
// and a failed one leaves only this helper, so the calling test runs on with the click not made.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Presses the left button at `from` on the window, moves the pointer by `by` and lets go there.
void Drag(QWidget* window, const QPoint& from, const QPoint& by)
{
    // Taken in screen coordinates before the press, because a window that follows the drag changes
    // what its own coordinates mean. With the window at (100, 100), from (100, 100) and by (30,
    // 6), the target is (230, 206). If the window followed to (130, 106), the release maps back to
    // (100, 100), and if it stayed, to (130, 106).
    const QPoint target = window->mapToGlobal(from) + by;
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + by);
    // The window may have moved under the pointer: a release anywhere else would first move the
    // pointer there.
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(target));
}

// Every pixel the window paints itself (everywhere but its shown children that paint something)
// is the skin picture's at the same place.
bool ShowsBackground(QWidget* window, int bitmap)
{
    // Both pictures are brought to one format without alpha, so that pixel values compare
    // directly. The skin picture must be at least as large as the window. It may be larger: for a
    // collapsed window only its top 18 rows are compared.
    const QImage expected = SkinBitmap(bitmap).convertToFormat(QImage::Format_RGB32);
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRegion own(window->rect());
    // Only direct children are taken off, since geometry() is in the parent's coordinates. Hidden
    // children leave the background visible and stay in the region, and so do the video views,
    // which paint nothing before their first frame. The check therefore holds only while no video
    // has been shown in the window.
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !qobject_cast<const CQrxVideoView*>(child))
            own -= child->geometry();
    }
    for (const QRect& rect : own) {
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (shown.pixel(x, y) != expected.pixel(x, y))
                    return false;
            }
        }
    }
    return true;
}

// ---- second video window -------------------------------------------------------------------

class Video2Test : public testing::Test
{
protected:
    void SetUp() override
    {
        // The owner has to be up before the window is made: the expected places are measured from
        // its frameGeometry(), which a window system may settle only when it shows the window.
        m_owner.setGeometry(20, 10, 1024, 600);
        m_owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
        fresh();
    }
    // A new window, as the owner makes it and shows it.
    void fresh()
    {
        // The new window is built before the assignment deletes the old one, so for a moment the
        // owner has both as children. Each starts expanded and docked, which is why the table
        // tests call this before every case.
        m_window = std::make_unique<CVideo2Dlg>(m_look, &m_owner);
        m_window->setPlayerKeys(&m_keys);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The corner of the frame, not of the contents, because PlaceBy is given frameGeometry() too.
    QPoint ownerCorner() const { return m_owner.frameGeometry().topLeft(); }
    // Where a place beside the owner ends up on the owner's screen (enlarged, the window is
    // wider than the room beside the owner on the test screen).
    QRect onScreen(const QRect& beside) const
    {
        // The limit of 1000 only tells the two distances from the owner apart: 586 for the small
        // window, which is returned as it is, and 1025 for the enlarged one, which goes through
        // DockedOnScreen. The expected place then comes from the same function the docking uses,
        // so the attach test also checks by itself that the window lies within the screen area.
        return beside.left() - m_owner.frameGeometry().left() > 1000
                   ? DockedOnScreen(beside, m_owner.frameGeometry(), ScreenAreaOf(m_owner.frameGeometry()))
                   : beside;
    }
    // The order counts, as click() wants each button visible when its turn comes. IDC_DETACH, for
    // one, appears only after IDC_ZOOM has enlarged the window.
    void clickButtons(const std::vector<int>& ids)
    {
        for (const int id : ids)
            click(m_window->button(id));
    }
    // The ids of the buttons shown now, with where each stands.
    std::map<int, QPoint> shownButtons() const
    {
        // A map lets one comparison catch a missing button, an extra one and a misplaced one.
        std::map<int, QPoint> shown;
        for (const int id : {CVideo2Dlg::IDC_ZOOM, CVideo2Dlg::IDC_COLLAPSE, CVideo2Dlg::IDC_RESTORE,
                             CVideo2Dlg::IDC_DETACH, CVideo2Dlg::IDC_ATTACH}) {
            if (m_window->button(id)->isVisible())
                shown[id] = m_window->button(id)->pos();
        }
        return shown;
    }

    const OwnerLook m_look = DefaultOwnerLook(kLanguageEnglish);
    QWidget m_owner;
    FakePlayerKeys m_keys;
    // Declared after m_owner and m_keys so that it is destroyed before them. The owner is its Qt
    // parent and would otherwise delete the window first, leaving this pointer to delete it again.
    std::unique_ptr<CVideo2Dlg> m_window;
};

TEST_F(Video2Test, StartsExpandedWithItsPartsInPlace)
{
    EXPECT_TRUE(m_window->isExpanded());
    EXPECT_FALSE(m_window->isEnlarged());
    EXPECT_TRUE(m_window->isDocked());
    EXPECT_TRUE(m_window->view()->isVisible());
    // The caption has its text, font and colours set although it stays hidden. The camera's name
    // on show is that of the mirror label.
    EXPECT_FALSE(m_window->caption()->isVisible());
    EXPECT_EQ(m_window->caption()->text(), LabelText(Label::Camera2, kLanguageEnglish));
    EXPECT_EQ(m_window->caption()->drawingFont(), m_look.firstFont);
    EXPECT_EQ(m_window->caption()->textColour(), QColor(204, 204, 204));
    EXPECT_EQ(m_window->caption()->backgroundColour(), QColor(Qt::black));
    EXPECT_EQ(m_window->mirrorLabel()->text(), LabelText(Label::Camera2, kLanguageEnglish));
    EXPECT_EQ(m_window->button(CVideo2Dlg::IDC_ZOOM)->toolTip(),
              LabelText(Label::TipScreenToggle, kLanguageEnglish));
    m_window->SetMirrored(true);
    // Mirroring puts something in front of the camera's name. The two checks together require that
    // the name stays at the end and that the text is no longer the name alone, without fixing what
    // the addition is.
    EXPECT_TRUE(m_window->mirrorLabel()->text().endsWith(LabelText(Label::Camera2, kLanguageEnglish)));
    EXPECT_NE(m_window->mirrorLabel()->text(), LabelText(Label::Camera2, kLanguageEnglish));
}

TEST_F(Video2Test, EachLayoutPlacesTheWindowAndItsParts)
{
    using V = CVideo2Dlg;
    struct Case
    {
        const char* name;
        std::vector<int> clicks;
        // Only this rectangle is measured from the owner. The ones below are in the window's own
        // coordinates, so they hold wherever docking puts it.
        QRect window; // against the owner's corner
        QRect view;
        QRect caption;
        QRect mirrorLabel;
        std::map<int, QPoint> buttons; // the shown ones
        bool zoomEnabled;
        int background;
    };
    // Expanded and collapsed share these places, because collapsing only shortens the window from
    // 186 rows to 18. Its bottom edge stays where it was (306 + 186 = 474 + 18 = 492), and the
    // view, starting at row 19, falls just below the collapsed window.
    const QRect smallView(2, 19, 220, 165);
    const QRect smallCaption(1, 1, 172, 16);
    const QRect smallMirror(41, 0, 104, 18);
    const Case cases[] = {
        {"expanded",
         {},
         {586, 306, 224, 186},
         smallView,
         smallCaption,
         smallMirror,
         {{V::IDC_ZOOM, {175, 1}}, {V::IDC_COLLAPSE, {200, 1}}},
         true,
         V::kBackgroundBitmap},
        {"enlarged",
         {V::IDC_ZOOM},
         {1025, 0, 664, 537},
         {2, 40, 660, 495},
         {68, 12, 530, 16},
         {260, 10, 104, 18},
         {{V::IDC_ZOOM, {601, 12}}, {V::IDC_COLLAPSE, {626, 12}}, {V::IDC_DETACH, {576, 12}}},
         true,
         V::kEnlargedBackgroundBitmap},
        {"enlarged and detached",
         {V::IDC_ZOOM, V::IDC_DETACH},
         {1025, 0, 664, 537},
         {2, 40, 660, 495},
         {68, 12, 530, 16},
         {260, 10, 104, 18},
         {{V::IDC_COLLAPSE, {626, 12}}, {V::IDC_ATTACH, {576, 12}}},
         true,
         V::kEnlargedBackgroundBitmap},
        {"enlarged, back to expanded",
         {V::IDC_ZOOM, V::IDC_ZOOM},
         {586, 306, 224, 186},
         smallView,
         smallCaption,
         smallMirror,
         {{V::IDC_ZOOM, {175, 1}}, {V::IDC_COLLAPSE, {200, 1}}},
         true,
         V::kBackgroundBitmap},
        {"collapsed",
         {V::IDC_COLLAPSE},
         {586, 474, 224, 18},
         smallView,
         smallCaption,
         smallMirror,
         {{V::IDC_ZOOM, {175, 1}}, {V::IDC_RESTORE, {200, 1}}},
         false,
         V::kBackgroundBitmap},
        {"collapsed from enlarged",
         {V::IDC_ZOOM, V::IDC_COLLAPSE},
         {586, 474, 224, 18},
         smallView,
         smallCaption,
         smallMirror,
         {{V::IDC_ZOOM, {175, 1}}, {V::IDC_RESTORE, {200, 1}}},
         false,
         V::kBackgroundBitmap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        clickButtons(c.clicks);
        EXPECT_EQ(m_window->geometry(), onScreen(c.window.translated(ownerCorner())));
        EXPECT_EQ(m_window->view()->geometry(), c.view);
        // Holds for the collapsed cases too: the view is not hidden there, it merely lies outside
        // the window's height.
        EXPECT_TRUE(m_window->view()->isVisibleTo(m_window.get()));
        EXPECT_EQ(m_window->caption()->geometry(), c.caption);
        EXPECT_FALSE(m_window->caption()->isVisible());
        EXPECT_EQ(m_window->mirrorLabel()->geometry(), c.mirrorLabel);
        EXPECT_TRUE(m_window->mirrorLabel()->isVisible());
        EXPECT_EQ(shownButtons(), c.buttons);
        // Collapsed, the zoom button is still among the shown ones but disabled. Enlarged and
        // detached it is the other way round: hidden, yet enabled.
        EXPECT_EQ(m_window->button(V::IDC_ZOOM)->isEnabled(), c.zoomEnabled);
        for (const int id : {V::IDC_ZOOM, V::IDC_COLLAPSE, V::IDC_RESTORE, V::IDC_DETACH, V::IDC_ATTACH})
            EXPECT_EQ(m_window->button(id)->size(), QSize(24, 16)) << id;
        EXPECT_TRUE(ShowsBackground(m_window.get(), c.background));
    }
}

TEST_F(Video2Test, PlacementFollowsTheLayout)
{
    const QPoint corner(100, 50);
    struct Case
    {
        bool expanded;
        bool enlarged;
        bool docked;
        std::optional<QRect> place;
    };
    // These are the offsets of the layout test added to the corner (100, 50): 586 + 100 = 686, 474
    // + 50 = 524 and 306 + 50 = 356. Nothing is fitted to a screen here, so the enlarged place is
    // the plain 1025 + 100 = 1125.
    const QRect collapsed(686, 524, 224, 18);
    const QRect expanded(686, 356, 224, 186);
    // All eight combinations of the three flags. Collapsed decides alone, docked matters only when
    // expanded and enlarged, and the one case without a place is the window that stays where the
    // user put it.
    const Case cases[] = {
        {false, false, false, collapsed},
        {false, false, true, collapsed},
        {false, true, false, collapsed},
        {false, true, true, collapsed},
        {true, false, false, expanded},
        {true, false, true, expanded},
        {true, true, true, QRect(1125, 50, 664, 537)},
        {true, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "expanded " << c.expanded << " enlarged " << c.enlarged << " docked " << c.docked);
        EXPECT_EQ(CVideo2Dlg::PlacementFor(corner, c.expanded, c.enlarged, c.docked), c.place);
    }
    EXPECT_EQ(CVideo2Dlg::Placement(corner), expanded.topLeft());

    // The owner moved: the window follows, except when enlarged and detached.
    m_owner.move(60, 40);
    m_window->PlaceBy(m_owner.frameGeometry());
    EXPECT_EQ(m_window->pos(), ownerCorner() + QPoint(586, 306));
    clickButtons({CVideo2Dlg::IDC_ZOOM, CVideo2Dlg::IDC_DETACH});
    m_window->move(200, 100);
    // The owner's frame is passed on shifted by (10, 10), so a window that still followed would
    // leave (200, 100).
    m_window->PlaceBy(m_owner.frameGeometry().translated(10, 10));
    EXPECT_EQ(m_window->pos(), QPoint(200, 100));
}

TEST_F(Video2Test, RestoreBringsBackTheSizeBeforeCollapsing)
{
    struct Case
    {
        const char* name;
        std::vector<int> before;
    };
    const Case cases[] = {{"expanded", {}}, {"enlarged", {CVideo2Dlg::IDC_ZOOM}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        clickButtons(c.before);
        const QRect before = m_window->geometry();
        const bool enlarged = m_window->isEnlarged();

        click(m_window->button(CVideo2Dlg::IDC_COLLAPSE));
        EXPECT_FALSE(m_window->isExpanded());
        // The disabled zoom does nothing.
        QTest::mouseClick(m_window->button(CVideo2Dlg::IDC_ZOOM), Qt::LeftButton);
        // Collapsing leaves the enlarged flag alone, even though a collapsed window has the small
        // layout. The flag is what tells the restore which size to return to.
        EXPECT_EQ(m_window->isEnlarged(), enlarged);

        click(m_window->button(CVideo2Dlg::IDC_RESTORE));
        EXPECT_TRUE(m_window->isExpanded());
        EXPECT_EQ(m_window->isEnlarged(), enlarged);
        EXPECT_EQ(m_window->geometry(), before);
    }
}

TEST_F(Video2Test, AttachPlacesTheWindowBesideTheOwnerAtOnce)
{
    // Set up before the first click, so the count of one also shows that enlarging and detaching
    // do not ask for an attach.
    QSignalSpy attached(m_window.get(), &CVideo2Dlg::attachRequested);
    clickButtons({CVideo2Dlg::IDC_ZOOM, CVideo2Dlg::IDC_DETACH});
    EXPECT_FALSE(m_window->isDocked());
    m_window->move(150, 120);
    m_owner.move(60, 40);

    // Window and owner have both moved since the detach and nothing calls PlaceBy, so the click
    // itself must work out the place from where the owner is now: 60 + 1025 = 1085 across and 40
    // down, before it is fitted to the screen.
    click(m_window->button(CVideo2Dlg::IDC_ATTACH));
    EXPECT_TRUE(m_window->isDocked());
    EXPECT_EQ(attached.count(), 1);
    EXPECT_EQ(m_window->geometry(), onScreen(QRect(ownerCorner() + QPoint(1025, 0), QSize(664, 537))));
    EXPECT_TRUE(ScreenAreaOf(m_owner.frameGeometry()).contains(m_window->geometry()));
    EXPECT_TRUE(m_window->button(CVideo2Dlg::IDC_ZOOM)->isVisible());
    EXPECT_TRUE(m_window->button(CVideo2Dlg::IDC_DETACH)->isVisible());
    EXPECT_FALSE(m_window->button(CVideo2Dlg::IDC_ATTACH)->isVisible());
}

TEST_F(Video2Test, DraggedOnlyWhenDetachedAndExpanded)
{
    struct Case
    {
        const char* name;
        std::vector<int> clicks;
        QPoint grip; // over the picture where there is one: it lets the press through
        bool moves;
    };
    using V = CVideo2Dlg;
    const Case cases[] = {
        {"expanded", {}, {100, 100}, false},
        {"enlarged", {V::IDC_ZOOM}, {100, 100}, false},
        {"collapsed", {V::IDC_COLLAPSE}, {20, 9}, false},
        {"enlarged and detached", {V::IDC_ZOOM, V::IDC_DETACH}, {100, 100}, true},
        {"enlarged and detached, title row", {V::IDC_ZOOM, V::IDC_DETACH}, {20, 20}, true},
        {"detached and collapsed", {V::IDC_ZOOM, V::IDC_DETACH, V::IDC_COLLAPSE}, {20, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        clickButtons(c.clicks);
        // On the screen whole, so that the pointer stays over it.
        m_window->move(100, 100);
        const QPoint start = m_window->pos();
        // Small enough to stay over the collapsed window too.
        const QPoint by(30, 6);
        Drag(m_window.get(), c.grip, by);
        if (c.moves) {
            // The move may reach the window a little later, so the test waits for any change and
            // then compares the exact place. For the cases that must not move there is no event to
            // wait for, hence the fixed pause below.
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->pos() != start; }, 2000));
            EXPECT_EQ(m_window->pos(), start + by);
        } else {
            QTest::qWait(100);
            EXPECT_EQ(m_window->pos(), start);
        }
    }
}

// ---- full-screen window --------------------------------------------------------------------

class FullScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_owner.setGeometry(20, 10, 1024, 600);
        m_owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
        // Left hidden, unlike the second video window, so that a test can look at it before its
        // first show. Tests that need it on screen call show(), some more than once.
        m_window = std::make_unique<CFullScreenDlg>(&m_keys, m_look, &m_owner);
    }
    void show()
    {
        m_window->CoverScreen(QRect(0, 0, 1280, 800));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    bool showsFront() const
    {
        // Both views are checked because they share one rectangle and exactly one may be up.
        // Before show() this and showsRear() are both false, as isVisible() needs a shown window.
        return m_window->frontView()->isVisible() && !m_window->rearView()->isVisible();
    }
    bool showsRear() const
    {
        return !m_window->frontView()->isVisible() && m_window->rearView()->isVisible();
    }

    const OwnerLook m_look = DefaultOwnerLook(kLanguageEnglish);
    QWidget m_owner;
    FakePlayerKeys m_keys;
    std::unique_ptr<CFullScreenDlg> m_window;
};

TEST_F(FullScreenTest, IsAHiddenFramelessWindowOnTopWithItsOwnViews)
{
    EXPECT_TRUE(m_window->isHidden());
    EXPECT_TRUE(m_window->isWindow());
    EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(m_window->frontView()->windowTitle(), QStringLiteral("Video window 1"));
    EXPECT_EQ(m_window->rearView()->windowTitle(), QStringLiteral("Video window 2"));
    EXPECT_FALSE(m_window->hasTwoVideos());

    EXPECT_EQ(m_window->helpLine()->text(), LabelText(Label::FullScreenHelp, kLanguageEnglish));
    for (const CSkinStatic* label : {m_window->cameraLabel(), m_window->helpLine()}) {
        EXPECT_EQ(label->drawingFont(), m_look.secondFont);
        EXPECT_EQ(label->textColour(), QColor(Qt::white));
        EXPECT_EQ(label->backgroundColour(), QColor(Qt::black));
    }
}

TEST_F(FullScreenTest, CoversTheScreenItIsGiven)
{
    // The second rectangle begins at x 1280, like a screen to the right of the first. The window
    // moves there, while its parts keep coordinates that start at 0 again.
    for (const QRect& screen : {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)}) {
        SCOPED_TRACE(testing::Message() << screen.x() << "," << screen.y());
        m_window->CoverScreen(screen);
        EXPECT_EQ(m_window->geometry(), screen);
        EXPECT_EQ(m_window->cameraLabel()->geometry(), QRect(0, 0, 100, 40));
        // The line leaves 100 pixels free on both sides, the left ones for the camera label: on a
        // width of 1280 it is 1080 wide and ends at 1180.
        EXPECT_EQ(m_window->helpLine()->geometry(), QRect(100, 0, screen.width() - 200, 40));
        const QRect picture(0, 40, screen.width(), screen.height() - 40);
        EXPECT_EQ(m_window->frontView()->geometry(), picture);
        EXPECT_EQ(m_window->rearView()->geometry(), picture);
    }
    show();
    // Black wherever the labels and the (still empty) pictures leave it.
    EXPECT_EQ(m_window->grab().toImage().pixelColor(640, 400), QColor(Qt::black));
}

TEST_F(FullScreenTest, ShownStartsWithTheFrontCamera)
{
    // Left on the rear camera when last hidden.
    show();
    // Swaps although there is only one video. SwapCamera does not ask for a second one; that
    // condition applies to the Enter key, tested below.
    m_window->SwapCamera();
    m_window->hide();
    show();
    EXPECT_TRUE(showsFront());
    EXPECT_EQ(m_window->cameraLabel()->text(), LabelText(Label::Camera1, kLanguageEnglish));
}

TEST_F(FullScreenTest, SwapShowsTheOtherCameraAndNamesIt)
{
    show();
    m_window->SwapCamera();
    EXPECT_TRUE(showsRear());
    EXPECT_EQ(m_window->cameraLabel()->text(), LabelText(Label::Camera2, kLanguageEnglish));
    m_window->SwapCamera();
    EXPECT_TRUE(showsFront());
    EXPECT_EQ(m_window->cameraLabel()->text(), LabelText(Label::Camera1, kLanguageEnglish));
}

TEST_F(FullScreenTest, EnterWithoutASecondCameraKeepsTheFrontOne)
{
    show();
    m_keys.fullScreenShown = true; // the window the keys come from is the full screen
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(m_window.get(), key);
        EXPECT_TRUE(showsFront());
        EXPECT_EQ(m_window->cameraLabel()->text(), LabelText(Label::Camera1, kLanguageEnglish));
    }
    // Enter was not handed on to the player's commands either, so without a second camera it has
    // no effect at all.
    EXPECT_TRUE(m_keys.calls.isEmpty());
}

// ---- keys of both windows ------------------------------------------------------------------

// The commands a case runs, for two presses.
QStringList twice(const std::vector<std::string>& runs)
{
    // Two presses because PressIsTaken sends two. The whole list is repeated, so runs of a, b give
    // a, b, a, b, and an empty one stays empty. Both presses run the same commands since the
    // fake's state does not change in between: OnPause leaves pauseShown as it was.
    QStringList calls;
    for (int press = 0; press < 2; ++press) {
        for (const std::string& run : runs)
            calls << QString::fromStdString(run);
    }
    return calls;
}

// Presses `key` on `window` with an application-wide shortcut of the owner's on the same key: the
// window takes every key itself, so the shortcut never runs. False when the press got away.
bool PressIsTaken(QWidget* owner, QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QShortcut shortcut(QKeySequence(key), owner);
    // The owner is another window than the one under test. With the default context its shortcut
    // would work only while the owner is active, and the check would pass without proving
    // anything.
    shortcut.setContext(Qt::ApplicationShortcut);
    QSignalSpy activated(&shortcut, &QShortcut::activated);
    QTest::keyClick(window, key, modifiers);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // The second press is sent by hand because keyClick does not give its event back, and only the
    // event tells whether the window accepted it. The click shows that the shortcut did not get
    // the key first.
    QApplication::sendEvent(window, &press);
    return activated.isEmpty() && press.isAccepted();
}

TEST_F(Video2Test, KeysRunThePlayerCommands)
{
    // The owner was shown first, and keys and shortcuts go by the active window, so the window
    // under test is made active before any press.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    for (const test::PlayerKeyCase& c : test::kPlayerKeyCases) {
        SCOPED_TRACE(c.name);
        m_keys.setUp(c);
        EXPECT_TRUE(PressIsTaken(&m_owner, m_window.get(), c.key, c.modifiers));
        EXPECT_EQ(m_keys.calls, twice(c.runs)); // once per press
    }

    // Without anyone to run them, keys are still taken.
    m_window->setPlayerKeys(nullptr);
    // The commands of the last table case are still recorded and would fail the check for an empty
    // list.
    m_keys.calls.clear();
    EXPECT_TRUE(PressIsTaken(&m_owner, m_window.get(), Qt::Key_Space));
    EXPECT_TRUE(m_keys.calls.isEmpty());
}

TEST_F(FullScreenTest, KeysRunThePlayerCommands)
{
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // Enter is the window's own (it shows the other camera while playing; tested above).
    for (const test::PlayerKeyCase& c : test::kPlayerKeyCases) {
        if (test::IsEnterKey(c.key))
            continue;
        SCOPED_TRACE(c.name);
        m_keys.setUp(c);
        EXPECT_TRUE(PressIsTaken(&m_owner, m_window.get(), c.key, c.modifiers));
        EXPECT_EQ(m_keys.calls, twice(c.runs));
    }
}

} // namespace
