// The playback engine on files it must refuse or survive: not recordings at all, undecodable or
// missing cameras, files cut short or cut while playing, and damaged stream headers.
#include "eventwait.h"
#include "mediafiles.h"
#include "playbackfixture.h"
#include "playback/streamparser.h"
#include "playback/textsamplereader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace talvo;
using namespace Qt::StringLiterals;
using talvo::test::BrokenFileTest;
using talvo::test::FileIsOpen;
using talvo::test::FrameIndexOf;
using talvo::test::MediaPath;
using talvo::test::PlaybackTest;
using talvo::test::RunFfmpeg;
using talvo::test::WaitFor;

namespace {

TEST_F(BrokenFileTest, FilesThatAreNotRecordingsAreRefusedQuickly)
{
    QFile original(MediaPath("drive.mp4"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray withoutIndex = original.readAll();
    const qsizetype moov = withoutIndex.lastIndexOf("moov");
    ASSERT_GT(moov, 0);
    withoutIndex.replace(moov, 4, "free"); // the index is gone, the pictures are still there
    write("no_index.mp4", withoutIndex);
    write("empty.mp4", QByteArray());
    write("notes.mp4", "$GPRMC,this is a text file\r\n");
    write("clip.mov", "whatever");

    for (const char* name : {"no_index.mp4", "empty.mp4", "notes.mp4", "missing.mp4", "clip.mov"}) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(open(path(name))) << name;
        EXPECT_EQ(m_player.graph(), nullptr) << name;
        EXPECT_LT(timer.elapsed(), 5000) << name;
    }
    EXPECT_EQ(m_player.Open(QString()), 0);

    // Things on a card that only look like recordings: a named pipe (nobody ever writes to it)
    // and a folder. Refused at once, by the player and by the text-sample reader alike.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.mp4")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path("folder.mp4")));
    for (const char* name : {"pipe.mp4", "folder.mp4"}) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(m_player.Open(path(name)), 0) << name << " is refused at once";
        TextSampleReader reader;
        EXPECT_FALSE(reader.open(path(name))) << name;
        EXPECT_LT(timer.elapsed(), 1000) << name;
    }
    // A refused file leaves the player ready for the next one.
    EXPECT_TRUE(open("one_camera.mp4"));
}

TEST_F(BrokenFileTest, AGraphThatRefusedAFileLoadsTheNextOne)
{
    // The index is intact, the pictures are noise: the pipeline is built and then fails.
    ASSERT_TRUE(RunFfmpeg({u"-i"_s, MediaPath("one_camera.mp4"), u"-c"_s, u"copy"_s, u"-movflags"_s,
                           u"+faststart"_s, path("whole.mp4")}));
    QFile whole(path("whole.mp4"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray bytes = whole.readAll();
    const qsizetype data = bytes.indexOf("mdat") + 4;
    ASSERT_GT(data, 4);
    bytes.replace(data, bytes.size() - data, QByteArray(bytes.size() - data, '\x55'));
    write("undecodable.mp4", bytes);
    const QString good = MediaPath("drive.mp4");
    // Waits for the graph's answer to a Load: true when it cued.
    const auto cue = [](CDShowGraph& graph, const QString& file, QString* reason = nullptr) {
        if (graph.Load(file) != EngineResult::Ok)
            return false;
        bool cued = false;
        bool refused = false;
        QObject context;
        QObject::connect(&graph, &CDShowGraph::cued, &context, [&] { cued = true; });
        QObject::connect(&graph, &CDShowGraph::refused, &context, [&](const QString& text) {
            refused = true;
            if (reason)
                *reason = text;
        });
        WaitFor([&] { return cued || refused; }, 15000);
        return cued;
    };
    CDShowGraph fresh(2, &m_front, &m_rear, 1);
    ASSERT_TRUE(cue(fresh, good));
    const QStringList oneGraph = fresh.elementNames();
    fresh.ReleaseGraph();

    CDShowGraph graph(2, &m_front, &m_rear, 1);
    QString reason;
    QElapsedTimer timer;
    timer.start();
    ASSERT_FALSE(cue(graph, path("undecodable.mp4"), &reason));
    EXPECT_LT(timer.elapsed(), 5000) << "refused on the decoder's error, not after the time-out";
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(graph.errorText(), reason) << "the reason stays readable";
    EXPECT_EQ(graph.GetState(), kStateNothingLoaded);
    EXPECT_EQ(graph.Run(), EngineResult::NotSetUp);
    EXPECT_FALSE(FileIsOpen(path("undecodable.mp4"))) << "a refused file's pipeline goes at once";

    ASSERT_TRUE(cue(graph, good));
    EXPECT_TRUE(graph.errorText().isEmpty());
    EXPECT_EQ(graph.elementNames(), oneGraph);
    EXPECT_EQ(graph.GetState(), kStateStopped);
    EXPECT_EQ(graph.GetVideoStreamCount(), 2);
    ASSERT_EQ(graph.Run(), EngineResult::Ok);
    MediaTime position{};
    EXPECT_TRUE(WaitFor(
        [&] {
            return graph.GetCurrentPosition(&position) == EngineResult::Ok && position >= Milliseconds(300);
        },
        3000))
        << "it plays";
    EXPECT_EQ(graph.Stop(), EngineResult::Ok);

    // Tearing down forgets the error too, so the same object can take another file.
    ASSERT_FALSE(cue(graph, path("undecodable.mp4")));
    graph.ReleaseGraph();
    EXPECT_TRUE(graph.errorText().isEmpty());
    EXPECT_TRUE(cue(graph, MediaPath("one_camera.mp4")));
}

TEST_F(BrokenFileTest, NoCameraIsRefusedAtOnceAndAThirdIsLeftOut)
{
    ASSERT_TRUE(RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-c:a"),
                           QStringLiteral("aac"), path("sound_only.mp4")}));
    QStringList three;
    for (int i = 0; i < 3; ++i)
        three << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
              << QStringLiteral("testsrc=size=160x120:rate=10:duration=1");
    three << QStringLiteral("-map") << QStringLiteral("0") << QStringLiteral("-map") << QStringLiteral("1")
          << QStringLiteral("-map") << QStringLiteral("2") << QStringLiteral("-c:v")
          << QStringLiteral("libx264") << path("three_cameras.mp4");
    ASSERT_TRUE(RunFfmpeg(three));

    // Nothing to show is refused at once, like a file nothing decodes.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(m_player.Open(path("sound_only.mp4")), 0);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(m_player.graph(), nullptr);

    // Three cameras: the first two are shown, and it plays.
    ASSERT_TRUE(open(path("three_cameras.mp4")));
    EXPECT_EQ(m_player.GetVideoStreamCount(), 2);
    QImage front;
    QImage rear;
    EXPECT_TRUE(m_player.GrabFrame(0, front));
    EXPECT_TRUE(m_player.GrabFrame(1, rear));
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    EXPECT_TRUE(WaitFor([&] { return m_player.graph()->hasEnded(); }, 5000)) << "it plays to its end";
    EXPECT_TRUE(m_player.graph()->errorText().isEmpty()) << m_player.graph()->errorText().toStdString();
}

TEST_F(BrokenFileTest, AnyCodecAnInstalledPluginDecodesPlays)
{
    // Cameras and sound in codecs other than the usual H.264 and AAC: each opens at once, shows
    // its first frame and plays, with its sound chain in place.
    struct Case
    {
        const char* name;
        const char* videoCodec;
        const char* audioCodec;
    };
    const Case cases[] = {
        {"opus.mp4", "libx264", "libopus"},    {"ac3.mp4", "libx264", "ac3"},
        {"mp3.mp4", "libx264", "libmp3lame"},  {"vp9.mp4", "libvpx-vp9", "aac"},
        {"mulaw.avi", "libx264", "pcm_mulaw"}, {"ima_adpcm.avi", "libx264", "adpcm_ima_wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunFfmpeg(
            {u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc=size=320x240:rate=15:duration=2"_s, u"-f"_s, u"lavfi"_s,
             u"-i"_s, u"sine=frequency=440:sample_rate=48000:duration=2"_s, u"-c:v"_s,
             QString::fromLatin1(c.videoCodec), u"-c:a"_s, QString::fromLatin1(c.audioCodec), u"-ar"_s,
             QString::fromLatin1(std::strcmp(c.audioCodec, "pcm_mulaw") == 0 ? "8000" : "48000"),
             path(c.name)}));
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(open(path(c.name)));
        EXPECT_LT(timer.elapsed(), 3000);
        const QStringList names = m_player.graph()->elementNames();
        EXPECT_TRUE(names.contains(u"decoder1"_s));
        EXPECT_TRUE(names.contains(u"sound-renderer"_s)) << names.join(u' ').toStdString();
        QImage front;
        EXPECT_TRUE(m_player.GrabFrame(0, front));
        ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
        EXPECT_TRUE(WaitFor([&] { return positionMs() >= 500; }, 3000)) << "it plays";
        EXPECT_TRUE(m_player.graph()->errorText().isEmpty()) << m_player.graph()->errorText().toStdString();
    }
}

