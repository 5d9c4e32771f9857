// The video view: nothing before a frame, then the newest frame stretched to the whole view, and
// frames scaled to the view's size by the engine (again after a resize and RepaintVideo).
#include "eventwait.h"
#include "mediafiles.h"
#include "playback/cdshowplayer.h"
#include "playback/cqrxvideoview.h"
#include "playback/gstsetup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace talvo;
using talvo::test::MediaPath;

namespace {

using talvo::test::WaitFor;

TEST(VideoView, ShowsTheNewestFrameStretchedToTheView)
{
    PreloadPlaybackPlugins();
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::green);
    parent.setPalette(palette);
    parent.resize(800, 600);
    auto* front = new CQrxVideoView(&parent);
    front->setGeometry(10, 10, 400, 300); // 4:3 for a 16:9 picture: stretched, not boxed
    auto* rear = new CQrxVideoView(&parent);
    rear->setGeometry(420, 10, 200, 150);
    parent.show();
    QApplication::processEvents();

    // Before any frame the view leaves what is beneath it.
    QImage before = front->grab().toImage();
    EXPECT_EQ(before.pixelColor(200, 150), QColor(Qt::green));

    CDShowPlayer player;
    player.Attach(front->target(), rear->target());
    bool cued = false;
    QObject::connect(&player, &CDShowPlayer::cued, [&] { cued = true; });
    ASSERT_EQ(player.Open(MediaPath("drive.mp4")), 1);
    ASSERT_TRUE(WaitFor([&] { return cued; }, 10000));
    EXPECT_EQ(front->target()->latestFrame().size(), QSize(400, 300)) << "frames come scaled to the view";
    EXPECT_EQ(rear->target()->latestFrame().size(), QSize(200, 150));
    ASSERT_TRUE(
        WaitFor([&] { return front->grab().toImage().pixelColor(200, 150) != QColor(Qt::green); }, 3000));

    // The whole view is covered: the red camera swatch (x 0..31, y 16..31 of 640 x 360, so x 0..19, y 13..26
    // here) lands stretched at the top left, and the bottom right corner is picture, not background.
    const QImage shown = front->grab().toImage();
    EXPECT_GT(qRed(shown.pixel(10, 20)), 150);
    EXPECT_LT(qGreen(shown.pixel(10, 20)), 100);
    EXPECT_NE(shown.pixelColor(399, 299), QColor(Qt::green));

    // Paused, a view made larger or smaller gets the frame again at its new size at once, not the
    // old one stretched until the next frame.
    for (const QSize size : {QSize(320, 180), QSize(800, 450)}) {
        front->resize(size);
        EXPECT_EQ(front->target()->latestFrame().size(), size);
    }
    EXPECT_EQ(rear->target()->latestFrame().size(), QSize(200, 150)) << "the other camera's view kept its size";
    QImage grabbed;
    ASSERT_TRUE(player.GrabFrame(0, grabbed));
    EXPECT_EQ(grabbed.size(), QSize(640, 360)) << "a grab is always at the video's own size";

    player.Close();
    QApplication::processEvents();
    EXPECT_TRUE(front->target()->latestFrame().isNull());
}

} // namespace
