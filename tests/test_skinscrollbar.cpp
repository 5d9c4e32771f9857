// The skinned scroll bar: where its parts lie, auto-repeat of held arrows and page parts (half a
// second, then every 100 ms, stopping at the ends and at the pointer), thumb dragging, what it
// draws, and a list view wearing a pair of them.
#define QTEST_QPA_MOUSE_HANDLING
#include "skin/cskinscrollbar.h"
#include "skinfixtures.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Part = CSkinScrollBar::Part;
using Info = CSkinScrollBar::Info;

TEST(ScrollBarGeometry, PartsAlongTheBar)
{
    // A 120 pixel bar with 12 pixel arrows: a 96 pixel track. 30 items, 10 to a page: a 32 pixel
    // thumb moving 64 pixels over positions 0 to 20.
    struct Case
    {
        int pos;
        int along;
        Part part;
    };
    const Case cases[] = {
        {0, 0, CSkinScrollBar::FirstArrow},    {0, 11, CSkinScrollBar::FirstArrow},
        {0, 12, CSkinScrollBar::Thumb},        {0, 43, CSkinScrollBar::Thumb},
        {0, 44, CSkinScrollBar::PageAfter},    {0, 107, CSkinScrollBar::PageAfter},
        {0, 108, CSkinScrollBar::SecondArrow}, {10, 43, CSkinScrollBar::PageBefore},
        {10, 44, CSkinScrollBar::Thumb},       {10, 75, CSkinScrollBar::Thumb},
        {10, 76, CSkinScrollBar::PageAfter},   {20, 75, CSkinScrollBar::PageBefore},
        {20, 107, CSkinScrollBar::Thumb},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSkinScrollBar::HitTest(c.along, 120, 12, Info{0, 29, 10, c.pos}), c.part)
            << "pos " << c.pos << " at " << c.along;
    }
}

TEST(ScrollBarGeometry, ThumbSizeAndPlace)
{
    struct Case
    {
        int length;
        Info info;
        int track;
        int thumb;
        int offset;
    };
    const Case cases[] = {
        {120, {0, 29, 10, 0}, 96, 32, 0},   {120, {0, 29, 10, 20}, 96, 32, 64},
        {120, {0, 29, 10, 10}, 96, 32, 32}, {120, {0, 1000, 1, 0}, 96, 6, 0}, // never thinner than 6
        {120, {0, 9, 10, 0}, 96, 96, 0}, // everything fits: the thumb fills the track
        {120, {0, 3, 10, 0}, 96, 96, 0}, // fewer items than a page
        {28, {0, 29, 10, 10}, 4, 0, 2},  // a track of 5 or less has no thumb
        {20, {0, 29, 10, 0}, 0, 0, 0},   // no track at all
        {120, {0, -1, 0, 0}, 96, 96, 0}, // nothing in it
    };
    for (const Case& c : cases) {
        const CSkinScrollBar::Layout layout = CSkinScrollBar::ComputeLayout(c.length, 12, c.info);
        EXPECT_EQ(layout.track, c.track) << c.length << " " << c.info.max;
        EXPECT_EQ(layout.thumbLength, c.thumb) << c.length << " " << c.info.max;
        EXPECT_EQ(layout.thumbOffset, c.offset) << c.length << " " << c.info.max;
    }
    // Without a track each arrow takes half the bar.
    EXPECT_EQ(CSkinScrollBar::HitTest(9, 20, 12, Info{0, 29, 10, 0}), CSkinScrollBar::FirstArrow);
    EXPECT_EQ(CSkinScrollBar::HitTest(10, 20, 12, Info{0, 29, 10, 0}), CSkinScrollBar::SecondArrow);
}

// A vertical bar 12 x 120 at (20, 100) of a shown window.
class ScrollBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(50, 50, 200, 320);
        m_bar = new CSkinScrollBar(Qt::Vertical, m_host.get());
        m_bar->SetSkin(fixtures::ScrollSkin(12));
        m_bar->setGeometry(20, 100, 12, 120);
        setRange(20, 10);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    }

    void setRange(int maximum, int page)
    {
        m_bar->setRange(0, maximum);
        m_bar->setPageStep(page);
        m_bar->setSingleStep(1);
        m_bar->setValue(0);
    }

    QPoint at(int along) const { return m_bar->geometry().topLeft() + QPoint(6, along); }
    void press(int along) { QTest::mousePress(m_host.get(), Qt::LeftButton, {}, at(along)); }
    void moveTo(int along) { QTest::mouseMove(m_host.get(), at(along)); }
    void release(int along) { QTest::mouseRelease(m_host.get(), Qt::LeftButton, {}, at(along)); }
    void fireRepeat() { QMetaObject::invokeMethod(&m_bar->repeatTimer(), "timeout"); }

    QColor colourAt(int along) const { return m_bar->grab().toImage().pixelColor(6, along); }

    std::unique_ptr<QWidget> m_host;
    CSkinScrollBar* m_bar = nullptr;
};

