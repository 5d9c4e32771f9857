// The playback engine on the generated recordings: what it builds, the frames it shows, its
// states and answers, rates and seeks (the files it must refuse: test_playback_damaged.cpp).
#include "eventwait.h"
#include "mediafiles.h"
#include "playbackfixture.h"
#include "playback/cdshowplayer.h"
#include "playback/gstsetup.h"
#include "playback/streamparser.h"
#include "playback/textsamplereader.h"
#include "playback/videoframetarget.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace talvo;
using namespace Qt::StringLiterals;
using talvo::test::FrameIndexOf;
using talvo::test::MediaPath;
using talvo::test::RunFfmpeg;
using talvo::test::PlaybackTest;

namespace {

constexpr int kFps = 30;

// Built with the address sanitizer (scripts/sanitize.sh): everything runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

using talvo::test::WaitFor;

double MeanGray(const QImage& image, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (area.width() * area.height());
}

TEST(StreamParser, NamesTheStreamsAsPins)
{
    struct Case
    {
        const char* file;
        QStringList pins;
        int video;
        int audio;
    };
    const Case cases[] = {
        {"drive.mp4", {u"Video 1"_s, u"Video 2"_s, u"Audio"_s, u"Text"_s}, 2, 1},
        {"one_camera.mp4", {u"Video 1"_s, u"Text"_s}, 1, 0},
        {"pcm.avi", {u"Video 1"_s, u"Audio"_s}, 1, 1001},
    };
    for (const Case& c : cases) {
        CStreamParser parser;
        ASSERT_EQ(parser.Load(MediaPath(c.file)), EngineResult::Ok) << c.file;
        QStringList names;
        for (const ParserPin& pin : parser.pins())
            names.append(pin.name);
        EXPECT_EQ(names, c.pins) << c.file;
        EXPECT_EQ(CountVideoPins(parser.pins()), c.video) << c.file;
        EXPECT_EQ(CountAudioPins(parser.pins()), c.audio) << c.file;
    }
}

TEST(StreamParser, HandsOutEveryTextSampleInOrder)
{
    CStreamParser parser;
    ASSERT_EQ(parser.Load(MediaPath("drive.mp4")), EngineResult::Ok);
    QList<int> times;
    QList<QByteArray> texts;
    for (;;) {
        char buffer[1024] = {};
        int size = sizeof buffer;
        int timeMs = -1;
        const EngineResult hr = parser.ReadTextSample(buffer, &size, &timeMs);
        if (hr != EngineResult::Ok) {
            EXPECT_EQ(hr, EngineResult::EndOfSamples);
            break;
        }
        times.append(timeMs);
        texts.append(QByteArray(buffer));
    }
    // Each second carries a sentence at .000 and G-sensor lines at .100 and .600.
    ASSERT_EQ(times.size(), 90);
    for (int s = 0; s < 30; ++s) {
        EXPECT_EQ(times[3 * s], 1000 * s);
        EXPECT_TRUE(texts[3 * s].startsWith("$GPRMC,")) << texts[3 * s].constData();
        EXPECT_EQ(times[3 * s + 1], 1000 * s + 100);
        EXPECT_TRUE(texts[3 * s + 1].startsWith("x ")) << texts[3 * s + 1].constData();
        EXPECT_EQ(times[3 * s + 2], 1000 * s + 600);
    }
    char buffer[1024] = {};
    int size = sizeof buffer;
    int timeMs = 0;
    EXPECT_EQ(parser.ReadTextSample(buffer, &size, &timeMs), EngineResult::EndOfSamples)
        << "the end stays the end";
}

TEST(StreamParser, CutsLongSamplesAndEndsAtOnceWithoutText)
{
    CStreamParser parser;
    ASSERT_EQ(parser.Load(MediaPath("drive.mp4")), EngineResult::Ok);
    char small[8];
    std::memset(small, 'z', sizeof small);
    int size = sizeof small;
    int timeMs = -1;
    ASSERT_EQ(parser.ReadTextSample(small, &size, &timeMs), EngineResult::Ok);
    EXPECT_STREQ(small, "$GPRMC,");

    CStreamParser avi;
    ASSERT_EQ(avi.Load(MediaPath("pcm.avi")), EngineResult::Ok);
    char buffer[1024] = {};
    size = sizeof buffer;
    EXPECT_EQ(avi.ReadTextSample(buffer, &size, &timeMs), EngineResult::EndOfSamples);

    CStreamParser missing;
    EXPECT_EQ(missing.Load(MediaPath("no-such-file.mp4")), EngineResult::Failed);
    EXPECT_EQ(missing.ReadTextSample(buffer, &size, &timeMs), EngineResult::Failed);
}

// Reads every text sample of a file: the times, the texts and the answer that ended the read.
struct TextSamples
{
    QList<int> times;
    QList<QByteArray> texts;
    EngineResult end = EngineResult::Ok;
};

TextSamples ReadAllTextSamples(const QString& path)
{
    TextSamples samples;
    CStreamParser parser;
    if (parser.Load(path) != EngineResult::Ok) {
        samples.end = EngineResult::Failed;
        return samples;
    }
    for (;;) {
        char buffer[1024] = {};
        int size = sizeof buffer;
        int timeMs = -1;
        samples.end = parser.ReadTextSample(buffer, &size, &timeMs);
        if (samples.end != EngineResult::Ok)
            return samples;
        samples.times.append(timeMs);
        samples.texts.append(QByteArray(buffer));
    }
}

TEST(StreamParser, SameSamplesWithoutAnIndexAndAnErrorWhenTheFileEndsEarly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TextSamples whole = ReadAllTextSamples(MediaPath("drive.mp4"));
    ASSERT_EQ(whole.end, EngineResult::EndOfSamples);

    // A fragmented file has no index of its samples up front: they are read through the demuxer.
    const QString fragmented = dir.filePath(u"fragmented.mp4"_s);
    ASSERT_TRUE(RunFfmpeg({u"-i"_s, MediaPath("drive.mp4"), u"-map"_s, u"0"_s, u"-c"_s, u"copy"_s,
                           u"-movflags"_s, u"frag_keyframe+empty_moov"_s, fragmented}));
    // (ffmpeg's remux may add an empty sample and move the times by a few ms: compare the texts.)
    const TextSamples read = ReadAllTextSamples(fragmented);
    EXPECT_EQ(read.end, EngineResult::EndOfSamples);
    QList<QByteArray> texts = read.texts;
    texts.removeAll(QByteArray());
    EXPECT_TRUE(texts == whole.texts) << texts.size() << " samples against " << whole.texts.size();

    // The index promises more than the file holds: the read fails instead of inventing samples.
    const QString front = dir.filePath(u"front.mp4"_s);
    ASSERT_TRUE(RunFfmpeg({u"-i"_s, MediaPath("drive.mp4"), u"-map"_s, u"0"_s, u"-c"_s, u"copy"_s,
                           u"-movflags"_s, u"+faststart"_s, front}));
    QFile file(front);
    ASSERT_TRUE(file.resize(file.size() / 2));
    const TextSamples cut = ReadAllTextSamples(front);
    EXPECT_EQ(cut.end, EngineResult::Failed);
    EXPECT_GT(cut.times.size(), 10);
    EXPECT_LT(cut.times.size(), whole.times.size());
    EXPECT_TRUE(cut.texts == whole.texts.mid(0, cut.texts.size()));
}

TEST_F(PlaybackTest, BuildsTheChainsEachRecordingNeeds)
{
    struct Case
    {
        const char* file;
        int streams;
        QStringList present;
        QStringList absent;
    };
    const Case cases[] = {
        {"drive.mp4",
         2,
         {u"sound-decoder"_s, u"sound-renderer"_s, u"decoder1"_s, u"decoder2"_s, u"renderer1"_s,
          u"renderer2"_s},
         {}},
        {"one_camera.mp4",
         1,
         {u"decoder1"_s, u"renderer1"_s},
         {u"sound-decoder"_s, u"sound-renderer"_s, u"decoder2"_s, u"renderer2"_s}},
        {"pcm.avi",
         1,
         {u"sound-renderer"_s, u"parse1"_s, u"decoder1"_s},
         {u"sound-decoder"_s, u"decoder2"_s}},
        // The MP4 demuxer hands HEVC out ready for the decoder: no parser works on every frame.
        {"hevc.mp4",
         2,
         {u"sound-decoder"_s, u"sound-renderer"_s, u"decoder1"_s, u"decoder2"_s, u"renderer1"_s,
          u"renderer2"_s},
         {u"parse1"_s, u"parse2"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(open(c.file));
        EXPECT_EQ(m_player.GetVideoStreamCount(), c.streams);
        const QStringList names = m_player.graph()->elementNames();
        for (const QString& name : c.present)
            EXPECT_TRUE(names.contains(name)) << name.toStdString();
        for (const QString& name : c.absent)
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
    }
}

TEST_F(PlaybackTest, OpenCuesInTheBackgroundAndShowsTheFirstFrameOfEachCamera)
{
    // Open returns at once; the graph already answers for its streams and duration (the window
    // reads the telemetry meanwhile), and says once when the first frames are there.
    int cuedCount = 0;
    QObject::connect(&m_player, &CDShowPlayer::cued, [&] { ++cuedCount; });
    ASSERT_EQ(m_player.Open(MediaPath("drive.mp4")), 1);
    ASSERT_NE(m_player.graph(), nullptr);
    EXPECT_TRUE(m_player.graph()->isCueing());
    EXPECT_EQ(m_player.GetVideoStreamCount(), 2);
    EXPECT_EQ(MsOf(m_player.duration()), 30000);
    EXPECT_NE(m_player.graph()->StreamParseControl(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return cuedCount > 0; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(cuedCount, 1);
    EXPECT_FALSE(m_player.graph()->isCueing());
    EXPECT_EQ(m_player.graph()->GetState(), kStateStopped);
    expectGrabs(0);
    EXPECT_TRUE(WaitFor([&] { return m_front.frameCount() > 0 && m_rear.frameCount() > 0; }, 2000));

    // One camera: no rear frame, and the rear settings are not taken.
    ASSERT_TRUE(open("one_camera.mp4"));
    QImage front;
    QImage rear;
    EXPECT_FALSE(m_player.GrabFrame(1, rear));
    EXPECT_EQ(m_player.SetBrightness(2, 90), EngineResult::NoInterface);
    EXPECT_EQ(m_player.SetMirror(2, true), EngineResult::NoInterface);
    EXPECT_TRUE(m_player.GrabFrame(0, front));
}

TEST_F(PlaybackTest, OpenAtAPositionWithPicturesShowsOnlyThatFrame)
{
    // The full-screen player opens where the main one is: the views never see the frames on the
    // way there, and the picture settings are in place from the first frame.
    CameraPictures pictures;
    pictures[0].mirrored = true;
    const quint64 frontBefore = m_front.frameCount();
    ASSERT_TRUE(open(MediaPath("drive.mp4"), pictures, 12000));
    EXPECT_EQ(positionMs() / 1000, 12);
    EXPECT_EQ(FrameIndexOf(m_front.latestFrame(), true), 12 * kFps);
    EXPECT_EQ(FrameIndexOf(m_rear.latestFrame()), 12 * kFps) << "the rear camera is not mirrored";
    EXPECT_EQ(m_front.frameCount() - frontBefore, 1u) << "one frame reached the view: the one at 12 s";
    QImage grabbed;
    ASSERT_TRUE(m_player.GrabFrame(0, grabbed));
    EXPECT_EQ(FrameIndexOf(grabbed, true), 12 * kFps);
}

TEST_F(PlaybackTest, StateTableAndWrongStateAnswers)
{
    ASSERT_NE(m_player.graph(), nullptr);
    EXPECT_EQ(m_player.graph()->GetState(), kStateNothingLoaded);
    EXPECT_EQ(m_player.graph()->Run(), EngineResult::NotSetUp) << "an empty graph object refuses to run";
    EXPECT_EQ(MsOf(m_player.duration()), 0);

    ASSERT_TRUE(open("drive.mp4"));
    CDShowGraph* graph = m_player.graph();
    EXPECT_EQ(graph->Stop(), EngineResult::WrongState);
    EXPECT_EQ(graph->Run(), EngineResult::Ok);
    EXPECT_EQ(graph->GetState(), kStateRunning);
    EXPECT_EQ(graph->Run(), EngineResult::WrongState);
    EXPECT_EQ(graph->Pause(), EngineResult::Ok);
    EXPECT_EQ(graph->GetState(), kStatePaused);
    EXPECT_EQ(graph->Pause(), EngineResult::Ok);
    EXPECT_EQ(graph->Stop(), EngineResult::Ok);
    EXPECT_EQ(graph->GetState(), kStateStopped);
    EXPECT_EQ(graph->Run(), EngineResult::Ok);
    EXPECT_EQ(graph->Stop(), EngineResult::Ok);

    EXPECT_EQ(m_player.Close(), 1);
    EXPECT_EQ(m_player.graph(), nullptr);
    EXPECT_EQ(m_player.Close(), 1);
    EXPECT_EQ(m_player.GetVideoStreamCount(), 0);
    EXPECT_EQ(m_player.SetRate(1.5f), 0);
    // The picture settings answer alike with nothing open, so both players can be driven the same.
    EXPECT_EQ(m_player.SetBrightness(1, 90), EngineResult::Ok);
    EXPECT_EQ(m_player.SetMirror(1, true), EngineResult::Ok);
    EXPECT_TRUE(m_front.latestFrame().isNull()) << "a closed recording leaves no picture behind";
}

TEST_F(PlaybackTest, SeekLandsOnTheFrameOfThatTime)
{
    // H.264, as the cameras wrote so far, and HEVC, as the 4K ones write: the frame that covers
    // the time, on both cameras, in the grab and in the picture the view gets.
    struct Case
    {
        const char* file;
        int ms;
        int frame;
    };
    const Case cases[] = {
        {"drive.mp4", 12000, 12 * kFps},
        {"drive.mp4", 5000, 5 * kFps},
        {"drive.mp4", 29000, 29 * kFps},
        {"drive.mp4", 0, 0},
        {"drive.mp4", 12500, 375},
        {"hevc.mp4", 4000, 4 * kFps},
        {"hevc.mp4", 1500, 45},
        {"hevc.mp4", 5966, 179},
        {"hevc.mp4", 0, 0},
        {"hevc.mp4", 2734, 82},
    };
    QString open;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.ms << " ms");
        if (open != MediaPath(c.file)) {
            open = MediaPath(c.file);
            ASSERT_TRUE(this->open(open));
        }
        seekMs(c.ms);
        QImage front;
        ASSERT_TRUE(m_player.GrabFrame(0, front));
        EXPECT_EQ(FrameIndexOf(front), c.frame);
        QImage rear;
        ASSERT_TRUE(m_player.GrabFrame(1, rear));
        EXPECT_EQ(FrameIndexOf(rear), c.frame);
        EXPECT_EQ(FrameIndexOf(m_front.latestFrame()), c.frame);
        EXPECT_EQ(FrameIndexOf(m_rear.latestFrame()), c.frame);
        EXPECT_EQ(positionMs() / 1000, c.ms / 1000);
        EXPECT_EQ(m_player.graph()->GetState(), kStateStopped);
    }
}

TEST_F(PlaybackTest, FrameStepsLandOnEveryFrameOfBothCameras)
{
    const auto expectFrame = [this](int frame) {
        QImage front;
        QImage rear;
        ASSERT_TRUE(m_player.GrabFrame(0, front));
        ASSERT_TRUE(m_player.GrabFrame(1, rear));
        EXPECT_EQ(FrameIndexOf(front), frame);
        EXPECT_EQ(FrameIndexOf(rear), frame);
    };
    struct Case
    {
        const char* file;
        int seconds;
    };
    for (const Case& c : {Case{"drive.mp4", 30}, Case{"hevc.mp4", 6}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(open(c.file));
        CDShowGraph* graph = m_player.graph();
        EXPECT_FALSE(graph->StepFrames(-1)) << "nothing comes before the first frame";
        expectFrame(0);
        for (int frame = 1; frame <= 30; ++frame) {
            ASSERT_TRUE(graph->StepFrames(1));
            settle();
            expectFrame(frame);
        }
        for (int frame = 29; frame >= 0; --frame) {
            ASSERT_TRUE(graph->StepFrames(-1));
            settle();
            expectFrame(frame);
        }
        EXPECT_FALSE(graph->StepFrames(-1));
        expectFrame(0);

        // Steps given faster than the frames come (a key held down) go on from the frame on its
        // way: none is lost or taken twice.
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(graph->StepFrames(1));
        settle();
        expectFrame(5);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(graph->StepFrames(-1));
        settle();
        expectFrame(0);

        // The last frame: no step past it, and back from it one frame.
        const int last = c.seconds * kFps - 1;
        seekMs(last * 1000 / kFps + 10);
        expectFrame(last);
        EXPECT_FALSE(graph->StepFrames(1));
        expectFrame(last);
        ASSERT_TRUE(graph->StepFrames(-1));
        settle();
        expectFrame(last - 1);
        EXPECT_FALSE(graph->hasEnded());

        // Playing, frames are not stepped.
        ASSERT_EQ(graph->Run(), EngineResult::Ok);
        EXPECT_FALSE(graph->StepFrames(1));
    }
}

// A camera that writes a file per camera: the front file (picture, sound, text) and the rear
// one (its picture alone, cut shorter) of drive.mp4, played together.
TEST_F(PlaybackTest, ARearCamerasOwnFilePlaysInStepWithTheFront)
{
    QTemporaryDir dir;
    const QString front = dir.path() + u"/front.mp4"_s;
    const QString rear = dir.path() + u"/rear.mp4"_s;
    ASSERT_TRUE(RunFfmpeg({u"-i"_s, MediaPath("drive.mp4"), u"-map"_s, u"0:v:0"_s, u"-map"_s, u"0:a"_s, u"-map"_s,
                           u"0:s"_s, u"-c"_s, u"copy"_s, front}));
    ASSERT_TRUE(RunFfmpeg({u"-i"_s, MediaPath("drive.mp4"), u"-map"_s, u"0:v:1"_s, u"-t"_s, u"20"_s, u"-c"_s,
                           u"copy"_s, rear}));
    ASSERT_EQ(m_player.Open(front, {}, {}, rear), 1);
    ASSERT_TRUE(WaitFor([&] { return m_player.graph()->isCued(); }, 15000));
    CDShowGraph* graph = m_player.graph();
    EXPECT_EQ(graph->GetVideoStreamCount(), 2);
    expectGrabs(0);

    // Seeks and steps move both files together.
    seekMs(12000);
    expectGrabs(12 * kFps);
    ASSERT_TRUE(graph->StepFrames(1));
    settle();
    expectGrabs(12 * kFps + 1);
    ASSERT_TRUE(graph->StepFrames(-1));
    settle();
    expectGrabs(12 * kFps);

    // At twice the speed both files go on together, and pause on one moment.
    graph->Run();
    m_player.SetRate(2.0f);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitFor([&] { return positionMs() >= 15000; }, 6000));
    EXPECT_LT(clock.elapsed(), 2900) << "three seconds of both files in well under three";
    graph->Pause();
    settle();
    {
        QImage front2x;
        QImage rear2x;
        ASSERT_TRUE(m_player.GrabFrame(0, front2x));
        ASSERT_TRUE(m_player.GrabFrame(1, rear2x));
        // Each camera shows the last frame it rendered: within a quarter second of the other
        // (a decoder slowed down, as under the sanitizers, may be a frame or two behind).
        EXPECT_GE(FrameIndexOf(front2x), 14 * kFps);
        EXPECT_NEAR(FrameIndexOf(rear2x), FrameIndexOf(front2x), kFps / 4);
    }
    m_player.SetRate(1.0f);

    // Playing, the rear file ends first: its last frame stays while the front goes on.
    seekMs(19000);
    graph->Run();
    ASSERT_TRUE(WaitFor([&] { return positionMs() >= 21500; }, 6000));
    graph->Pause();
    QImage shownRear;
    ASSERT_TRUE(m_player.GrabFrame(1, shownRear));
    EXPECT_EQ(FrameIndexOf(shownRear), 20 * kFps - 1);
    QImage shownFront;
    ASSERT_TRUE(m_player.GrabFrame(0, shownFront));
    EXPECT_GE(FrameIndexOf(shownFront), 21 * kFps);

    // A seek past the rear file's end settles with the front's frame and the rear's last.
    seekMs(25000);
    ASSERT_TRUE(m_player.GrabFrame(0, shownFront));
    EXPECT_EQ(FrameIndexOf(shownFront), 25 * kFps);
    ASSERT_TRUE(m_player.GrabFrame(1, shownRear));
    EXPECT_EQ(FrameIndexOf(shownRear), 20 * kFps - 1);

    // A rear file that is not there leaves the front to play alone.
    ASSERT_EQ(m_player.Open(front, {}, {}, dir.path() + u"/missing.mp4"_s), 1);
    ASSERT_TRUE(WaitFor([&] { return m_player.graph()->isCued(); }, 15000));
    EXPECT_EQ(m_player.graph()->GetVideoStreamCount(), 1);
}

TEST_F(PlaybackTest, HevcRecordingPlaysToItsEndOnBothCamerasWithSound)
{
    // The views ask for small pictures, as the main window's do: every frame reaches them at
    // that size, while a grab (what a capture saves) keeps the camera's own size.
    m_front.setDisplaySize(QSize(320, 180));
    m_rear.setDisplaySize(QSize(160, 120));
    ASSERT_TRUE(open("hevc.mp4"));
    EXPECT_EQ(MsOf(m_player.duration()), 6000);
    CDShowGraph* graph = m_player.graph();
    expectGrabs(0);
    EXPECT_EQ(m_front.latestFrame().size(), QSize(320, 180));
    EXPECT_EQ(m_rear.latestFrame().size(), QSize(160, 120));

    // The first frame, shown at the opening, is handed over once more when playing starts.
    const quint64 frontBefore = m_front.frameCount();
    const quint64 rearBefore = m_rear.frameCount();
    ASSERT_EQ(graph->Run(), EngineResult::Ok);
    ASSERT_TRUE(WaitFor([&] { return graph->hasEnded() || !graph->errorText().isEmpty(); }, 20000));
    EXPECT_TRUE(graph->errorText().isEmpty()) << graph->errorText().toStdString();
    EXPECT_TRUE(graph->elementNames().contains(u"sound-renderer"_s)) << "the sound played along";
    EXPECT_EQ(positionMs(), 6000);
    constexpr quint64 kFrames = 6 * kFps;
    EXPECT_EQ(m_front.frameCount() - frontBefore, kFrames);
    EXPECT_EQ(m_rear.frameCount() - rearBefore, kFrames);
    expectGrabs(kFrames - 1);
    EXPECT_EQ(m_front.latestFrame().size(), QSize(320, 180));
    EXPECT_EQ(m_rear.latestFrame().size(), QSize(160, 120));
}

TEST_F(PlaybackTest, EveryRateOfTheLadderPlaysAsAskedOnBothCameras)
{
    ASSERT_TRUE(open("drive.mp4"));
    EXPECT_EQ(m_player.SetRate(0.125f), 1);
    EXPECT_EQ(m_player.graph()->GetState(), kStatePaused) << "a stopped graph is left paused";

    struct Case
    {
        float requested;
        float played;
    };
    const Case cases[] = {{0.125f, 0.125f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f},
                          {2.0f, 2.0f},     {4.0f, 4.0f},   {8.0f, 8.0f}, {16.0f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        seekMs(1000);
        m_player.SetRate(c.requested);
        ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
        EXPECT_FLOAT_EQ(m_player.graph()->rate(), c.played);
        // Let playback settle, then compare media time with wall time (the engine hears of its
        // pipeline through the event loop, as the viewer runs it); at 8x the 30 s recording
        // lasts under 4 s.
        WaitFor([] { return false; }, 300);
        const qint64 start = positionMs();
        const int frontFrames = m_front.frameCount();
        const int rearFrames = m_rear.frameCount();
        QElapsedTimer wall;
        wall.start();
        WaitFor([] { return false; }, c.played > 4 ? 1000 : 1500);
        const double speed = double(positionMs() - start) / double(wall.elapsed());
        EXPECT_NEAR(speed, c.played, 0.25 * c.played);
        EXPECT_GT(m_front.frameCount(), frontFrames) << "the front moves";
        EXPECT_GT(m_rear.frameCount(), rearFrames) << "the rear moves";
        // The pictures keep up with the position: frames the decoders cannot deliver in time
        // are left out rather than shown late (a quarter second behind at most, at any rate).
        // Under the sanitizers, with another test beside it, a decoder at 8x has not the time to
        // decode even the frames every later one depends on: that is no fault of the engine's.
        if (!kSanitized) {
            const double shownAt = positionMs() / 1000.0;
            for (VideoFrameTarget* camera : {&m_front, &m_rear}) {
                const double frameAt = FrameIndexOf(camera->latestFrame()) / 30.0;
                EXPECT_NEAR(frameAt, shownAt, std::max(0.1, 0.25 * c.played)) << (camera == &m_front ? "front" : "rear");
            }
        }
        m_player.graph()->Pause();
    }
}

TEST_F(PlaybackTest, RunAtTheEndStartsAgain)
{
    ASSERT_TRUE(open("one_camera.mp4"));
    seekMs(9800);
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    ASSERT_TRUE(WaitFor([&] { return m_player.graph()->hasEnded(); }, 5000));
    EXPECT_EQ(positionMs(), MsOf(m_player.duration())) << "the end reads as the duration";
    EXPECT_EQ(m_player.graph()->GetState(), kStateRunning) << "the state is the last command";
    m_player.graph()->Pause();
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    EXPECT_LT(positionMs(), 1500);
    EXPECT_FALSE(m_player.graph()->hasEnded());
}

TEST_F(PlaybackTest, ASeekAsTheEndArrivesIsNotTakenForTheEnd)
{
    // The picture reaches the end a moment before the end of stream is posted from a streaming
    // thread; a seek back in that moment must not be taken for the end, or the position would
    // read as the duration while the recording plays on.
    for (const char* file : {"one_camera.mp4", "drive.mp4", "pcm.avi"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(open(file));
        CDShowGraph* graph = m_player.graph();
        const qint64 duration = MsOf(m_player.duration());
        ASSERT_GT(duration, 2000);
        ASSERT_EQ(graph->Run(), EngineResult::Ok);
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            m_player.Seek(Milliseconds(static_cast<int>(duration) - 150));
            // No sleeping while waiting: the seek back has to come at once. The wait only
            // gives way to other threads, which under the sanitizers on a loaded machine need
            // seconds for the two seeks still settling and the last 150 ms of sound.
            QDeadlineTimer deadline(10000);
            while (positionMs() < duration && !deadline.hasExpired()) {
                QCoreApplication::processEvents();
                QThread::yieldCurrentThread();
            }
            ASSERT_EQ(positionMs(), duration);
            m_player.Seek(Milliseconds(1000));
            EXPECT_FALSE(graph->hasEnded());
            EXPECT_GE(positionMs(), 1000);
            EXPECT_LT(positionMs(), 2000) << "the position reads from the new place at once";
        }
        ASSERT_TRUE(WaitFor([&] { return positionMs() >= 1300; }, 10000)) << "it plays on from there";
        EXPECT_FALSE(graph->hasEnded());
        // After all those seeks the real end is still the end.
        m_player.Seek(Milliseconds(static_cast<int>(duration) - 150));
        ASSERT_TRUE(WaitFor([&] { return graph->hasEnded(); }, 10000));
        EXPECT_EQ(positionMs(), duration);
        EXPECT_EQ(graph->Stop(), EngineResult::Ok);
    }
}

TEST_F(PlaybackTest, BrightnessAndMirrorChangeTheGrabbedPicture)
{
    ASSERT_TRUE(open("drive.mp4"));
    seekMs(4000);
    QImage plain;
    ASSERT_TRUE(m_player.GrabFrame(0, plain));
    const QRect area(0, 40, plain.width(), plain.height() - 40);

    EXPECT_EQ(m_player.SetBrightness(1, 150), EngineResult::Ok);
    settle();
    QImage bright;
    ASSERT_TRUE(m_player.GrabFrame(0, bright));
    EXPECT_GT(MeanGray(bright, area), MeanGray(plain, area) + 40);
    m_player.SetBrightness(1, -150);
    settle();
    QImage dark;
    ASSERT_TRUE(m_player.GrabFrame(0, dark));
    EXPECT_LT(MeanGray(dark, area), MeanGray(plain, area) - 40);
    m_player.SetBrightness(1, 0);

    EXPECT_EQ(m_player.SetMirror(1, true), EngineResult::Ok);
    settle();
    QImage mirrored;
    ASSERT_TRUE(m_player.GrabFrame(0, mirrored));
    EXPECT_EQ(FrameIndexOf(mirrored, true), 4 * kFps);
    EXPECT_GT(qRed(mirrored.pixel(mirrored.width() - 17, 24)), 150) << "the red swatch moved to the right";
    QImage rear;
    ASSERT_TRUE(m_player.GrabFrame(1, rear));
    EXPECT_EQ(FrameIndexOf(rear), 4 * kFps) << "the rear camera is not mirrored with the front";

    EXPECT_EQ(m_player.SetMirror(1, false), EngineResult::Ok);
    settle();
    QImage unmirrored;
    ASSERT_TRUE(m_player.GrabFrame(0, unmirrored));
    EXPECT_EQ(FrameIndexOf(unmirrored), 4 * kFps);
    EXPECT_GT(qRed(unmirrored.pixel(16, 24)), 150) << "the red swatch is back on the left";
}

// The descriptors this process holds open now.
int OpenDescriptors()
{
    return static_cast<int>(
        QDir(u"/proc/self/fd"_s).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

TEST_F(PlaybackTest, RecordingsOpenedOneAfterAnotherLeaveNothingBehind)
{
    // Every pipeline holds sockets and decoded frames: one left behind per recording soon adds up
    // over a card played through.
    ASSERT_TRUE(open("drive.mp4"));
    m_player.Close();
    WaitFor([] { return false; }, 200);
    const int before = OpenDescriptors();
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(open(round % 2 ? "hevc.mp4" : "drive.mp4"));
        ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
        WaitFor([] { return false; }, 100);
        seekMs(1000);
        m_player.Close();
    }
    WaitFor([] { return false; }, 200);
    EXPECT_LE(OpenDescriptors(), before + 2);
}

TEST_F(PlaybackTest, OpeningAnotherRecordingReplacesThePlayingOne)
{
    ASSERT_TRUE(open("drive.mp4"));
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    QThread::msleep(200);
    ASSERT_TRUE(open("one_camera.mp4"));
    EXPECT_EQ(m_player.graph()->GetState(), kStateStopped);
    EXPECT_EQ(m_player.GetVideoStreamCount(), 1);
    EXPECT_EQ(MsOf(m_player.duration()), 10000);
    QImage front;
    ASSERT_TRUE(m_player.GrabFrame(0, front));
    EXPECT_EQ(FrameIndexOf(front), 0);
}

TEST_F(PlaybackTest, EventsOfAReplacedRecordingNeverArrive)
{
    // An error and the end posted by a recording that was replaced before they were delivered
    // belong to it, not to the one open now.
    QStringList failures;
    int ends = 0;
    int cues = 0;
    QObject::connect(&m_player, &CDShowPlayer::failed, [&](const QString& reason) { failures << reason; });
    QObject::connect(&m_player, &CDShowPlayer::ended, [&] { ++ends; });
    QObject::connect(&m_player, &CDShowPlayer::cued, [&] { ++cues; });
    ASSERT_TRUE(open("one_camera.mp4"));
    seekMs(9900);
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    QThread::msleep(500); // its end is posted meanwhile, nothing delivered
    m_player.graph()->PostErrorForTest(u"old"_s);
    cues = 0;
    ASSERT_TRUE(open("drive.mp4"));
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(cues, 1);
    EXPECT_EQ(positionMs(), 0);
}

TEST_F(PlaybackTest, ASecondGraphCuesWhileTheFirstPlays)
{
    // What a trip's next recording needs: one pipeline prepared in the background while another
    // plays on, neither waiting for the other.
    ASSERT_TRUE(open("drive.mp4"));
    ASSERT_EQ(m_player.graph()->Run(), EngineResult::Ok);
    VideoFrameTarget front;
    VideoFrameTarget rear;
    CDShowPlayer next;
    next.Attach(&front, &rear);
    bool cued = false;
    QObject::connect(&next, &CDShowPlayer::cued, [&] { cued = true; });
    const qint64 before = positionMs();
    ASSERT_EQ(next.Open(MediaPath("hevc.mp4")), 1);
    ASSERT_TRUE(WaitFor([&] { return cued; }, 10000));
    EXPECT_EQ(FrameIndexOf(front.latestFrame()), 0);
    EXPECT_EQ(next.graph()->GetState(), kStateStopped);
    ASSERT_TRUE(WaitFor([&] { return positionMs() > before + 300; }, 3000)) << "the first one played on";
    EXPECT_EQ(m_player.graph()->GetState(), kStateRunning);
}

} // namespace
