// The recording list window on small cards, driven with clicks and keys: which list shows, what
// the main window is told and when, how the open recording stays marked, which keys run which
// player command, how a line's track is asked for, and how the lines are drawn.
#include "playerkeycases.h"
#include "reclisttestutil.h"

#include "i18n/labels.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "recordings/listlines.h"
#include "skin/cskinscrollbar.h"
#include "skin/skinimages.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace talvo;
using namespace talvo::testutil;

namespace {

using Commands = std::vector<std::string>;

// Counts the key presses that get through to the main window.
class KeyRecorder : public QObject
{
public:
    // Key codes in order of arrival, without their modifiers.
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        // Returning false passes the event on, so the recorder watches the window without changing
        // how it handles its keys.
        return false;
    }
};

// Fixture that puts a real CRecListDlg in the window of a FakeListOwner. Tests set the owner's
// fields (folder, filters, openIndex and so on), make the list scan or fill, and then read back
// what the list wrote to the owner or reported to it.
class RecListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_list = std::make_unique<CRecListDlg>(&m_owner, &m_owner.window);
        m_list->move(819, 73);
        m_owner.list = m_list.get();
        m_owner.window.installEventFilter(&m_keysAtWindow);
        m_owner.window.show();
        // The right-click tests send their clicks through the native window handle, so the window
        // has to be on screen before a test body starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner.window));
    }

    // Scans a card holding recordings of these kinds (see MakeCard).
    int scan(const QString& kinds)
    {
        // ScanRecordings takes no folder of its own and works from the owner's, so the folder must
        // be set first.
        m_owner.folder = MakeCard(m_dir, kinds);
        return m_list->ScanRecordings();
    }

    // Ask for this anew after each scan: a scan can switch from one list to the other, and a
    // pointer kept from before would then mean the hidden one.
    CIconListBox* shown() const { return m_list->visibleList(); }

    // Viewport coordinates, as the mouse helpers below expect. The line has to exist and be
    // scrolled into view.
    QPoint linePoint(int line) const { return shown()->visualItemRect(shown()->item(line)).center(); }
    void clickLine(int line) { QTest::mouseClick(shown()->viewport(), Qt::LeftButton, {}, linePoint(line)); }
    // As the window system reports it: a click, then a second press as a double click.
    void doubleClickLine(int line)
    {
        QWidget* viewport = shown()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, linePoint(line));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, linePoint(line));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, linePoint(line));
    }
    // The key goes straight to the list, whatever has the focus. A press the list does not accept
    // climbs to its parents, which is how it would come to m_keysAtWindow.
    void press(int key) { QTest::keyClick(shown(), Qt::Key(key)); }

    // Drops only what was recorded. Settings such as openIndex, filters and fullScreen stay as the
    // test left them.
    void forgetCalls()
    {
        m_owner.selected.clear();
        m_owner.opened.clear();
        m_owner.commands.clear();
        m_keysAtWindow.keys.clear();
    }

    // The line numbers carrying item data 1.
    std::vector<int> markedLines() const
    {
        // All marked lines are gathered rather than the first, so that a stale second mark makes a
        // comparison fail.
        std::vector<int> lines;
        for (int line = 0; line < shown()->lineCount(); ++line) {
            if (m_list->itemData(line) == kLineOpen)
                lines.push_back(line);
        }
        return lines;
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // list goes before the owner and window it was built with, and the temporary folder goes last
    // of all.
    QTemporaryDir m_dir;
    FakeListOwner m_owner;
    KeyRecorder m_keysAtWindow;
    std::unique_ptr<CRecListDlg> m_list;
};

// ---- which list ---------------------------------------------------------------------------

