// The playback session without any window, on generated recordings in a card folder: what it
// says and in what order when a recording opens, plays, ends or fails, and what it keeps in the
// card's info database.
#include "eventwait.h"
#include "mediafiles.h"
#include "playback/gstsetup.h"
#include "playback/videoframetarget.h"
#include "recordings/cppsqlite3.h"
#include "recordings/recordingnames.h"
#include "session/playbacksession.h"
#include "session/triproute.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace talvo;
using namespace Qt::StringLiterals;
using talvo::test::FrameIndexOf;
using talvo::test::MediaPath;

namespace {

using talvo::test::WaitFor;

class SessionTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { PreloadPlaybackPlugins(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_card = m_dir.path() + u"/"_s;
        m_session.attachMainViews(&m_front, &m_rear);
        m_session.attachFullScreenViews(&m_fullFront, &m_fullRear);
    }

    // The card: each generated recording under a camera's name, scanned as the list does.
    void makeCard(const std::vector<std::pair<const char*, QString>>& files)
    {
        for (const auto& [media, name] : files)
            ASSERT_TRUE(QFile::copy(MediaPath(media), m_card + name)) << name.toStdString();
        CatalogueScanner scanner;
        scanner.ScanRecordings(m_card, m_session.catalogue());
        ASSERT_EQ(m_session.catalogue().size(), files.size());
        QList<int> order;
        for (int i = 0; i < static_cast<int>(files.size()); ++i)
            order << i;
        m_session.setFolder(m_card);
        m_session.setPlayOrder(order);
    }

    // Opens a line and waits for the session's answer: true when it opened.
    bool openLine(int line)
    {
        QSignalSpy opened(&m_session, &PlaybackSession::opened);
        QSignalSpy failed(&m_session, &PlaybackSession::openFailed);
        m_session.setCurrentLine(line);
        if (!m_session.open(line))
            return false;
        WaitFor([&] { return !opened.isEmpty() || !failed.isEmpty(); }, 15000);
        return !opened.isEmpty();
    }