TEST_F(ScrollBarTest, HeldArrowScrollsOnceThenRepeatsAndStopsAtTheEnd)
{
    press(114);
    EXPECT_EQ(m_bar->value(), 1);
    ASSERT_TRUE(m_bar->repeatTimer().isActive());
    EXPECT_EQ(m_bar->repeatTimer().interval(), CSkinScrollBar::kRepeatDelayMs);
    fireRepeat();
    EXPECT_EQ(m_bar->value(), 2);
    EXPECT_EQ(m_bar->repeatTimer().interval(), CSkinScrollBar::kRepeatIntervalMs);
    for (int i = 0; i < 40 && m_bar->repeatTimer().isActive(); ++i)
        fireRepeat();
    EXPECT_EQ(m_bar->value(), 20);
    EXPECT_FALSE(m_bar->repeatTimer().isActive());
    release(114);

    press(5);
    EXPECT_EQ(m_bar->value(), 19);
    for (int i = 0; i < 40 && m_bar->repeatTimer().isActive(); ++i)
        fireRepeat();
    EXPECT_EQ(m_bar->value(), 0);
    EXPECT_FALSE(m_bar->repeatTimer().isActive());
    release(5);
}

TEST_F(ScrollBarTest, RepeatPausesWhileThePointerIsOffTheHeldArrow)
{
    press(114);
    fireRepeat();
    ASSERT_EQ(m_bar->value(), 2);
    moveTo(60);
    fireRepeat();
    fireRepeat();
    EXPECT_EQ(m_bar->value(), 2);
    EXPECT_EQ(colourAt(114), fixtures::ScrollCellColour(1, 0)); // drawn released meanwhile
    moveTo(112);
    EXPECT_EQ(colourAt(114), fixtures::ScrollCellColour(1, 2));
    fireRepeat();
    EXPECT_EQ(m_bar->value(), 3);
    release(112);
    EXPECT_FALSE(m_bar->repeatTimer().isActive());
    fireRepeat();
    EXPECT_EQ(m_bar->value(), 3);
}

TEST_F(ScrollBarTest, HeldPageStopsWhenTheThumbReachesThePointer)
{
    // 110 items, 10 to a page: an 8 pixel thumb over 88 pixels for positions 0 to 100.
    setRange(100, 10);
    press(60);
    EXPECT_EQ(m_bar->value(), 10);
    for (int i = 0; i < 20 && m_bar->repeatTimer().isActive(); ++i)
        fireRepeat();
    EXPECT_EQ(m_bar->value(), 50); // thumb at 56..64, under the pointer
    EXPECT_FALSE(m_bar->repeatTimer().isActive());
    moveTo(100); // the pointer moves on down the track: paging goes on
    EXPECT_TRUE(m_bar->repeatTimer().isActive());
    fireRepeat();
    EXPECT_EQ(m_bar->value(), 60);
    release(100);
}