TEST_F(RecListTest, CatalogueSizeChoosesTheListAndFiltersDoNot)
{
    struct Case
    {
        const char* kinds;
        KindFilters filters;
        int list;
        int lines;
        bool scrollBar;
    };
    // The switch lies between 11 and 12 recordings, counted before filtering. Eleven fit without a
    // scroll bar and twelve do not.
    const Case cases[] = {
        {"IIIIIIIIIII", {true, true, true}, CRecListDlg::IDC_LIST_SHORT, 11, false},
        {"IIIIIIIIIIII", {true, true, true}, CRecListDlg::IDC_LIST_SCROLLED, 12, true},
        // Twelve recordings keep the scrolled list even when only four lines show.
        {"IIIIIIIIEEEE", {false, true, false}, CRecListDlg::IDC_LIST_SCROLLED, 4, false},
        {"PPPPPPPPPPPIIIIIIIIII", {true, true, true}, CRecListDlg::IDC_LIST_SCROLLED, 21, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        m_owner.filters = c.filters;
        const int count = scan(QString::fromLatin1(c.kinds));
        // The scan returns the size of the catalogue, not the number of lines: the third case
        // gives 12 with 4 lines showing.
        EXPECT_EQ(count, static_cast<int>(qstrlen(c.kinds)));
        EXPECT_EQ(static_cast<int>(m_owner.entries.size()), count);

        CIconListBox* list = m_list->list(c.list);
        CIconListBox* other =
            m_list->list(c.list == CRecListDlg::IDC_LIST_SHORT ? CRecListDlg::IDC_LIST_SCROLLED
                                                               : CRecListDlg::IDC_LIST_SHORT);
        EXPECT_EQ(shown(), list);
        // isVisibleTo asks only about the list within the dialog, so the answer does not depend on
        // whether the dialog or the window is on screen.
        EXPECT_TRUE(list->isVisibleTo(m_list.get()));
        EXPECT_FALSE(other->isVisibleTo(m_list.get()));
        EXPECT_EQ(list->geometry(), QRect(0, 0, CRecListDlg::kWidth, CRecListDlg::kHeight));
        EXPECT_EQ(list->lineCount(), c.lines);
        // entries holds the whole catalogue, while order has one element for each line shown and
        // leads from the line to its entry.
        EXPECT_EQ(m_owner.order.size(), c.lines);
        EXPECT_EQ(list->verticalScrollBar()->isVisibleTo(list), c.scrollBar);
        if (c.scrollBar) {
            EXPECT_NE(qobject_cast<CSkinScrollBar*>(list->verticalScrollBar()), nullptr);
            // The bar takes its width from its skin: a ninth of the bitmap's width, in whole
            // pixels.
            EXPECT_EQ(list->verticalScrollBar()->width(),
                      SkinBitmap(CRecListDlg::kScrollSkinBitmap).width() / 9);
        }
    }
}

TEST_F(RecListTest, EmptyCatalogueHidesBothLists)
{
    // Starting from a filled list gives the empty scan something to clear; on a fresh dialog the
    // checks below could pass without any work being done.
    scan(QStringLiteral("IEP"));
    ASSERT_TRUE(shown()->isVisibleTo(m_list.get()));
    EXPECT_EQ(scan(QString()), 0);
    EXPECT_TRUE(m_owner.entries.empty());
    // Unlike filters that exclude everything, an empty catalogue leaves no placeholder line, and
    // neither list stays visible.
    for (const int id : {CRecListDlg::IDC_LIST_SHORT, CRecListDlg::IDC_LIST_SCROLLED}) {
        EXPECT_FALSE(m_list->list(id)->isVisibleTo(m_list.get())) << id;
        EXPECT_EQ(m_list->list(id)->lineCount(), 0) << id;
    }
    EXPECT_TRUE(m_owner.order.isEmpty());
}

TEST_F(RecListTest, WithoutAFolderTheScanLeavesTheWorkingDirectoryAlone)
{
    // The scan of a folder without recordings deletes its info database and removes empty
    // sub-folders; none of that may happen to wherever the program happens to run.
    const QString here = m_dir.path() + QStringLiteral("/cwd");
    // The bait: an empty sub-folder and an info file, just what a scan would remove, in a folder
    // that is then made the working directory.
    ASSERT_TRUE(QDir().mkpath(here + QStringLiteral("/empty")));
    QFile info(here + QStringLiteral("/info"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.close();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here));

    // Leftover entries, so that the check for an empty catalogue shows that the scan cleared them.
    m_owner.entries.resize(3);
    m_owner.folder.clear();
    EXPECT_EQ(m_list->ScanRecordings(), 0);
    // The working directory belongs to the whole process, and this one is deleted with m_dir, so
    // it is put back at once. The checks below use full paths and do not depend on it.
    QDir::setCurrent(before);

    EXPECT_TRUE(m_owner.entries.empty());
    EXPECT_TRUE(QFileInfo::exists(here + QStringLiteral("/info")));
    EXPECT_TRUE(QFileInfo::exists(here + QStringLiteral("/empty")));
}

// ---- the placeholder -----------------------------------------------------------------------

TEST_F(RecListTest, FiltersThatExcludeEverythingLeaveAPlaceholderThatNeverOpens)
{
    scan(QStringLiteral("IIE"));
    m_owner.openIndex = 2;
    // Only parking recordings are let through and the card has none, so the open event recording
    // at index 2 loses its line too.
    m_owner.filters = {false, false, true};
    m_list->FillRecordingList(true);

    ASSERT_EQ(shown()->lineCount(), 1);
    EXPECT_TRUE(shown()->isVisibleTo(m_list.get()));
    EXPECT_TRUE(shown()->lineText(0).isEmpty());
    EXPECT_EQ(m_list->itemData(0), kLinePlaceholder);
    EXPECT_EQ(m_owner.listIndex, -1);
    // One line shows but order is empty, so a line number may not be used as an index into order
    // before the placeholder is ruled out.
    EXPECT_TRUE(m_owner.order.isEmpty());

    forgetCalls();
    // A click, a double click and Enter each have to stay without effect on the placeholder.
    clickLine(0);
    doubleClickLine(0);
    press(Qt::Key_Return);
    EXPECT_TRUE(m_owner.selected.empty());
    EXPECT_TRUE(m_owner.opened.empty());
    EXPECT_TRUE(m_owner.commands.empty());
}

TEST_F(RecListTest, RemovedCardLeavesOnlyThePlaceholder)
{
    scan(QStringLiteral("IEPIE"));
    clickLine(1);
    forgetCalls();
    m_list->showPlaceholderOnly();
    EXPECT_TRUE(shown()->isVisibleTo(m_list.get()));
    ASSERT_EQ(shown()->lineCount(), 1);
    EXPECT_EQ(m_list->itemData(0), kLinePlaceholder);
    EXPECT_TRUE(m_owner.selected.empty());
    clickLine(0);
    EXPECT_TRUE(m_owner.selected.empty());
}

// ---- notifications -------------------------------------------------------------------------

TEST_F(RecListTest, SelectingAndDoubleClickingTellTheMainWindowOnce)
{
    scan(QStringLiteral("IEPIE"));
    forgetCalls();

    clickLine(2);
    EXPECT_EQ(m_owner.selected, std::vector<int>({2}));
    EXPECT_EQ(shown()->selectedLine(), 2);
    EXPECT_TRUE(m_owner.opened.empty());

    press(Qt::Key_Down);
    EXPECT_EQ(m_owner.selected, std::vector<int>({2, 3}));

    doubleClickLine(4);
    EXPECT_EQ(m_owner.opened, std::vector<int>({4}));
    EXPECT_EQ(m_owner.selected, std::vector<int>({2, 3, 4}));

    // The main window selecting a line itself is not reported back to it.
    m_list->selectLine(0);
    m_list->clearSelection();
    m_list->FillRecordingList(false);
    EXPECT_EQ(m_owner.selected, std::vector<int>({2, 3, 4}));
}

// ---- the open recording's mark -------------------------------------------------------------

TEST_F(RecListTest, OpenRecordingStaysMarkedAcrossSortingAndFiltering)
{
    scan(QStringLiteral("IEPIE"));
    // openIndex counts in entries, listIndex counts lines. Each fill works out the second from the
    // first.
    m_owner.openIndex = 1; // the first event recording
    // Taken once before any sorting, since sorting changes order and leaves entries as they are.
    const QString openLine = RecordingLineText(m_owner.entries[1], kLanguageEnglish);

    struct Step
    {
        bool ascending;
        KindFilters filters;
        int listIndex;
    };
    const Step steps[] = {
        {true, {true, true, true}, 1},   {false, {true, true, true}, 3},
        {false, {false, true, true}, 2}, // constant recordings hidden: lines E P E
        {true, {true, false, true}, -1}, // its own kind hidden
        {true, {true, true, true}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.listIndex);
        // The filters are read during the fill, so they have to be set before it.
        m_owner.filters = step.filters;
        m_list->FillRecordingList(step.ascending);
        EXPECT_EQ(m_owner.listIndex, step.listIndex);
        if (step.listIndex < 0) {
            EXPECT_TRUE(markedLines().empty());
            continue;
        }
        EXPECT_EQ(markedLines(), std::vector<int>({step.listIndex}));
        EXPECT_EQ(shown()->lineText(step.listIndex), openLine);
        // Leads back from the line to the entry, so a mark on another recording with the same text
        // would still fail.
        EXPECT_EQ(m_owner.order.at(step.listIndex), 1);
    }

    // Between fills only the main window moves the mark.
    m_list->setItemData(1, kLineOrdinary);
    m_list->setItemData(4, kLineOpen);
    EXPECT_EQ(markedLines(), std::vector<int>({4}));
    EXPECT_EQ(m_list->itemData(5), kLinePlaceholder); // no such line
}

// ---- keys ----------------------------------------------------------------------------------

TEST_F(RecListTest, EnterOpensAnotherLineAndTogglesFullScreenOnTheOpenOne)
{
    struct Case
    {
        const char* name;
        int selected;
        bool fullScreen;
        bool twoStreams;
        std::vector<int> opened;
        Commands commands;
    };
    const Case cases[] = {
        {"another line", 2, false, false, {2}, {}},
        {"another line in full screen", 2, true, true, {2}, {}},
        {"open line", 1, false, false, {}, {"full screen"}},
        {"open line in full screen", 1, true, true, {}, {"switch camera"}},
        {"open line in full screen, one camera", 1, true, false, {}, {}},
        {"nothing selected", -1, false, false, {}, {}},
    };
    scan(QStringLiteral("IEPIE"));
    m_owner.openIndex = 1;
    // The scan ran with no recording open. Only this second fill, after openIndex is set, gives
    // the owner a listIndex for Enter to compare with.
    m_list->FillRecordingList(true);
    ASSERT_EQ(m_owner.listIndex, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selecting from code is not reported to the owner, and -1 stands for no selected line.
        m_list->selectLine(c.selected);
        m_owner.fullScreen = c.fullScreen;
        m_owner.twoStreams = c.twoStreams;
        forgetCalls();
        press(Qt::Key_Return);
        EXPECT_EQ(m_owner.opened, c.opened);
        EXPECT_EQ(m_owner.commands, c.commands);
        // Enter never reaches the main window, where it would act a second time.
        EXPECT_TRUE(m_keysAtWindow.keys.empty());
    }
}

TEST_F(RecListTest, PlayerKeysRunTheirCommandsAndStayInTheList)
{
    // Lines 1 and 2 start with the kind digits "1" and "2", which a list would jump to. Enter is
    // the list's own (it opens the chosen line) and has its tests above.
    scan(QStringLiteral("IEPIE"));
    for (const test::PlayerKeyCase& c : test::kPlayerKeyCases) {
        if (test::IsEnterKey(c.key))
            continue;
        SCOPED_TRACE(c.name);
        // Back to the first line for each key, so that a key which also searched or moved the
        // selection shows up in the check of the selected line.
        m_list->selectLine(0);
        // The table only says whether a recording is shown. Entry 0 serves for yes and -1 for no.
        m_owner.openIndex = c.recordingShown ? 0 : -1;
        m_owner.fullScreen = c.fullScreen;
        m_owner.twoStreams = c.twoVideos;
        m_owner.pauseShown = c.pauseShown;
        forgetCalls();
        QTest::keyClick(shown(), c.key, c.modifiers);
        EXPECT_EQ(m_owner.commands, c.runs);
        if (c.modifiers & Qt::KeypadModifier)
            continue; // a keypad digit is the list's to search with
        EXPECT_EQ(shown()->selectedLine(), 0);
        EXPECT_TRUE(m_owner.selected.empty());
        EXPECT_TRUE(m_owner.opened.empty());
        // An accepted press goes no further. One seen at the window would mean that the list let
        // it through after running its command.
        EXPECT_TRUE(m_keysAtWindow.keys.empty());
    }
}

// ---- drawing -------------------------------------------------------------------------------

TEST(IconListBox, DrawnTextDropsTheKindDigitAndStopsAtACaret)
{
    // The first character goes, then the text ends at the first caret left: "0note^hidden" becomes
    // "note^hidden" and then "note". In "^abc" the caret is itself the first character, so it is
    // dropped and cuts nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"113.05.12 - 14h22m33s", "13.05.12 - 14h22m33s"},
        {"0note^hidden", "note"},
        {"2^", ""},
        {"^abc", "abc"},
        {"1", ""},
        {"", ""},
    };
    for (const auto& [line, drawn] : cases)
        EXPECT_EQ(CIconListBox::DrawnText(QString::fromUtf8(line)), QString::fromUtf8(drawn)) << line;
}