    QTemporaryDir m_dir;
    QString m_card;
    VideoFrameTarget m_front;
    VideoFrameTarget m_rear;
    VideoFrameTarget m_fullFront;
    VideoFrameTarget m_fullRear;
    PlaybackSession m_session;
};

TEST_F(SessionTest, OpensWithItsDataReadAndTheFirstFramesShown)
{
    makeCard({{"drive.mp4", u"H260112_074501_N.mp4"_s}});
    QSignalSpy opened(&m_session, &PlaybackSession::opened);
    ASSERT_TRUE(m_session.open(0));
    // The data is there at once; the frames come later.
    EXPECT_EQ(m_session.phase(), PlaybackSession::Phase::Opening);
    EXPECT_EQ(m_session.recordingNumber(), 0);
    EXPECT_EQ(m_session.duration(), 30);
    EXPECT_TRUE(m_session.tables().hasTables());
    EXPECT_EQ(m_session.bookmarkMarks().size(), 30u);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_TRUE(m_session.isOpen());
    EXPECT_EQ(m_session.videoStreamCount(), 2);
    EXPECT_EQ(FrameIndexOf(m_front.latestFrame()), 0);
    EXPECT_EQ(FrameIndexOf(m_rear.latestFrame()), 0);

    m_session.close();
    EXPECT_EQ(m_session.phase(), PlaybackSession::Phase::Closed);
    EXPECT_EQ(m_session.duration(), -1);
    EXPECT_FALSE(m_session.tables().hasTables());
    EXPECT_EQ(m_session.recordingNumber(), -1);
    EXPECT_TRUE(m_front.latestFrame().isNull());
    EXPECT_EQ(m_session.catalogue().size(), 1u) << "the card stays";
}

TEST_F(SessionTest, WhatCannotOpenIsSaidOnceWithNothingLeftOpen)
{
    makeCard({{"drive.mp4", u"H260112_074501_N.mp4"_s}, {"one_camera.mp4", u"H260112_075001_N.mp4"_s}});
    // No such line, and a file gone from the card: refused at once, without a signal.
    QSignalSpy failed(&m_session, &PlaybackSession::openFailed);
    EXPECT_FALSE(m_session.open(5));
    ASSERT_TRUE(QFile::remove(m_card + u"H260112_075001_N.mp4"_s));
    EXPECT_FALSE(m_session.open(1));
    EXPECT_EQ(m_session.phase(), PlaybackSession::Phase::Closed);

    // A file whose pictures are noise: its data is read, then the pipeline refuses it.
    QFile file(m_card + u"H260112_074501_N.mp4"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("mdat") + 4;
    ASSERT_GT(data, 4);
    bytes.replace(data, bytes.size() - data, QByteArray(bytes.size() - data, '\x55'));
    ASSERT_TRUE(file.seek(0) && file.write(bytes) == bytes.size());
    file.close();
    QSignalSpy opened(&m_session, &PlaybackSession::opened);
    if (m_session.open(0))
        ASSERT_TRUE(WaitFor([&] { return !failed.isEmpty(); }, 12000));
    else
        SUCCEED() << "refused at once";
    WaitFor([] { return false; }, 200);
    EXPECT_LE(failed.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(m_session.phase(), PlaybackSession::Phase::Closed);
    EXPECT_FALSE(m_session.tables().hasTables()) << "nothing of the refused file is left";
    EXPECT_EQ(m_session.recordingNumber(), -1);
}

TEST_F(SessionTest, TicksOnceASecondWhilePlayingThenEndsOnce)
{
    makeCard({{"one_camera.mp4", u"H260112_074501_N.mp4"_s}});
    ASSERT_TRUE(openLine(0));
    QSignalSpy ticks(&m_session, &PlaybackSession::positionTick);
    QSignalSpy ended(&m_session, &PlaybackSession::ended);
    m_session.seekToSecond(7);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, 8000));
    WaitFor([] { return false; }, 1500);
    EXPECT_EQ(ended.size(), 1) << "the end is said once";
    ASSERT_GE(ticks.size(), 1);
    ASSERT_LE(ticks.size(), 4);
    qint64 last = -1;
    for (const QList<QVariant>& tick : ticks) {
        const qint64 ms = MsOf(tick.at(0).value<MediaTime>());
        EXPECT_GE(ms, 7000);
        EXPECT_LT(ms, 10000) << "no position at or past the duration is reported";
        EXPECT_GT(ms, last);
        last = ms;
    }

    // Paused, nothing ticks; a seek to the end while paused stays there.
    ticks.clear();
    ended.clear();
    m_session.pause();
    m_session.seekToSecond(10);
    WaitFor([] { return false; }, 1300);
    EXPECT_TRUE(ticks.isEmpty());
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(SessionTest, AnErrorWhilePlayingStopsItAndIsSaidOnce)
{
    makeCard({{"drive.mp4", u"H260112_074501_N.mp4"_s}});
    ASSERT_TRUE(openLine(0));
    QSignalSpy errors(&m_session, &PlaybackSession::playbackError);
    QSignalSpy ended(&m_session, &PlaybackSession::ended);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 500; }, 3000));
    m_session.mainPlayer().graph()->PostErrorForTest(u"decoder gave up"_s);
    ASSERT_TRUE(WaitFor([&] { return !errors.isEmpty(); }, 2000));
    EXPECT_EQ(errors.at(0).at(0).toString(), u"decoder gave up"_s);
    EXPECT_FALSE(m_session.isPlaying());
    EXPECT_EQ(m_session.mainPlayer().graph()->GetState(), kStatePaused);
    EXPECT_FALSE(m_front.latestFrame().isNull()) << "the picture stays";
    WaitFor([] { return false; }, 1200);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(SessionTest, AFileCutWhilePlayingIsAnErrorNotTheEnd)
{
    // The container ends its stream normally when the data is cut away under it: only the file
    // tells that this is no end.
    makeCard({{"drive.mp4", u"H260112_074501_N.mp4"_s}});
    ASSERT_TRUE(openLine(0));
    QSignalSpy errors(&m_session, &PlaybackSession::playbackError);
    QSignalSpy ended(&m_session, &PlaybackSession::ended);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 300; }, 3000));
    QFile file(m_card + u"H260112_074501_N.mp4"_s);
    ASSERT_TRUE(file.resize(1000));
    ASSERT_TRUE(WaitFor([&] { return !errors.isEmpty() || !ended.isEmpty(); }, 12000));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(ended.isEmpty());
}