TEST_F(BrokenFileTest, WhatNothingDecodesIsKnownAtOnce)
{
    // The codec of a stream renamed to one no plugin knows: sound nothing decodes leaves the
    // pictures playing without it; a camera nothing decodes refuses the recording, at once.
    QFile original(MediaPath("drive.mp4"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray drive = original.readAll();
    QByteArray mute = drive;
    const qsizetype sound = mute.indexOf("mp4a");
    ASSERT_GT(sound, 0);
    mute.replace(sound, 4, "zzzz");
    write("unknown_sound.mp4", mute);
    QByteArray blind = drive;
    const qsizetype rear = blind.indexOf("avc1", blind.indexOf("avc1") + 4);
    ASSERT_GT(rear, 0);
    blind.replace(rear, 4, "zzzz");
    write("unknown_rear_camera.mp4", blind);

    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(open(path("unknown_sound.mp4")));
    EXPECT_LT(timer.elapsed(), 3000);
    const QStringList names = m_player.graph()->elementNames();
    EXPECT_FALSE(names.contains(u"sound-renderer"_s)) << names.join(u' ').toStdString();
    EXPECT_FALSE(names.contains(u"sound-decoder"_s));
    EXPECT_EQ(m_player.GetVideoStreamCount(), 2);
    QImage rearFrame;
    ASSERT_TRUE(m_player.GrabFrame(1, rearFrame));
    EXPECT_EQ(FrameIndexOf(rearFrame), 0);
    m_player.SetVolume(50); // nothing left to set it on
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    EXPECT_TRUE(WaitFor([&] { return positionMs() >= 1000; }, 4000)) << "the pictures play";

    timer.restart();
    EXPECT_FALSE(open(path("unknown_rear_camera.mp4")));
    EXPECT_LT(timer.elapsed(), 2000) << "refused without waiting for a frame";
    EXPECT_EQ(m_player.graph(), nullptr);
    EXPECT_TRUE(open("drive.mp4")) << "and the next recording opens";
}

TEST_F(BrokenFileTest, ARecordingCutShortEndsAtItsRealEnd)
{
    // The camera lost power: the index at the front still speaks of ten seconds.
    ASSERT_TRUE(RunFfmpeg({QStringLiteral("-i"), MediaPath("one_camera.mp4"), QStringLiteral("-c"),
                           QStringLiteral("copy"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                           path("whole.mp4")}));
    QFile whole(path("whole.mp4"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    write("cut.mp4", whole.readAll().left(whole.size() / 4));

    ASSERT_TRUE(open(path("cut.mp4")));
    EXPECT_EQ(MsOf(m_player.duration()), 10000);
    m_player.SetRate(2.0f);
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    ASSERT_TRUE(WaitFor(
        [&] { return m_player.graph()->hasEnded() || !m_player.graph()->errorText().isEmpty(); }, 8000));
    EXPECT_EQ(positionMs(), 10000) << "ended early reads as ended";
}

TEST_F(BrokenFileTest, AnErrorWhilePlayingIsReportedOnce)
{
    // A decoder or source failing under a running recording (as a card pulled out does) reaches
    // the player's thread as one report, with its reason; the picture shown stays.
    ASSERT_TRUE(open("drive.mp4"));
    QStringList failures;
    int ends = 0;
    QObject::connect(&m_player, &CDShowPlayer::failed, [&](const QString& reason) { failures << reason; });
    QObject::connect(&m_player, &CDShowPlayer::ended, [&] { ++ends; });
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    ASSERT_TRUE(WaitFor([&] { return positionMs() >= 500; }, 3000));
    m_player.graph()->PostErrorForTest(u"decoder gave up"_s);
    m_player.graph()->PostErrorForTest(u"and again"_s);
    ASSERT_TRUE(WaitFor([&] { return !failures.isEmpty(); }, 2000));
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(failures, QStringList{u"decoder gave up"_s});
    EXPECT_EQ(ends, 0);
    QImage front;
    EXPECT_TRUE(m_player.GrabFrame(0, front)) << "the last picture is still there";
    EXPECT_EQ(m_player.Close(), 1);
}

TEST_F(BrokenFileTest, AFileCutUnderTheRunningPlayerStopsIt)
{
    QFile::copy(MediaPath("drive.mp4"), path("card.mp4"));
    ASSERT_TRUE(open(path("card.mp4")));
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    QThread::msleep(300);
    // The data goes away under the running player.
    QFile card(path("card.mp4"));
    ASSERT_TRUE(card.resize(1000));
    ASSERT_TRUE(WaitFor(
        [&] { return m_player.graph()->hasEnded() || !m_player.graph()->errorText().isEmpty(); }, 10000));
    EXPECT_EQ(m_player.graph()->Stop(), EngineResult::Ok);
    EXPECT_EQ(m_player.Close(), 1);
}

} // namespace

namespace {

// pcm.avi with 32-bit fields of its stream headers overwritten: `at` counts from the "strh" of
// the picture (0) or the sound (1) stream; the fields are dwScale (28), dwRate (32), dwLength (40).
struct HeaderPatch
{
    int stream;
    int at;
    quint32 value;
};

QByteArray PatchedAvi(std::initializer_list<HeaderPatch> patches)
{
    QFile file(MediaPath("pcm.avi"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    for (const HeaderPatch& patch : patches) {
        qsizetype header = -1;
        for (int i = 0; i <= patch.stream; ++i)
            header = bytes.indexOf("strh", header + 1);
        if (header < 0)
            return {};
        for (int i = 0; i < 4; ++i)
            bytes[header + patch.at + i] = char((patch.value >> (8 * i)) & 0xff);
    }
    return bytes;
}

} // namespace

TEST_F(BrokenFileTest, AStreamHeaderClaimingYearsIsHeldToWhatTheFileHolds)
{
    // A 10 s recording whose headers claim 4.5 years (a length of 2^32 - 1 frames) or 1361 years
    // (a scale of 2^32 - 1): the duration, and every seek and position on it, stay those of the
    // 10 s the file holds.
    constexpr quint32 kHuge = 0xFFFFFFFF;
    struct Case
    {
        const char* name;
        std::initializer_list<HeaderPatch> patches;
        bool parserHeld; // whether the file's headers and index alone hold it to seconds
    };
    const Case cases[] = {
        {"picture length", {{0, 40, kHuge}}, true},
        {"picture scale", {{0, 28, kHuge}}, true},
        {"sound length", {{1, 40, kHuge}}, true},
        {"sound scale", {{1, 28, kHuge}}, true},
        {"both scales", {{0, 28, kHuge}, {1, 28, kHuge}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = PatchedAvi(c.patches);
        ASSERT_FALSE(bytes.isEmpty());
        write("damaged.avi", bytes);

        TextSampleReader reader;
        ASSERT_TRUE(reader.open(path("damaged.avi")));
        // Held by the index, or by the other stream that disagrees wildly; where both headers
        // are damaged alike only the demuxer, which plays the file, knows better.
        if (c.parserHeld) {
            EXPECT_GE(reader.durationMs(), 9900);
            EXPECT_LE(reader.durationMs(), 20000);
        }

        ASSERT_TRUE(open(path("damaged.avi")));
        const qint64 duration = MsOf(m_player.duration());
        EXPECT_NEAR(duration, 10000, 100);
        // Seeks near the end and far past it land within the file, and it plays to its end.
        seekMs(static_cast<int>(duration) - 300);
        EXPECT_NEAR(positionMs(), duration - 300, 100);
        EXPECT_EQ(m_player.graph()->SetPosition(MediaTime::max()), EngineResult::Ok);
        settle();
        EXPECT_LE(positionMs(), duration);
        seekMs(static_cast<int>(duration) - 300);
        ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
        EXPECT_TRUE(WaitFor([&] { return m_player.graph()->hasEnded(); }, 5000));
        EXPECT_EQ(positionMs(), duration);
    }
}

TEST(MediaTime, ConversionsOfCenturiesSaturateInsteadOfOverflowing)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    EXPECT_EQ(NanosecondsOf(MediaTime::max()), kMax / 100 * 100);
    EXPECT_EQ(NanosecondsOf(MediaTime::min() + MediaTime(1)), -(kMax / 100 * 100));
    EXPECT_EQ(NanosecondsOf(Milliseconds(10000)), 10'000'000'000);
    EXPECT_EQ(Milliseconds(kMax), MediaTime(kMax / 10'000 * 10'000));
    EXPECT_EQ(Seconds(kMax), MediaTime(kMax / 10'000'000 * 10'000'000));
    EXPECT_EQ(SecondsOf(Milliseconds(kMax)), std::numeric_limits<int>::max());
    EXPECT_EQ(SecondsOf(Milliseconds(-kMax)), std::numeric_limits<int>::min());
    EXPECT_EQ(MsOf(FromNanoseconds(kMax)), kMax / 1'000'000);
}

namespace {

// A copy of the generated file with 32-bit big-endian words of its box `box` overwritten (the
// first of its name, or the nth): from word `first` (0 is the box's version and flags) on,
// `count` words, each made `value`.
QByteArray WithBoxWords(const char* file, const char* box, int first, int count, quint32 value, int nth = 1)
{
    QFile source(MediaPath(file));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = source.readAll();
    qsizetype at = -1;
    for (int i = 0; i < nth; ++i) {
        at = bytes.indexOf(box, at + 1);
        if (at < 0)
            return {};
    }
    for (int word = first; word < first + count; ++word) {
        const qsizetype offset = at + 4 + 4 * word;
        if (offset + 4 > bytes.size())
            return {};
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

} // namespace

TEST_F(BrokenFileTest, DamagedSampleTablesAndStreamHeadersCostLittle)
{
    // Sample tables that point past the file or count nothing, stream headers with a rate of 0:
    // whatever the engine makes of them, it says so at once or within a second, never after
    // waiting out its whole preroll time. (A front camera without sample times once did: its frames never came
    // while the rear's queue filled and held the demuxer, and nothing reported an error.)
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* suffix;
    };
    const Case cases[] = {
        {"chunk offsets past the end", WithBoxWords("one_camera.mp4", "stco", 2, 31, 0xFFFFFF00), ".mp4"},
        {"sample sizes of 2 GB", WithBoxWords("one_camera.mp4", "stsz", 3, 300, 0x7FFFFFF0), ".mp4"},
        {"no sample counted", WithBoxWords("one_camera.mp4", "stsz", 2, 1, 0), ".mp4"},
        {"chunks of no samples", WithBoxWords("one_camera.mp4", "stsc", 2, 3, 0), ".mp4"},
        {"sample times of nothing", WithBoxWords("one_camera.mp4", "stts", 2, 2, 0), ".mp4"},
        {"key frames that are not there", WithBoxWords("one_camera.mp4", "stss", 2, 10, 0x7FFFFFF0), ".mp4"},
        {"rear chunk offsets past the end", WithBoxWords("drive.mp4", "stco", 2, 20, 0xFFFFFF00, 2), ".mp4"},
        {"rear sample sizes of 2 GB", WithBoxWords("drive.mp4", "stsz", 3, 200, 0x7FFFFFF0, 2), ".mp4"},
        {"rear counts no sample", WithBoxWords("drive.mp4", "stsz", 2, 1, 0, 2), ".mp4"},
        {"sound chunk offsets past the end", WithBoxWords("drive.mp4", "stco", 2, 20, 0xFFFFFF00, 3), ".mp4"},
        {"sound sample sizes of 2 GB", WithBoxWords("drive.mp4", "stsz", 3, 200, 0x7FFFFFF0, 3), ".mp4"},
        {"front times of nothing", WithBoxWords("drive.mp4", "stts", 2, 2, 0, 1), ".mp4"},
        {"picture rate 0", PatchedAvi({{0, 32, 0}}), ".avi"},
        {"picture scale 0", PatchedAvi({{0, 28, 0}}), ".avi"},
        {"sound rate 0", PatchedAvi({{1, 32, 0}}), ".avi"},
        {"both rates 0", PatchedAvi({{0, 32, 0}, {1, 32, 0}}), ".avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QByteArray name = QByteArray("damaged") + c.suffix;
        write(name.constData(), c.bytes);
        QString reason;
        const QMetaObject::Connection refusal =
            QObject::connect(&m_player, &CDShowPlayer::refused, [&](const QString& why) { reason = why; });
        QElapsedTimer timer;
        timer.start();
        const bool cued = open(path(name.constData()));
        QObject::disconnect(refusal);
        // Said by what went wrong, never by the preroll's clock running out (a generous bound on
        // the time as well: the preroll wait is 10 s).
        EXPECT_NE(reason, QStringLiteral("No picture came in time"));
        EXPECT_LT(timer.elapsed(), 5000) << (cued ? "cued" : "refused");
        if (cued)
            m_player.graph()->Stop();
    }
}
