// The skinned label: its fallback font, its colours and border inset, and the drag request.
#define QTEST_QPA_MOUSE_HANDLING
#include "skin/cskinstatic.h"
#include "skin/skinfonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SkinStatic, WithoutAnOwnerFontItDrawsWithTheFallbackFaceTwelvePixelsHigh)
{
    CSkinStatic label;
    const QFont font = label.drawingFont();
    // QFontInfo reports the font actually found, not the one asked for, so this fails where the
    // face cannot be loaded.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("NanumGothic"));
    const QFontMetricsF metrics(font);
    EXPECT_NEAR(metrics.ascent() + metrics.descent(), 12, 1.0);
    EXPECT_FALSE(font.bold());

    label.setBold(true);
    label.setFontHeight(17);
    EXPECT_TRUE(label.drawingFont().bold());
    EXPECT_NEAR(QFontMetricsF(label.drawingFont()).height(), 17, 1.0);

    QFont owner(QStringLiteral("Arial"));
    owner.setPixelSize(20);
    label.setSkinFont(owner);
    // The owner's font replaces the fallback whole: the bold flag and the height of 17 set above
    // do not alter it. Bold comes back once the owner's font is cleared.
    EXPECT_EQ(label.drawingFont(), owner);
    label.clearSkinFont();
    EXPECT_TRUE(label.drawingFont().bold());
}

TEST(SkinStatic, FillsItsBackgroundInsetByHalfTheBorderUnlessTransparent)
{
    QWidget host;
    host.resize(100, 40);
    // The host paints itself blue so that pixels the label leaves alone can be told from its fill.
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    host.setPalette(palette);
    auto* label = new CSkinStatic(&host);
    label->setGeometry(0, 0, 100, 40);
    label->setBackgroundColour(QColor(25, 25, 25));

    auto colourAt = [&host](int x, int y) {
        // Grabs the host, not the label, so the parent shows through wherever the label paints
        // nothing.
        return host.grab().toImage().pixelColor(x, y);
    };
    EXPECT_EQ(colourAt(0, 0), QColor(25, 25, 25)); // the default format leaves the corner free of text
    // Half of 4 is an inset of 2: pixel (1, 1) still shows the host and (2, 2) is the first filled
    // one.
    label->setBorderWidth(4);
    EXPECT_EQ(colourAt(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(colourAt(2, 2), QColor(25, 25, 25));
    label->setTransparent(true);
    EXPECT_EQ(colourAt(5, 5), QColor(0, 0, 255));
}

TEST(SkinStatic, DrawsItsTextInItsColour)
{
    CSkinStatic label;
    label.resize(120, 30);
    label.setBackgroundColour(QColor(25, 25, 25));
    label.setTextColour(QColor(255, 204, 0));
    label.setText(QString::fromUtf16(u"0 km/h 속도"));
    const QImage shot = label.grab().toImage();
    int textPixels = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor seen = shot.pixelColor(x, y);
            // Accepts softened glyph edges too: an even mix of text and background is about (140,
            // 114, 12) and counts, while the plain background fails on red with 25.
            textPixels += seen.red() > 120 && seen.green() > 90 && seen.blue() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 10);
}

TEST(SkinStatic, LeftPressAsksToDragTheWindow)
{
    QWidget host;
    host.setGeometry(50, 50, 200, 100);
    auto* label = new CSkinStatic(&host);
    label->setGeometry(10, 10, 100, 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy drag(label, &CSkinStatic::dragRequested);
    // The spy keeps its count across both clicks, so the final 1 comes from the left button alone,
    // and its release adds no second request.
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_EQ(drag.count(), 0);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(drag.count(), 1);
}

} // namespace