TEST_F(SessionTest, NothingArrivesInTheMiddleOfACall)
{
    // A tick that seeks to the end and goes on reading the tables it holds, while the end opens
    // the next recording and replaces them: the session's signals come from the event loop only,
    // never from inside a call, so what the tick holds stays valid (the sanitizer build checks).
    makeCard({{"one_camera.mp4", u"H260112_074501_N.mp4"_s}, {"drive.mp4", u"H260112_075001_N.mp4"_s}});
    ASSERT_TRUE(openLine(0));
    int ticksRead = 0;
    bool nextOpened = false;
    QObject context;
    QObject::connect(&m_session, &PlaybackSession::positionTick, &context, [&](MediaTime at) {
        const qint64 ms = MsOf(at);
        const TelemetryTables& tables = m_session.tables();
        const GeoPoint& point = tables.gps.at(static_cast<std::size_t>(ms / 1000));
        if (ticksRead++ == 0)
            m_session.seek(Seconds(m_session.duration()) - Milliseconds(200));
        m_session.setBrightness(30);
        EXPECT_TRUE(point.latitude == point.latitude) << "still readable";
        EXPECT_EQ(&tables, &m_session.tables());
    });
    QObject::connect(&m_session, &PlaybackSession::ended, &context, [&] {
        m_session.setCurrentLine(1);
        nextOpened = m_session.open(1);
    });
    m_session.seekToSecond(7);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return nextOpened && m_session.isOpen(); }, 10000));
    EXPECT_GE(ticksRead, 1);
    EXPECT_EQ(m_session.duration(), 30);
}

TEST(SessionViews, ViewsThatWentFirstAreLeftAlone)
{
    // A window closing deletes its views before the session lets go of its recording: the
    // session's players must not draw into, or clear, what is gone.
    PreloadPlaybackPlugins();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString card = dir.path() + u"/"_s;
    ASSERT_TRUE(QFile::copy(MediaPath("drive.mp4"), card + u"H260112_074501_N.mp4"_s));
    PlaybackSession session;
    auto front = std::make_unique<VideoFrameTarget>();
    auto rear = std::make_unique<VideoFrameTarget>();
    session.attachMainViews(front.get(), rear.get());
    CatalogueScanner().ScanRecordings(card, session.catalogue());
    session.setFolder(card);
    session.setPlayOrder({0});
    QSignalSpy opened(&session, &PlaybackSession::opened);
    ASSERT_TRUE(session.open(0));
    ASSERT_TRUE(WaitFor([&] { return !opened.isEmpty(); }, 10000));
    session.close();
    front.reset();
    rear.reset();
    session.close();
    EXPECT_FALSE(session.open(0)) << "nothing to show it in";
}

TEST_F(SessionTest, BookmarksAndTheMemoGoToTheCardAndAreSaid)
{
    makeCard({{"drive.mp4", u"H260112_074501_N.mp4"_s}});
    ASSERT_TRUE(openLine(0));
    QSignalSpy bookmarks(&m_session, &PlaybackSession::bookmarksChanged);
    QSignalSpy memos(&m_session, &PlaybackSession::memoChanged);
    EXPECT_TRUE(m_session.insertBookmark(12));
    EXPECT_EQ(m_session.bookmarkMarks()[12], 1);
    EXPECT_FALSE(m_session.insertBookmark(45)) << "past the recording";
    EXPECT_TRUE(m_session.updateMemo(u"front tyre"_s));
    EXPECT_EQ(bookmarks.size(), 1);
    ASSERT_EQ(memos.size(), 1);
    EXPECT_EQ(memos.at(0).at(0).toString(), u"front tyre"_s);

    // Read back from the card's info database by the next open.
    m_session.close();
    ASSERT_TRUE(openLine(0));
    EXPECT_EQ(m_session.memo(), u"front tyre"_s);
    EXPECT_EQ(m_session.bookmarkMarks()[12], 1);
    EXPECT_TRUE(m_session.deleteBookmark(12));
    EXPECT_EQ(m_session.bookmarkMarks()[12], 0);
    EXPECT_EQ(bookmarks.size(), 2);
}

TEST_F(SessionTest, PictureSettingsAndRateCarryOverToTheNextRecording)
{
    makeCard({{"drive.mp4", u"H260112_074501_N.mp4"_s}, {"drive.mp4", u"H260112_075001_N.mp4"_s}});
    m_session.setMirror(1, true);
    m_session.setRate(2.0f);
    ASSERT_TRUE(openLine(0));
    EXPECT_EQ(FrameIndexOf(m_front.latestFrame(), true), 0) << "mirrored from the first frame";
    EXPECT_EQ(FrameIndexOf(m_rear.latestFrame()), 0) << "the rear camera is not";
    EXPECT_FLOAT_EQ(m_session.mainPlayer().graph()->rate(), 2.0f);
    m_session.setMirror(1, false);
    ASSERT_TRUE(openLine(1));
    EXPECT_EQ(FrameIndexOf(m_front.latestFrame()), 0);
    EXPECT_FLOAT_EQ(m_session.mainPlayer().graph()->rate(), 2.0f);
}