TEST_F(ScrollBarTest, ThumbDragFollowsThePointerWithinTheRange)
{
    QSignalSpy moved(m_bar, &QAbstractSlider::sliderMoved);
    QSignalSpy released(m_bar, &QAbstractSlider::sliderReleased);
    press(20); // on the thumb, 12..44
    EXPECT_TRUE(m_bar->isDraggingThumb());
    EXPECT_TRUE(m_bar->isSliderDown());
    moveTo(52); // 32 of 64 pixels: half of 20
    EXPECT_EQ(m_bar->value(), 10);
    EXPECT_EQ(colourAt(50), fixtures::ScrollCellColour(2, 2)); // the thumb follows, drawn pressed
    moveTo(190);
    EXPECT_EQ(m_bar->value(), 20);
    moveTo(-90);
    EXPECT_EQ(m_bar->value(), 0);
    moveTo(36);
    EXPECT_EQ(m_bar->value(), 5);
    release(36);
    EXPECT_FALSE(m_bar->isDraggingThumb());
    EXPECT_FALSE(m_bar->isSliderDown());
    EXPECT_EQ(m_bar->value(), 5);
    EXPECT_EQ(moved.count(), 4);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(ScrollBarTest, DrawsEachPartFromItsCellAndRow)
{
    struct Case
    {
        const char* what;
        int along;
        int column;
        int row;
    };
    moveTo(60); // over the track: nothing highlighted
    const Case idle[] = {
        {"up arrow", 5, 0, 0},
        {"down arrow", 114, 1, 0},
        {"thumb", 20, 2, 0},
        {"track", 60, 3, 0},
    };
    for (const Case& c : idle)
        EXPECT_EQ(colourAt(c.along), fixtures::ScrollCellColour(c.column, c.row)) << c.what;

    moveTo(114);
    EXPECT_EQ(colourAt(114), fixtures::ScrollCellColour(1, 1)) << "hovered arrow";
    moveTo(20);
    EXPECT_EQ(colourAt(20), fixtures::ScrollCellColour(2, 1)) << "hovered thumb";
    EXPECT_EQ(colourAt(114), fixtures::ScrollCellColour(1, 0)) << "arrow no longer hovered";
    press(5);
    EXPECT_EQ(colourAt(5), fixtures::ScrollCellColour(0, 2)) << "held arrow";
    release(5);

    // The horizontal bar takes the next four columns.
    CSkinScrollBar horizontal(Qt::Horizontal);
    horizontal.SetSkin(fixtures::ScrollSkin(12));
    horizontal.resize(120, 12);
    horizontal.setRange(0, 20);
    horizontal.setPageStep(10);
    const QImage shot = horizontal.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 6), fixtures::ScrollCellColour(4, 0));
    EXPECT_EQ(shot.pixelColor(114, 6), fixtures::ScrollCellColour(5, 0));
    EXPECT_EQ(shot.pixelColor(20, 6), fixtures::ScrollCellColour(6, 0));
    EXPECT_EQ(shot.pixelColor(60, 6), fixtures::ScrollCellColour(7, 0));
}

TEST_F(ScrollBarTest, NothingToScrollShowsNoThumbAndIgnoresPresses)
{
    setRange(0, 10);
    EXPECT_EQ(colourAt(20), fixtures::ScrollCellColour(3, 0));
    press(114);
    EXPECT_EQ(m_bar->value(), 0);
    EXPECT_FALSE(m_bar->repeatTimer().isActive());
    release(114);
}

TEST_F(ScrollBarTest, RepeatWaitsHalfASecondThenComesEveryHundredMilliseconds)
{
    // Real time, with bounds only on what cannot happen early: timers may be late on a busy
    // machine, never much early.
    setRange(100, 10);
    QElapsedTimer clock;
    QList<qint64> times;
    QObject::connect(m_bar, &QAbstractSlider::valueChanged, m_bar, [&] { times << clock.elapsed(); });
    clock.start();
    press(114);
    ASSERT_TRUE(QTest::qWaitFor([&] { return times.size() >= 4; }, 10000));
    release(114);
    EXPECT_LT(times[0], 100);
    EXPECT_GE(times[1] - times[0], 450);
    // A periodic timer makes up for a late tick with an early next one: bound the sum.
    EXPECT_GE(times[3] - times[1], 180);
}

TEST(SkinnedList, ListWearsTheSkinnedBarsAndScrollsWithThem)
{
    QListWidget list;
    for (int i = 0; i < 60; ++i)
        list.addItem(QStringLiteral("Recording %1").arg(i));
    list.resize(198, 234);
    talvo::SkinScrollBars(fixtures::ScrollSkin(12), &list);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    auto* bar = qobject_cast<CSkinScrollBar*>(list.verticalScrollBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(qobject_cast<CSkinScrollBar*>(list.horizontalScrollBar()), nullptr);
    EXPECT_EQ(bar->width(), 12);
    EXPECT_GT(bar->maximum(), 0);

    // A lone bar runs the full height; the corner cell comes only with the second bar.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.cornerWidget(), nullptr);
    EXPECT_EQ(bar->height(), list.viewport()->height());
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QCoreApplication::processEvents();
    ASSERT_NE(list.cornerWidget(), nullptr);
    EXPECT_TRUE(list.cornerWidget()->isVisible());
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.cornerWidget(), nullptr);

    const int before = list.indexAt(QPoint(5, 5)).row();
    const QPoint downArrow = bar->mapTo(&list, QPoint(6, bar->height() - 4));
    QTest::mouseClick(&list, Qt::LeftButton, {}, downArrow);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(list.indexAt(QPoint(5, 5)).row(), before + 1);
}

} // namespace
