// The skinned slider: range and selection arithmetic, clicks left and right of the thumb, drags
// pinned at the ends, SetPos while the user holds it, what it tells its owner, and what it draws.
#define QTEST_QPA_MOUSE_HANDLING
#include "skin/cmysliderctrl.h"
#include "skinfixtures.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A slider 108 wide with an 8 pixel thumb: a track of 100 pixels, 10 pixels a step for range 10.
constexpr int kThumbWidth = 8;
constexpr int kThumbHeight = 14;
constexpr int kWidth = 108;
const QPoint kSliderAt(50, 40);

class SliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(20, 20, 900, 120);
        m_slider = new CMySliderCtrl(m_host.get(), 1035);
        m_slider->move(kSliderAt);
        setWidth(kWidth);
        m_slider->SetRangeMax(10);
        m_slider->SetSelection(10);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    }

    void setWidth(int width)
    {
        m_slider->SetSkin(fixtures::Channel(width + kThumbWidth, kThumbHeight),
                          fixtures::ThumbStrip(kThumbWidth, kThumbHeight), width, kThumbHeight, kThumbWidth,
                          kThumbHeight);
    }

    // Points are in the slider; the events go through the window as a user's do.
    void press(int x) { QTest::mousePress(m_host.get(), Qt::LeftButton, {}, kSliderAt + QPoint(x, 7)); }
    void moveTo(int x) { QTest::mouseMove(m_host.get(), kSliderAt + QPoint(x, 7)); }
    void release(int x) { QTest::mouseRelease(m_host.get(), Qt::LeftButton, {}, kSliderAt + QPoint(x, 7)); }
    void click(int x)
    {
        press(x);
        release(x);
    }

    std::unique_ptr<QWidget> m_host;
    CMySliderCtrl* m_slider = nullptr;
};

TEST_F(SliderTest, ClicksOnTheChannel)
{
    struct Case
    {
        int from;
        int x;
        int to;
        const char* why;
    };
    const Case cases[] = {
        {5, 30, 2, "left of the thumb: (30 - 4) / 10 truncated"},
        {5, 43, 3, "left of the thumb, just short of the next step"},
        {5, 50, 4, "on the thumb's left edge counts as left of it"},
        {5, 68, 6, "right of the thumb: (64 + 5) / 10"},
        {5, 69, 7, "right of the thumb: half a step rounds up"},
        {5, 104, 10, "right end of the track"},
        {5, 4, 0, "left end of the track"},
        {5, 3, 5, "within half a thumb of the left end: nothing"},
        {5, 0, 5, "at the very left: nothing"},
        {5, 105, 5, "within half a thumb of the right end: nothing"},
        {5, 107, 5, "at the very right: nothing"},
        {0, 8, 0, "right of the thumb, short of half a step"},
        {0, 9, 1, "right of the thumb, half a step"},
    };
    QSignalSpy pressed(m_slider, &CMySliderCtrl::sliderPressed);
    for (const Case& c : cases) {
        m_slider->setPosition(c.from);
        pressed.clear();
        click(c.x);
        EXPECT_EQ(m_slider->position(), c.to) << c.why;
        ASSERT_EQ(pressed.count(), 1) << c.why; // told even when nothing moved
        EXPECT_EQ(pressed.at(0).at(0).toInt(), 1035);
    }
}

TEST_F(SliderTest, ClicksWhenTheRangeIsLongerThanTheTrack)
{
    // The seek bar: 720 values on a 712 pixel track, so no half step is added.
    setWidth(720);
    m_slider->SetRangeMax(720);
    m_slider->SetSelection(720);
    m_slider->setPosition(0);
    click(364);
    EXPECT_EQ(m_slider->position(), 364); // (364 - 4) * 720 / 712
    click(100);
    EXPECT_EQ(m_slider->position(), 97); // (100 - 4) * 720 / 712, left of the thumb
}