TEST_F(SessionTest, FullScreenTakesOverWhereTheMainPlayerIs)
{
    makeCard({{"drive.mp4", u"H260112_074501_N.mp4"_s}});
    ASSERT_TRUE(openLine(0));
    m_session.seekToSecond(12);
    ASSERT_TRUE(WaitFor([&] { return !m_session.mainPlayer().graph()->isSeeking(); }, 3000));
    ASSERT_TRUE(m_session.enterFullScreen());
    m_session.play();
    EXPECT_EQ(m_session.mainPlayer().graph()->GetState(), kStateStopped) << "only the player shown plays";
    EXPECT_EQ(m_session.fullScreenPlayer().graph()->GetState(), kStateRunning);
    EXPECT_EQ(MsOf(m_session.position()) / 1000, 12) << "the full-screen player reads from there at once";
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 13000; }, 5000));
    EXPECT_GE(FrameIndexOf(m_fullFront.latestFrame()), 12 * 30) << "it never showed its first frame";

    m_session.leaveFullScreen();
    m_session.play();
    EXPECT_GE(MsOf(m_session.position()), 13000);
    EXPECT_EQ(m_session.fullScreenPlayer().graph()->GetState(), kStateStopped);
}

// ---- trips ----

// The three pieces of one drive, as a camera names them, and what the front view showed.
class TripSessionTest : public SessionTest
{
protected:
    static constexpr const char* kPieces[3] = {"trip/H260114_090000_N.mp4", "trip/H260114_090010_N.mp4",
                                               "trip/H260114_090020_N.mp4"};

    void makeTrip(int brokenPiece = -1)
    {
        std::vector<std::pair<const char*, QString>> files;
        for (int i = 0; i < 3; ++i)
            files.emplace_back(kPieces[i], QString::fromLatin1(kPieces[i]).mid(5));
        makeCard(files);
        if (brokenPiece >= 0) {
            // Its header is there (it is listed), its pictures are not.
            QFile file(m_card + QString::fromLatin1(kPieces[brokenPiece]).mid(5));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray head = file.read(4096);
            file.resize(0);
            file.write(head);
            file.write(QByteArray(64 * 1024, '\x5a'));
        }
    }

    // Records the frame index of each front frame the view hears of.
    void watchFrames()
    {
        QObject::connect(&m_front, &VideoFrameTarget::frameChanged, &m_front, [this] {
            const QImage frame = m_front.latestFrame();
            if (!frame.isNull())
                m_shown.push_back({m_front.frameCount(), FrameIndexOf(frame)});
        });
    }

    // Plays line 0 from `second` until the session has handed over to line 1.
    bool playIntoSecondPiece(QSignalSpy& tookOver, int second = 8)
    {
        if (!openLine(0))
            return false;
        m_session.seekToSecond(second);
        m_session.play();
        return WaitFor([&] { return !tookOver.isEmpty(); }, 8000);
    }

    // Plays line 0 from its eighth second to its end, which must come the ordinary way: the
    // window then opens the next line itself.
    void playLineZeroToAnOrdinaryEnd()
    {
        QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
        QSignalSpy ended(&m_session, &PlaybackSession::ended);
        ASSERT_TRUE(openLine(0));
        m_session.seekToSecond(8);
        m_session.play();
        ASSERT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, 8000));
        EXPECT_TRUE(tookOver.isEmpty());
        EXPECT_EQ(m_session.currentLine(), 0);
    }

    struct Shown
    {
        quint64 count;
        int index;
    };
    std::vector<Shown> m_shown;
};