bool NearlyWhite(QRgb pixel)
{
    // The limit of 200 also takes in slightly blended glyph edges, and stays well above the grey
    // text and the lightest fill, 112.
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

bool NearlyGrey(QRgb pixel)
{
    // Accepts equal channels from 105 to 151. The fill of a selected line, 112, falls in this
    // range too, so the test is of use only on lines with a darker fill.
    return std::abs(qRed(pixel) - 128) < 24 && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

TEST_F(RecListTest, LinesShowTheirIconFillAndTextColour)
{
    struct Case
    {
        int line;
        int strip;
        int icon;
        QColor fill;
        bool whiteText;
    };
    const Case cases[] = {
        {0, kIconStripConstant, 0, QColor(0, 0, 0), false},
        {1, kIconStripEvent, 1, QColor(51, 51, 51), false},
        {2, kIconStripParking, 2, QColor(0, 0, 0), true},        // open
        {3, kIconStripConstant, 5, QColor(112, 112, 112), true}, // selected
        {4, kIconStripEvent, 0, QColor(0, 0, 0), false},
    };
    scan(QStringLiteral("IEPIE"));
    m_owner.openIndex = 2;
    m_list->FillRecordingList(true);
    m_list->selectLine(3);
    // Both pictures are brought to RGB32, where alpha reads as 0xFF, so whole pixel values can be
    // compared.
    const QImage image = shown()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int width = image.width();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int top = c.line * CIconListBox::kItemHeight;
        const QImage strip = SkinBitmap(c.strip).convertToFormat(QImage::Format_RGB32);
        // A strip holds its icons side by side, so icon 5 starts 5 * kIconWidth from the left.
        const QImage icon = strip.copy(c.icon * CIconListBox::kIconWidth, 0, CIconListBox::kIconWidth,
                                       CIconListBox::kIconHeight);
        int differing = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb expected = icon.pixel(x, y);
                // Magenta marks the transparent parts of an icon, where the line's fill shows
                // through, so those pixels are not compared. Icons are drawn 4 pixels in from the
                // left edge.
                if ((expected & 0xFFFFFF) != 0xFF00FF && image.pixel(4 + x, top + y) != expected)
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0);

        // The fill's top row lies above the text; the last four pixels are the list's own.
        EXPECT_EQ(QColor(image.pixel(width - 5, top)), c.fill);
        EXPECT_EQ(QColor(image.pixel(width - 3, top + 10)), QColor(Qt::black));

        int white = 0;
        int grey = 0;
        for (int y = top + 2; y < top + CIconListBox::kItemHeight; ++y) {
            // Leaves out the left edge, where the icon starts, and the last four columns, which
            // are not part of the line's fill.
            for (int x = 20; x < width - 4; ++x) {
                white += NearlyWhite(image.pixel(x, y));
                grey += NearlyGrey(image.pixel(x, y));
            }
        }
        // Grey is not counted for white text: the blended edges of white glyphs and the fill of a
        // selected line can pass for grey. Grey text, on the other hand, must not hold a single
        // nearly white pixel.
        if (c.whiteText) {
            EXPECT_GT(white, 20);
        } else {
            EXPECT_EQ(white, 0);
            EXPECT_GT(grey, 20);
        }
    }
}

