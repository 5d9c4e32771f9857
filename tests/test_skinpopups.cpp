// The colour tooltip (placement, display time restarted by each call, its look) and the About box
// (the link button and the close button).
#define QTEST_QPA_MOUSE_HANDLING
#include "skin/caboutdlg.h"
#include "skin/ccolortooltip.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ColorToolTip, StandsCentredJustAboveThePoint)
{
    // The tip is centred on x: 500 - 46 / 2 = 477. Its top is 300 - 20 - 2 = 278, so the last row
    // is 297 and two rows stay free above the point.
    CColorToolTip tip;
    ASSERT_TRUE(tip.Create(46, 20));
    EXPECT_TRUE(tip.isHidden());
    tip.ShowAt(QStringLiteral("01:23"), 500, 300);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.geometry(), QRect(477, 278, 46, 20));
    EXPECT_EQ(tip.text(), QStringLiteral("01:23"));
    EXPECT_EQ(tip.anchor(), QPoint(500, 300));
    tip.Hide();
    EXPECT_TRUE(tip.isHidden());
    EXPECT_FALSE(tip.displayTimer().isActive());
}

TEST(ColorToolTip, ShownAgainStaysUpForTheWholeTimeAfterTheSecondCall)
{
    CColorToolTip tip;
    tip.Create(20, 20);
    // One second of display with the second call half a second in: had the first call's timer kept
    // running, the tip would hide about 500 ms after the second call and miss the 950 ms bound
    // below.
    tip.setDisplayTime(1000);
    tip.ShowAt(QStringLiteral("30"), 300, 300);
    QTest::qWait(500);
    ASSERT_TRUE(tip.isVisible());
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    tip.ShowAt(QStringLiteral("31"), 310, 300);
    // remainingTime() is -1 for a stopped timer, so this also proves that the timer is running.
    EXPECT_GT(tip.displayTimer().remainingTime(), 900);
    // The ten seconds are only a ceiling; the wait ends as soon as the tip hides.
    EXPECT_TRUE(QTest::qWaitFor([&tip] { return tip.isHidden(); }, 10000));
    // Timers may be late on a busy machine, never much early: the first call's time did not count.
    EXPECT_GE(sinceSecond.elapsed(), 950);
    EXPECT_EQ(tip.text(), QStringLiteral("31"));
}

TEST(ColorToolTip, DrawsItsColoursAndFrame)
{
    CColorToolTip tip;
    tip.Create(46, 20);
    tip.setBackgroundColour(QColor(51, 51, 51));
    tip.setTextColour(QColor(255, 255, 255));
    tip.ShowAt(QStringLiteral("50"), 200, 200);
    const QImage shot = tip.grab().toImage();
    // Opposite corners of the 46 x 20 tip: the frame must reach its outermost pixels.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(155, 110, 53));
    EXPECT_EQ(shot.pixelColor(45, 19), QColor(155, 110, 53));
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(51, 51, 51));
    // Counts text pixels along the middle row. The background has lightness 51 and the frame (155
    // + 53) / 2 = 104, so neither passes 150 and only the light text can.
    int bright = 0;
    for (int x = 0; x < 46; ++x)
        bright += shot.pixelColor(x, 10).lightness() > 150 ? 1 : 0;
    EXPECT_GT(bright, 2);
}

// Members are destroyed in reverse order, so the dialog goes before the owner widget it was given;
// keep m_owner declared first.
class AboutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_owner = std::make_unique<QWidget>();
        m_owner->setGeometry(0, 0, 1024, 600);
        m_owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_owner.get()));
        m_about = std::make_unique<CAboutDlg>(m_owner.get(), talvo::DefaultOwnerLook(1));
        m_about->setFirstLine(QStringLiteral("Talvo Viewer"));
        m_about->setSecondLine(QStringLiteral("1.0"));
        // Collects the addresses in m_opened, so a test can check them without starting a browser.
        m_about->setUrlOpener([this](const QUrl& url) { m_opened << url; });
    }

    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<CAboutDlg> m_about;
    QList<QUrl> m_opened;
};

TEST_F(AboutTest, EmptyAddressHidesTheLink)
{
    m_about->setWebAddress(QString());
    // open() returns at once, unlike exec(), so the test can go on to inspect the dialog.
    m_about->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_about.get()));
    EXPECT_FALSE(m_about->addressButton()->isVisible());
    EXPECT_EQ(m_about->firstLabel()->text(), QStringLiteral("Talvo Viewer"));
    EXPECT_EQ(m_about->secondLabel()->text(), QStringLiteral("1.0"));
    EXPECT_EQ(m_about->geometry().center(), m_owner->frameGeometry().center());
}

TEST_F(AboutTest, LinkOpensTheAddressAndCloseCloses)
{
    m_about->setWebAddress(QStringLiteral("www.example.com"));
    m_about->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_about.get()));
    CxSkinButton* link = m_about->addressButton();
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(link->geometry(), QRect(88, 88, 250, 20));
    EXPECT_EQ(link->text(), QStringLiteral("www.example.com"));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened.first(), QUrl(QStringLiteral("http://www.example.com")));

    CxSkinButton* close = m_about->closeButton();
    EXPECT_EQ(close->geometry().top(), 6);
    // QRect::right() is left + width - 1, so this leaves six free pixels on the right, matching
    // the six above.
    EXPECT_EQ(close->geometry().right(), m_about->width() - 1 - 6);
    QSignalSpy finished(m_about.get(), &QDialog::finished);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_about->isVisible());
}

} // namespace