TEST_F(TripSessionTest, TheNextPieceTakesOverFromItsFirstFrameWithItsOwnData)
{
    makeTrip();
    // The second piece's memo and bookmark, kept in the card's database beforehand.
    {
        InfoDatabase info;
        info.LoadRecordingInfo(m_card, m_session.catalogue()[1], 10);
        ASSERT_EQ(info.InsertBookmark(3), 1);
        ASSERT_EQ(info.UpdateMemo(u"second piece"_s), 1);
    }
    watchFrames();
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    QSignalSpy ended(&m_session, &PlaybackSession::ended);
    QSignalSpy opened(&m_session, &PlaybackSession::opened);
    QSignalSpy ticks(&m_session, &PlaybackSession::positionTick);
    ASSERT_TRUE(playIntoSecondPiece(tookOver));
    opened.clear();

    EXPECT_TRUE(ended.isEmpty()) << "no end, no stop between the pieces";
    EXPECT_EQ(tookOver.first().at(0).toInt(), 0);
    EXPECT_EQ(tookOver.first().at(1).toInt(), 1);
    EXPECT_EQ(m_session.currentLine(), 1);
    EXPECT_EQ(m_session.recordingNumber(), 1);
    EXPECT_TRUE(m_session.path().endsWith(u"H260114_090010_N.mp4"_s));
    EXPECT_EQ(m_session.duration(), 10);
    EXPECT_TRUE(m_session.tables().hasTables());
    EXPECT_EQ(m_session.memo(), u"second piece"_s);
    ASSERT_EQ(m_session.bookmarkMarks().size(), 10u);
    EXPECT_EQ(m_session.bookmarkMarks()[3], 1);
    EXPECT_TRUE(m_session.isPlaying());

    // The frames: the first piece to its end, then the second from its first frame on, never
    // one of the first piece again.
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 1500; }, 4000));
    // (The first piece's frame 0 came with its opening, before the seek.)
    const auto fromSeek = std::find_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return s.index >= 240; });
    const auto firstOfNext = std::find_if(fromSeek, m_shown.end(), [](const Shown& s) { return s.index < 100; });
    ASSERT_NE(firstOfNext, m_shown.end());
    ASSERT_NE(firstOfNext, fromSeek);
    const Shown lastBefore = *(firstOfNext - 1);
    EXPECT_GE(lastBefore.index, 295) << "the first piece played to (nearly) its last frame, 299";
    // Frames the view was not told of one by one were still delivered: those between the two it
    // heard of are exactly the rest of the first piece and the second's first ones, none
    // skipped, none twice.
    const int between = static_cast<int>(firstOfNext->count - lastBefore.count - 1);
    EXPECT_EQ((299 - lastBefore.index) + firstOfNext->index, between);
    EXPECT_TRUE(std::all_of(firstOfNext, m_shown.end(), [](const Shown& s) { return s.index < 100; }));

    // Ticks go on with the second piece's seconds, and it is never opened again.
    ticks.clear();
    ASSERT_TRUE(WaitFor([&] { return !ticks.isEmpty(); }, 2500));
    EXPECT_LT(MsOf(ticks.last().at(0).value<MediaTime>()), 4000);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TripSessionTest, TheNextPiecesDataIsReadWhileTheWindowGoesOn)
{
    makeTrip();
    {
        InfoDatabase info;
        info.LoadRecordingInfo(m_card, m_session.catalogue()[1], 10);
        ASSERT_EQ(info.UpdateMemo(u"read later"_s), 1);
    }
    ASSERT_TRUE(openLine(0));
    // Another program holds the card's database: the next piece's memo waits for it.
    CppSQLite3DB holder;
    holder.open(m_card + u"info"_s);
    holder.execQuery(u"BEGIN EXCLUSIVE"_s);
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    m_session.seekToSecond(8);
    m_session.play();
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(10);
    WaitFor([] { return false; }, 800);
    EXPECT_GE(turns, 20) << "the window went on while the data waited";
    EXPECT_EQ(m_session.preparedLine(), 1);
    EXPECT_FALSE(m_session.isHandoverScheduled());
    holder.execQuery(u"COMMIT"_s);
    holder.close();
    ASSERT_TRUE(WaitFor([&] { return !tookOver.isEmpty(); }, 5000));
    EXPECT_EQ(m_session.memo(), u"read later"_s);
}

TEST_F(TripSessionTest, PlaysThroughEveryPieceThenEndsOnceAfterTheLast)
{
    makeTrip();
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    QSignalSpy ended(&m_session, &PlaybackSession::ended);
    ASSERT_TRUE(playIntoSecondPiece(tookOver, 8));
    // Two seconds before its end: the last piece is prepared at once, not at the next tick.
    m_session.seekToSecond(8);
    ASSERT_TRUE(WaitFor([&] { return tookOver.size() == 2; }, 6000));
    EXPECT_EQ(m_session.currentLine(), 2);
    m_session.seekToSecond(8);
    ASSERT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, 6000)) << "the last piece ends as any recording";
    EXPECT_EQ(tookOver.size(), 2);
    EXPECT_EQ(m_session.preparedLine(), -1);
}