TEST_F(RecListTest, PlaceholderLineDrawsNothing)
{
    scan(QStringLiteral("IEP"));
    m_list->showPlaceholderOnly();
    // Even selected, the placeholder must not get the lighter fill of a selected line.
    m_list->selectLine(0);
    const QImage image = shown()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int drawn = 0;
    for (int y = 0; y < CIconListBox::kItemHeight; ++y) {
        // Each pixel that is not pure black adds one.
        for (int x = 0; x < image.width(); ++x)
            drawn += (image.pixel(x, y) & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(drawn, 0);
}

// ---- a line's track ------------------------------------------------------------------------

// Runs `act` on the popup menu once it is up. The polling ends with `context`, so a menu that never
// comes leaves nothing behind.
void OnNextMenu(QObject* context, const std::function<void(QMenu&)>& act)
{
    // Looks again every 10 ms until a menu is up. Timers also run in a menu's own event loop, so
    // this works while the click that opened the menu has yet to return. The lambda keeps copies
    // of context and act because the caller's function object may be gone by the time it runs.
    QTimer::singleShot(10, context, [context, act] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            act(*menu);
            // No new timer is started after act has run, so one call deals with one menu.
            return;
        }
        OnNextMenu(context, act);
    });
}

// A right click as the window system delivers it: through the window, which also raises the
// context menu event a click sent straight to the widget would not.
void RightClick(QWidget* widget, const QPoint& at)
{
    QWidget* window = widget->window();
    // A click on the window handle takes window coordinates, hence the mapping from the widget.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, widget->mapTo(window, at));
}