TEST_F(SliderTest, DraggingFollowsThePointerAndPinsAtBothEnds)
{
    struct Case
    {
        int selection;
        int x;
        int to;
    };
    const Case cases[] = {
        {10, 84, 8},   // dx = 80: 10 * (80 + 5) / 100
        {10, 78, 7},   // dx = 74: 10 * 79 / 100
        {10, 300, 10}, // past the right end: range max
        {10, -40, 0},  // past the left end: range min
        {6, 300, 6},   // with a selection, its end
        {6, 84, 6},    {6, -40, 0},
    };
    for (const Case& c : cases) {
        m_slider->SetSelection(c.selection);
        m_slider->setPosition(5); // thumb at 50..58
        QSignalSpy dragged(m_slider, &CMySliderCtrl::sliderDragged);
        press(54);
        ASSERT_TRUE(m_slider->isDragging());
        moveTo(c.x);
        EXPECT_EQ(m_slider->position(), c.to) << c.x << " with selection " << c.selection;
        EXPECT_EQ(dragged.count(), 1);
        release(c.x);
        EXPECT_FALSE(m_slider->isDragging());
    }
}

TEST_F(SliderTest, SelectionKeepsClicksDragsAndSetPosInside)
{
    m_slider->SetSelection(6);
    EXPECT_EQ(m_slider->selectionMin(), 0);
    EXPECT_EQ(m_slider->selectionMax(), 6);
    EXPECT_EQ(m_slider->selectionStartPx(), 5); // 0 px + 8 / 2 + 1
    EXPECT_EQ(m_slider->selectionEndPx(), 65);  // 60 px + 8 / 2 + 1
    m_slider->setPosition(2);
    click(100);
    EXPECT_EQ(m_slider->position(), 6);
    m_slider->SetPos(9);
    EXPECT_EQ(m_slider->position(), 6);
    m_slider->SetPos(1);
    EXPECT_EQ(m_slider->position(), 1);

    // A selection past the range is clipped into it; a position beyond it is pulled back.
    m_slider->setPosition(9);
    m_slider->SetSelection(40);
    EXPECT_EQ(m_slider->selectionMax(), 10);
    m_slider->SetRangeMax(4);
    EXPECT_EQ(m_slider->selectionMax(), 4);
    EXPECT_EQ(m_slider->position(), 4);
}

TEST_F(SliderTest, RangeWithoutSelectionPutsThePositionAtZero)
{
    CMySliderCtrl fresh;
    fresh.setPosition(7);
    fresh.SetRangeMax(99);
    EXPECT_EQ(fresh.rangeMin(), 0);
    EXPECT_EQ(fresh.rangeMax(), 99);
    EXPECT_EQ(fresh.position(), 0);
    fresh.SetRangeMax(0);
    EXPECT_EQ(fresh.rangeMax(), 1);
    fresh.SetRangeMax(-20);
    EXPECT_EQ(fresh.rangeMin(), -20);
    EXPECT_EQ(fresh.rangeMax(), 0);
}

TEST_F(SliderTest, SetPosIsIgnoredWhileTheUserHoldsTheSlider)
{
    m_slider->setPosition(5);
    press(20); // on the channel, left of the thumb: moves to 1
    ASSERT_EQ(m_slider->position(), 1);
    m_slider->SetPos(8);
    EXPECT_EQ(m_slider->position(), 1);
    release(20);
    m_slider->SetPos(8);
    EXPECT_EQ(m_slider->position(), 8);

    press(84); // grab the thumb
    m_slider->SetPos(2);
    EXPECT_EQ(m_slider->position(), 8);
    release(84);
}

TEST_F(SliderTest, DisabledSliderKeepsItsPositionButStillReports)
{
    m_slider->setPosition(5);
    m_slider->setSliderEnabled(false);
    QSignalSpy pressed(m_slider, &CMySliderCtrl::sliderPressed);
    click(20);
    EXPECT_EQ(m_slider->position(), 5);
    EXPECT_EQ(pressed.count(), 1);
    m_slider->SetPos(2);
    EXPECT_EQ(m_slider->position(), 5);
}