TEST_F(TripSessionTest, APieceLongerThanItsWholeSecondsPlaysToItsLastFrame)
{
    // 10.5 s of the drive, then a piece named ten seconds later: the tick at 10.x s is past the
    // piece's whole seconds while half a second of it is still to come.
    const QString first = m_card + u"H260114_083012_N.mp4"_s;
    QProcess cut;
    cut.start(u"ffmpeg"_s, {u"-nostdin"_s, u"-loglevel"_s, u"error"_s, u"-i"_s, MediaPath("drive.mp4"), u"-t"_s,
                            u"10.5"_s, u"-map"_s, u"0"_s, u"-c"_s, u"copy"_s, first});
    ASSERT_TRUE(cut.waitForFinished(30000));
    ASSERT_EQ(cut.exitCode(), 0) << cut.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::copy(MediaPath(kPieces[1]), m_card + u"H260114_083022_N.mp4"_s));
    CatalogueScanner scanner;
    scanner.ScanRecordings(m_card, m_session.catalogue());
    ASSERT_EQ(m_session.catalogue().size(), 2u);
    m_session.setFolder(m_card);
    m_session.setPlayOrder({0, 1});

    watchFrames();
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    QSignalSpy ended(&m_session, &PlaybackSession::ended);
    ASSERT_TRUE(openLine(0));
    ASSERT_EQ(m_session.duration(), 10);
    ASSERT_GT(MsOf(m_session.mainPlayer().duration()), 10400);
    m_session.seekToSecond(8);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return !tookOver.isEmpty(); }, 8000));
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 500; }, 3000));
    EXPECT_TRUE(ended.isEmpty());
    const auto fromSeek = std::find_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return s.index >= 240; });
    const auto firstOfNext = std::find_if(fromSeek, m_shown.end(), [](const Shown& s) { return s.index < 100; });
    ASSERT_NE(firstOfNext, m_shown.end());
    ASSERT_NE(firstOfNext, fromSeek);
    EXPECT_GE((firstOfNext - 1)->index, 310) << "the first piece's last half second, frames 300 to 314, was shown";
    EXPECT_LE(firstOfNext->index, 1);
}

TEST_F(TripSessionTest, TheNextLineOfThePlayOrderFollowsOnlyWhenItGoesOnInTime)
{
    makeTrip();
    const struct
    {
        const char* name;
        QList<int> order; // catalogue indexes per line, as the list shows them
    } cases[] = {
        {"dates reversed: the next line is the piece before", {2, 1, 0}},
        {"the middle piece's category hidden", {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_session.setPlayOrder(c.order);
        playLineZeroToAnOrdinaryEnd();
        m_session.close();
    }
}

TEST_F(TripSessionTest, ABrokenNextPieceLeavesTheOrdinaryEnd)
{
    makeTrip(1);
    playLineZeroToAnOrdinaryEnd();
    EXPECT_GE(FrameIndexOf(m_front.latestFrame()), 290) << "the last frame of the first piece stays up";
}

TEST_F(TripSessionTest, APauseOrASeekJustBeforeTheEndHoldsTheHandOver)
{
    makeTrip();
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    ASSERT_TRUE(openLine(0));
    m_session.seekToSecond(8);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return m_session.isHandoverScheduled(); }, 5000));
    m_session.pause();
    const qint64 pausedAt = MsOf(m_session.position());
    WaitFor([] { return false; }, 1200);
    EXPECT_TRUE(tookOver.isEmpty()) << "paused before its end, the first piece stays";
    EXPECT_EQ(m_session.currentLine(), 0);
    EXPECT_GE(FrameIndexOf(m_front.latestFrame()), 280) << "the next piece showed nothing";
    EXPECT_EQ(MsOf(m_session.position()), pausedAt);
    // A frame back while paused there: the first piece's frame before, nothing of the next.
    const int pausedFrame = FrameIndexOf(m_front.latestFrame());
    ASSERT_TRUE(m_session.stepFrames(-1));
    ASSERT_TRUE(WaitFor([&] { return !m_session.mainPlayer().graph()->isSeeking(); }, 3000));
    EXPECT_EQ(FrameIndexOf(m_front.latestFrame()), pausedFrame - 1);
    EXPECT_EQ(FrameIndexOf(m_rear.latestFrame()), pausedFrame - 1);
    EXPECT_TRUE(tookOver.isEmpty());

    // Back a few seconds while the hand-over is due: it comes later, at the new end.
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return m_session.isHandoverScheduled(); }, 3000));
    m_session.seekToSecond(7);
    WaitFor([] { return false; }, 800);
    EXPECT_TRUE(tookOver.isEmpty());
    EXPECT_GE(MsOf(m_session.position()), 7000);
    EXPECT_LT(MsOf(m_session.position()), 9500);
    ASSERT_TRUE(WaitFor([&] { return !tookOver.isEmpty(); }, 5000));

    // On the new piece the transport works as on any recording: pause, step, seek.
    m_session.pause();
    ASSERT_TRUE(WaitFor([&] { return !m_session.mainPlayer().graph()->isSeeking(); }, 3000));
    m_session.seekToSecond(5);
    ASSERT_TRUE(WaitFor([&] { return !m_session.mainPlayer().graph()->isSeeking(); }, 3000));
    EXPECT_EQ(FrameIndexOf(m_front.latestFrame()), 150);
    ASSERT_TRUE(m_session.stepFrames(1));
    ASSERT_TRUE(WaitFor([&] { return !m_session.mainPlayer().graph()->isSeeking(); }, 3000));
    EXPECT_EQ(FrameIndexOf(m_front.latestFrame()), 151);
    EXPECT_EQ(FrameIndexOf(m_rear.latestFrame()), 151);
}