// The line number is the first argument of each recorded signal.
std::vector<int> Lines(const QSignalSpy& spy)
{
    std::vector<int> lines;
    for (const QList<QVariant>& call : spy)
        lines.push_back(call.at(0).toInt());
    return lines;
}

TEST_F(RecListTest, ALinesMenuAsksForItsTrackWhereTheLineWasClicked)
{
    scan(QStringLiteral("IEPIE"));
    QSignalSpy asked(m_list.get(), &CRecListDlg::trackExportRequested);
    struct Case
    {
        const char* what;
        int line; // -1: the empty space below the last line
        bool choose;
        std::vector<int> asked;
    };
    const Case cases[] = {
        {"the entry chosen", 3, true, {3}},
        {"the menu dismissed", 1, false, {}},
        {"no line under the pointer: no menu", -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        // A new context for each case: in the case without a menu, its end stops the polling,
        // which could otherwise act on a later menu.
        QObject context;
        // Five lines do not fill the list, so a point 4 pixels above its bottom edge has no line
        // under it.
        const QPoint at = c.line >= 0 ? linePoint(c.line) : QPoint(20, shown()->viewport()->height() - 4);
        const QPoint atOnScreen = shown()->viewport()->mapToGlobal(at);
        bool menuShown = false;
        // Set up before the click, because the click may not return until the menu has closed.
        OnNextMenu(&context, [&](QMenu& menu) {
            menuShown = true;
            EXPECT_EQ(menu.actions().size(), 2);
            EXPECT_EQ(menu.actions().front()->text(), LabelText(Label::ExportTrack, kLanguageEnglish));
            // A clip is only of the open recording: none is open here.
            EXPECT_EQ(menu.actions().back()->text(), LabelText(Label::ExportVideo, kLanguageEnglish));
            EXPECT_FALSE(menu.actions().back()->isEnabled());
            // Menu geometry is in screen coordinates, like atOnScreen. The margin of 2 pixels
            // allows for a menu that opens just beside the pointer.
            EXPECT_TRUE(menu.geometry().adjusted(-2, -2, 2, 2).contains(atOnScreen))
                << "the menu opens at the pointer";
            if (c.choose)
                QTest::mouseClick(&menu, Qt::LeftButton, {},
                                  menu.actionGeometry(menu.actions().front()).center());
            else
                QTest::keyClick(&menu, Qt::Key_Escape);
        });
        RightClick(shown()->viewport(), at);
        // Time for several 10 ms polls, so a menu that should not be there is noticed before the
        // check.
        QTest::qWait(50);
        EXPECT_EQ(menuShown, c.line >= 0);
        EXPECT_EQ(Lines(asked), c.asked);
    }
    EXPECT_TRUE(m_owner.opened.empty()) << "asking for a track opens nothing";
}

TEST_F(RecListTest, CtrlEAsksForTheSelectedLinesTrack)
{
    scan(QStringLiteral("IEPIE"));
    QSignalSpy asked(m_list.get(), &CRecListDlg::trackExportRequested);
    struct Case
    {
        const char* what;
        int selected; // -1: none
        Qt::KeyboardModifiers modifiers;
        std::vector<int> asked;
        bool reachesWindow; // Ctrl+E is the list's own, with or without a line to export
    };
    const Case cases[] = {
        {"Ctrl+E", 2, Qt::ControlModifier, {2}, false},
        {"E alone (the list's search for a line)", 2, Qt::NoModifier, {}, false},
        // The player keys' clip export, taken by the list's owner as every player key is.
        {"Ctrl+Shift+E", 2, Qt::ControlModifier | Qt::ShiftModifier, {}, false},
        {"Ctrl+E without a selected line", -1, Qt::ControlModifier, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        forgetCalls();
        if (c.selected >= 0)
            clickLine(c.selected);
        else
            m_list->clearSelection();
        QTest::keyClick(shown(), Qt::Key_E, c.modifiers);
        EXPECT_EQ(Lines(asked), c.asked);
        EXPECT_TRUE(m_owner.opened.empty());
        EXPECT_TRUE(m_owner.commands.empty());
        const std::vector<int>& atWindow = m_keysAtWindow.keys;
        // Looks for E alone instead of asking for an empty record, as keyClick also sends presses
        // of Ctrl and Shift themselves, and those may reach the window.
        EXPECT_EQ(std::find(atWindow.begin(), atWindow.end(), Qt::Key_E) != atWindow.end(), c.reachesWindow);
    }

    // The placeholder line has no recording behind it: neither the key nor the menu offer one.
    m_owner.filters = {false, false, false};
    m_list->FillRecordingList(true);
    ASSERT_EQ(shown()->lineCount(), 1);
    m_list->selectLine(0);
    QTest::keyClick(shown(), Qt::Key_E, Qt::ControlModifier);
    QObject context;
    bool menuShown = false;
    // No menu is expected here. Should one come, closing it keeps the test from hanging, and the
    // flag makes it fail.
    OnNextMenu(&context, [&](QMenu& menu) {
        menuShown = true;
        menu.close();
    });
    RightClick(shown()->viewport(), linePoint(0));
    QTest::qWait(50);
    EXPECT_FALSE(menuShown);
    // The spy was last cleared before the final case above, which left it empty, so anything in it
    // now came from the placeholder.
    EXPECT_TRUE(Lines(asked).empty());
}

// ---- pictures to look at -------------------------------------------------------------------

TEST_F(RecListTest, MenuScreenshots)
{
    for (const int language : {kLanguageEnglish, kLanguageKorean}) {
        // Set before the scan, so the lines are filled with the new language in place.
        m_owner.look = DefaultOwnerLook(language);
        scan(QStringLiteral("IEPIEPI"));
        QObject context;
        OnNextMenu(&context, [&](QMenu& menu) {
            // The list and the menu over it, as the screen shows them once the menu is drawn.
            (void)QTest::qWaitForWindowExposed(&menu);
            menu.setActiveAction(menu.actions().value(0)); // as under the pointer
            QTest::qWait(100);
            const QRect list(m_list->mapToGlobal(QPoint(0, 0)), m_list->size());
            const QRect area = list.united(menu.geometry()).adjusted(-4, -4, 4, 4);
            // The menu is a window of its own, so grabbing the list widget would miss it. The area
            // is cut from the screen instead: list and menu together with a margin of 4 pixels.
            const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                                 area.width(), area.height());
            const char* file = language == kLanguageKorean ? "reclist-menu-ko.png" : "reclist-menu-en.png";
            EXPECT_TRUE(picture.save(ScreenshotPath(file))) << file;
            menu.close();
        });
        clickLine(2);
        // Nothing waits after this click, and context ends with this round of the loop. The
        // picture is therefore taken while the click is still being handled, with the menu open.
        RightClick(shown()->viewport(), linePoint(2));
    }
}

TEST_F(RecListTest, Screenshots)
{
    struct Shot
    {
        const char* file;
        int language;
        const char* kinds;
        int open;
        int selected;
    };
    // Seven recordings give the short list and fifteen the scrolled one.
    const Shot shots[] = {
        {"reclist-short-en.png", kLanguageEnglish, "IEPIEPI", 2, 4},
        {"reclist-scrolled-en.png", kLanguageEnglish, "IEPIEPIEPIEPIEP", 1, 3},
        {"reclist-short-ko.png", kLanguageKorean, "PEIPEIE", 0, 5},
    };
    for (const Shot& shot : shots) {
        m_owner.look = DefaultOwnerLook(shot.language);
        // No recording is open during the scan, so the index from the shot before is not applied
        // to the new catalogue. The shot's own index is set afterwards and marked by the fill.
        m_owner.openIndex = -1;
        scan(QString::fromLatin1(shot.kinds));
        m_owner.openIndex = shot.open;
        m_list->FillRecordingList(true);
        m_list->selectLine(shot.selected);
        EXPECT_TRUE(m_list->grab().save(ScreenshotPath(shot.file))) << shot.file;
    }
    // Taken with the look of the last shot, from a dialog that has just shown a full list.
    m_list->showPlaceholderOnly();
    EXPECT_TRUE(m_list->grab().save(ScreenshotPath("reclist-placeholder.png")));
}

} // namespace
