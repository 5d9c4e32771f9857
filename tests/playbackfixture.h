#pragma once
// The playback engine's test fixtures: a player attached to two frame targets that opens the
// generated recordings and waits for them, and the same with a folder for damaged copies.

#include "eventwait.h"
#include "mediafiles.h"
#include "playback/cdshowplayer.h"
#include "playback/gstsetup.h"
#include "playback/videoframetarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo::test {

// Whether this process still holds the file open (a pipeline left behind keeps its source open).
bool FileIsOpen(const QString& path)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == wanted)
            return true;
    }
    return false;
}

class PlaybackTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { PreloadPlaybackPlugins(); }

    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(MediaPath("drive.mp4"))) << "generated media missing";
        m_player.Attach(&m_front, &m_rear);
    }

    qint64 positionMs()
    {
        MediaTime position{};
        m_player.graph()->GetCurrentPosition(&position);
        return MsOf(position);
    }

    // Opens a recording and waits until its first frames are shown: true when it cued, false when
    // it was refused (at once or while cueing).
    bool open(const QString& path, const CameraPictures& pictures = {}, qint64 startMs = 0)
    {
        if (m_player.Open(path, pictures, Milliseconds(startMs)) != 1)
            return false;
        bool cued = false;
        bool refused = false;
        const QMetaObject::Connection a =
            QObject::connect(&m_player, &CDShowPlayer::cued, [&] { cued = true; });
        const QMetaObject::Connection b =
            QObject::connect(&m_player, &CDShowPlayer::refused, [&] { refused = true; });
        WaitFor([&] { return cued || refused; }, 15000);
        QObject::disconnect(a);
        QObject::disconnect(b);
        return cued;
    }
    bool open(const char* file) { return open(MediaPath(file)); }

    // Waits until every seek, step and picture change asked for has settled.
    void settle()
    {
        ASSERT_TRUE(WaitFor([&] { return !m_player.graph() || !m_player.graph()->isSeeking(); }, 5000));
    }
    void seekMs(int ms)
    {
        ASSERT_EQ(m_player.Seek(Milliseconds(ms)), 1);
        settle();
    }

    // What a capture would save now: both cameras at their own size (the generated recordings'
    // 640x360 front and 320x240 rear, red and blue swatches), on the given frame.
    void expectGrabs(int frame)
    {
        QImage front;
        QImage rear;
        ASSERT_TRUE(m_player.GrabFrame(0, front));
        ASSERT_TRUE(m_player.GrabFrame(1, rear));
        EXPECT_EQ(front.size(), QSize(640, 360));
        EXPECT_EQ(rear.size(), QSize(320, 240));
        EXPECT_EQ(front.format(), QImage::Format_RGB32);
        EXPECT_EQ(FrameIndexOf(front), frame);
        EXPECT_EQ(FrameIndexOf(rear), frame);
        EXPECT_GT(qRed(front.pixel(16, 24)), 150);
        EXPECT_GT(qBlue(rear.pixel(16, 24)), 150);
    }

    VideoFrameTarget m_front;
    VideoFrameTarget m_rear;
    CDShowPlayer m_player;
};

class BrokenFileTest : public PlaybackTest
{
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

} // namespace talvo::test