TEST_F(TripSessionTest, ARateChosenBeforeOrWhileTheHandOverIsDueCarriesOver)
{
    makeTrip();
    watchFrames();
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    m_session.setRate(2.0f);
    ASSERT_TRUE(openLine(0));
    m_session.seekToSecond(6);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return m_session.isHandoverScheduled(); }, 5000));
    // Half speed with the next piece already started on the clock: it is started again for the
    // new end.
    m_session.setRate(0.5f);
    ASSERT_TRUE(WaitFor([&] { return !tookOver.isEmpty(); }, 8000));
    EXPECT_FLOAT_EQ(m_session.mainPlayer().graph()->rate(), 0.5f);
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 300; }, 3000));
    const auto fromSeek = std::find_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return s.index >= 180; });
    const auto firstOfNext = std::find_if(fromSeek, m_shown.end(), [](const Shown& s) { return s.index < 100; });
    ASSERT_NE(firstOfNext, m_shown.end());
    EXPECT_GE((firstOfNext - 1)->index, 295);
    EXPECT_LE(firstOfNext->index, 1);
    EXPECT_EQ(m_session.mainPlayer().graph()->GetState(), kStateRunning);
}

TEST_F(TripSessionTest, InFullScreenTheTripGoesOnThereAndTheMainWindowFollows)
{
    makeTrip();
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    ASSERT_TRUE(openLine(0));
    m_session.seekToSecond(8);
    ASSERT_TRUE(WaitFor([&] { return !m_session.mainPlayer().graph()->isSeeking(); }, 3000));
    ASSERT_TRUE(m_session.enterFullScreen());
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return !tookOver.isEmpty(); }, 8000));
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 500; }, 3000));
    const int shown = FrameIndexOf(m_fullFront.latestFrame());
    EXPECT_GE(shown, 10);
    EXPECT_LT(shown, 100) << "the full-screen views show the second piece";

    m_session.pause();
    m_session.leaveFullScreen();
    const qint64 at = MsOf(m_session.position());
    ASSERT_TRUE(WaitFor([&] {
        const CDShowGraph* graph = m_session.mainPlayer().graph();
        return graph && graph->isCued() && !graph->isSeeking();
    }, 5000));
    EXPECT_TRUE(m_session.mainPlayer().graph()->path().endsWith(u"H260114_090010_N.mp4"_s));
    EXPECT_NEAR(FrameIndexOf(m_front.latestFrame()), at * 30 / 1000, 1) << "the main window takes over there";
}

TEST_F(TripSessionTest, FullScreenShownInThePiecesLastSecondsStillHandsOver)
{
    makeTrip();
    QSignalSpy tookOver(&m_session, &PlaybackSession::tookOver);
    QSignalSpy ended(&m_session, &PlaybackSession::ended);
    ASSERT_TRUE(openLine(0));
    m_session.seekToSecond(8);
    m_session.play();
    ASSERT_TRUE(WaitFor([&] { return MsOf(m_session.position()) >= 9000; }, 4000));
    // The next piece was prepared for the main window's views; full screen prepares its own.
    ASSERT_TRUE(m_session.enterFullScreen());
    m_session.play(); // as the window does
    ASSERT_TRUE(WaitFor([&] { return !tookOver.isEmpty() || !ended.isEmpty(); }, 5000));
    EXPECT_EQ(tookOver.size(), 1);
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(m_session.currentLine(), 1);
}