TEST_F(SliderTest, TellsTheOwnerWhatHappensInOrder)
{
    QStringList heard;
    auto note = [&heard](const char* what) {
        return [&heard, what](int id) {
            heard << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(id);
        };
    };
    QObject::connect(m_slider, &CMySliderCtrl::sliderHovered, m_host.get(), note("hover"));
    QObject::connect(m_slider, &CMySliderCtrl::sliderPressed, m_host.get(), note("press"));
    QObject::connect(m_slider, &CMySliderCtrl::sliderDragged, m_host.get(), note("drag"));
    QObject::connect(m_slider, &CMySliderCtrl::sliderReleased, m_host.get(), note("release"));
    QObject::connect(m_slider, &CMySliderCtrl::sliderLeft, m_host.get(), note("leave"));

    m_slider->setPosition(5);
    QTest::mouseMove(m_host.get(), QPoint(10, 10));
    moveTo(20);
    moveTo(30); // resting once is enough
    press(54);
    moveTo(74);
    moveTo(94);
    release(94);
    press(2); // within half a thumb of the end: the position stays
    release(2);
    press(95); // on the thumb (now at 90), released without moving: the release is still reported
    release(95);
    QTest::mouseMove(m_host.get(), QPoint(10, 10));

    const QStringList expected = {
        QStringLiteral("hover 1035"),   QStringLiteral("press 1035"),   QStringLiteral("drag 1035"),
        QStringLiteral("drag 1035"),    QStringLiteral("release 1035"), QStringLiteral("press 1035"),
        QStringLiteral("release 1035"), QStringLiteral("press 1035"),   QStringLiteral("release 1035"),
        QStringLiteral("leave 1035"),
    };
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(m_slider->position(), 9);
}

TEST_F(SliderTest, ThumbOfAValueBeyondTheRangeStaysAtTheEnd)
{
    m_slider->SetRangeMax(99);
    m_slider->SetSelection(99);
    m_slider->setPosition(99);
    const int atMax = m_slider->thumbLeft();
    EXPECT_EQ(atMax, m_slider->trackLength());
    m_slider->setPosition(100);
    EXPECT_EQ(m_slider->thumbLeft(), atMax);
    EXPECT_EQ(m_slider->position(), 100);
}

TEST_F(SliderTest, DrawsTheChannelRowsAndTheThumbForItsState)
{
    const QList<QColor> rows = fixtures::ChannelRowColours();
    const QList<QColor> thumbs = fixtures::ThumbColours();
    auto colourAt = [this](int x) {
        return m_slider->grab().toImage().pixelColor(x, 7);
    };

    m_slider->setPosition(0); // thumb at 0..8

    // A full selection and no mark: the filled row up to the selection's end, the channel after.
    EXPECT_EQ(colourAt(50), rows[2]);
    EXPECT_EQ(colourAt(106), rows[1]); // past 100 + 4 + 1
    EXPECT_EQ(colourAt(4), thumbs[1]);
    EXPECT_EQ(colourAt(0), rows[2]); // the thumb's magenta edge lets the channel through

    m_slider->SetMark(3); // 30 px + 5
    m_slider->update();
    EXPECT_EQ(colourAt(20), rows[2]);
    EXPECT_EQ(colourAt(50), rows[3]);

    m_slider->setSliderEnabled(false);
    EXPECT_EQ(colourAt(20), rows[0]);
    EXPECT_EQ(colourAt(50), rows[1]);
    EXPECT_EQ(colourAt(4), thumbs[0]);

    m_slider->setSliderEnabled(true);
    press(4);
    EXPECT_EQ(colourAt(4), thumbs[2]);
    release(4);

    CMySliderCtrl unselected(m_host.get());
    unselected.SetSkin(fixtures::Channel(kWidth + kThumbWidth, kThumbHeight),
                       fixtures::ThumbStrip(kThumbWidth, kThumbHeight), kWidth, kThumbHeight, kThumbWidth,
                       kThumbHeight);
    unselected.SetRangeMax(10);
    EXPECT_EQ(unselected.grab().toImage().pixelColor(50, 7), rows[1]);
}

} // namespace