TEST_F(TripSessionTest, TheTripsRouteIsReadOffTheGuiThreadWithTheOpenPieceMarked)
{
    makeTrip();
    TripRouteReader reader;
    QSignalSpy read(&reader, &TripRouteReader::routeRead);
    reader.request(m_card, m_session.catalogue(), m_session.playOrder(), 1);
    EXPECT_TRUE(read.isEmpty()) << "nothing is read in the call";
    EXPECT_EQ(reader.route().firstLine, -1);
    ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }, 10000));

    const TripRoute& route = reader.route();
    EXPECT_EQ(route.firstLine, 0);
    EXPECT_EQ(route.lastLine, 2);
    ASSERT_EQ(route.pieces.size(), 3u);
    ASSERT_EQ(route.points.size(), 30u) << "ten seconds of each piece";
    EXPECT_EQ(route.openPiece(), std::make_pair(10, 20));
    // Joined: each piece goes on where the one before ended, at the speed the car went.
    for (const int joint : {10, 20}) {
        const TripRoutePoint& a = route.points[static_cast<std::size_t>(joint - 1)];
        const TripRoutePoint& b = route.points[static_cast<std::size_t>(joint)];
        ASSERT_NE(a.latitude, 0);
        ASSERT_NE(b.latitude, 0);
        const double metres = std::hypot((b.latitude - a.latitude) * 111000.0,
                                         (b.longitude - a.longitude) * 111000.0 * std::cos(a.latitude * M_PI / 180));
        EXPECT_LT(metres, std::max(a.speed, b.speed) / 3.6 * 1.5 + 1) << "at point " << joint;
    }
    EXPECT_TRUE(route.pointsJson().startsWith(u"[[37."_s));

    // Another line of the same trip: answered without reading, only the open part moves.
    read.clear();
    reader.request(m_card, m_session.catalogue(), m_session.playOrder(), 2);
    ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }, 1000));
    EXPECT_EQ(reader.route().openPiece(), std::make_pair(20, 30));
    EXPECT_EQ(reader.route().points.size(), 30u);

    // Dates reversed: no line goes on in time from the one before it, each is a trip of one. A
    // request for the new order overtaken by another before it answered leaves nothing of the
    // old order's route to answer from.
    read.clear();
    reader.request(m_card, m_session.catalogue(), {2, 1, 0}, 0);
    reader.request(m_card, m_session.catalogue(), {2, 1, 0}, 1);
    ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }, 10000));
    EXPECT_EQ(reader.route().firstLine, 1);
    EXPECT_EQ(reader.route().lastLine, 1);
    EXPECT_EQ(reader.route().points.size(), 10u);
}

TEST_F(TripSessionTest, ALongTripIsReadWholeAndARecordingAloneIsATripOfOne)
{
    // Sixty pieces of one drive, ten seconds apart, and a recording of another day after them.
    RecordingCatalogue catalogue;
    QList<int> order;
    for (int i = 0; i < 61; ++i) {
        // 09:10:00, 09:10:10, ... 09:19:50.
        const QString fileName = i < 60 ? u"H260114_09%1%2_N.mp4"_s.arg(10 + i / 6, 2, 10, QLatin1Char('0'))
                                              .arg((i % 6) * 10, 2, 10, QLatin1Char('0'))
                                        : u"H260115_080000_N.mp4"_s;
        ASSERT_TRUE(QFile::link(MediaPath("one_camera.mp4"), m_card + fileName));
        RecordingEntry entry;
        entry.stem = fileName.left(fileName.size() - 4);
        entry.extension = u"mp4"_s;
        entry.recId = RecIdOfName(fileName);
        catalogue.push_back(entry);
        order << i;
    }
    TripRouteReader reader;
    QSignalSpy read(&reader, &TripRouteReader::routeRead);
    reader.request(m_card, catalogue, order, 30);
    ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }, 60000));
    EXPECT_EQ(reader.route().firstLine, 0);
    EXPECT_EQ(reader.route().lastLine, 59);
    EXPECT_EQ(reader.route().pieces.size(), 60u);

    read.clear();
    reader.request(m_card, catalogue, order, 60);
    ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }, 10000));
    EXPECT_EQ(reader.route().firstLine, 60);
    EXPECT_EQ(reader.route().lastLine, 60);
    EXPECT_EQ(reader.route().openPiece(), std::make_pair(0, 10));

    // A request that is overtaken never answers.
    read.clear();
    reader.request(m_card, catalogue, order, 0);
    reader.request(m_card, catalogue, order, 60);
    ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }, 10000));
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(read.size(), 1);
    EXPECT_EQ(reader.route().openLine, 60);

    // A read held on a piece holds the reader, never the caller: the call returns and the loop
    // runs on while the read waits.
    QSemaphore held;
    QSemaphore release;
    reader.setPieceHook([&](int line) {
        if (line == 45) {
            held.release();
            // (Bounded: a read made in the call would otherwise hold the test for good.)
            release.tryAcquire(1, 5000);
        }
    });
    read.clear();
    reader.request(m_card, catalogue, order, 30);
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(10);
    ASSERT_TRUE(WaitFor([&] { return held.available() > 0; }, 10000));
    WaitFor([] { return false; }, 300);
    EXPECT_GE(turns, 5);
    EXPECT_TRUE(read.isEmpty()) << "the held piece is still waited on";
    release.release();
    ASSERT_TRUE(WaitFor([&] { return !read.isEmpty(); }, 10000));
    EXPECT_EQ(reader.route().firstLine, 0);
    EXPECT_EQ(reader.route().lastLine, 59);
}

} // namespace
