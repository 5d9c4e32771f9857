// The seam between the recordings of a trip: three consecutive 10-s two-camera pieces cut from one
// generated drive, played through in a window with both views painted. For each switch it takes
// the longest time between two painted frames (either view) and the longest silence in the sound
// as played on the clock, for the session's hand-over and, in the same run, for the stop, close
// and open of the next file that a recording's end otherwise leads to (the same files under names
// that do not continue each other).
#include "benchmedia.h"
#include "benchplayer.h"
#include "benchplaying.h"
#include "benchsession.h"
#include "playback/cdshowgraph.h"
#include "playback/gstsetup.h"
#include "session/playbacksession.h"

#include <QApplication>
#include <QMutex>
#include <QTemporaryDir>

#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace talvo;

namespace {

constexpr double kFrameMs = 1000.0 / 30;
const char* const kPieces[3] = {"trip/H260114_090000_N.mp4", "trip/H260114_090010_N.mp4",
                                "trip/H260114_090020_N.mp4"};

qint64 NowNs()
{
    static GstClock* clock = gst_system_clock_obtain();
    return static_cast<qint64>(gst_clock_get_time(clock));
}

// The sound as the sink plays it: when each buffer was rendered on the clock, and for how long.
struct Played
{
    qint64 at;
    qint64 duration;
};
QMutex g_soundMutex;
std::vector<Played> g_sound; // protected by g_soundMutex
bool g_soundWatched = false;

void onHandoff(GstElement*, GstBuffer* buffer, GstPad*, gpointer)
{
    const qint64 at = NowNs();
    const qint64 duration = GST_BUFFER_DURATION_IS_VALID(buffer) ? qint64(GST_BUFFER_DURATION(buffer)) : 0;
    QMutexLocker lock(&g_soundMutex);
    g_sound.push_back({at, duration});
}

void watchSound(GstElement* pipeline)
{
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sound-renderer");
    if (!sink)
        return;
    // A fake sink renders each buffer at its time on the clock; a sound device's sink cannot be
    // watched that way.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "signal-handoffs")) {
        g_object_set(sink, "signal-handoffs", TRUE, nullptr);
        g_signal_connect(sink, "handoff", G_CALLBACK(&onHandoff), nullptr);
        g_soundWatched = true;
    }
    gst_object_unref(sink);
}

double LongestGapMs(const std::vector<qint64>& times, qint64 from, qint64 to)
{
    qint64 longest = 0;
    qint64 previous = -1;
    for (const qint64 t : times) {
        if (t < from || t > to)
            continue;
        if (previous >= 0)
            longest = std::max(longest, t - previous);
        previous = t;
    }
    return longest / 1e6;
}

double LongestSilenceMs(qint64 from, qint64 to)
{
    QMutexLocker lock(&g_soundMutex);
    qint64 longest = 0;
    qint64 soundEnd = -1;
    for (const Played& p : g_sound) {
        if (p.at < from || p.at > to)
            continue;
        if (soundEnd >= 0)
            longest = std::max(longest, p.at - soundEnd);
        soundEnd = std::max(soundEnd, p.at + p.duration);
    }
    return longest / 1e6;
}

struct Switch
{
    double paintGapMs = 0;
    double silenceMs = 0;
};

// Plays the card's three lines through, the last four seconds of each piece (the next piece is
// moved on to its sixth second once it has played half a second).
std::vector<Switch> PlayThrough(const QString& card, const bench::MainWindowViews& views,
                                const bench::PaintCounter& frontPaints, const bench::PaintCounter& rearPaints,
                                int handOvers)
{
    bench::CardSession cardSession(card, views.front->target(), views.rear->target());
    PlaybackSession& session = cardSession.session;

    std::vector<qint64> switchTimes;
    // The window's part of the ordinary end: close, open the next line, play once it is shown.
    QObject::connect(&session, &PlaybackSession::ended, [&] {
        switchTimes.push_back(NowNs());
        const int next = session.currentLine() + 1;
        session.close();
        if (next < session.playOrder().size()) {
            session.setCurrentLine(next);
            session.open(next);
        }
    });
    QObject::connect(&session, &PlaybackSession::opened, [&] { session.play(); });
    int tookOver = 0;
    QObject::connect(&session, &PlaybackSession::tookOver, [&] {
        switchTimes.push_back(NowNs());
        ++tookOver;
    });

    session.setCurrentLine(0);
    if (!session.open(0) || !bench::RunEventsUntil([&] { return session.isOpen(); }, 10000)) {
        std::fprintf(stderr, "the first piece did not open\n");
        std::exit(1);
    }
    session.seekToSecond(6);
    bench::RunEventsUntil([&] { return !session.mainPlayer().graph()->isSeeking(); }, 3000);

    std::vector<Switch> switches;
    for (int piece = 1; piece < 3; ++piece) {
        if (!bench::RunEventsUntil([&] { return static_cast<int>(switchTimes.size()) == piece; }, 15000)) {
            std::fprintf(stderr, "no switch to piece %d\n", piece + 1);
            std::exit(1);
        }
        // Until the next piece has played half a second.
        bench::RunEventsUntil([&] { return session.isOpen() && session.currentLine() == piece && MsOf(session.position()) >= 500; },
                 10000);
        const qint64 at = switchTimes.back();
        const qint64 from = at - 700 * qint64(1000000);
        const qint64 to = NowNs();
        switches.push_back({std::max(LongestGapMs(frontPaints.times, from, to), LongestGapMs(rearPaints.times, from, to)),
                            LongestSilenceMs(from, to)});
        if (piece < 2) {
            session.seekToSecond(6);
            bench::RunEventsUntil([&] { return !session.mainPlayer().graph()->isSeeking(); }, 3000);
        }
    }
    session.close();
    // A trip that fell back to the ordinary end would be measured as the other path.
    if (tookOver != handOvers) {
        std::fprintf(stderr, "%d hand-overs where %d were expected\n", tookOver, handOvers);
        std::exit(1);
    }
    return switches;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    PreloadPlaybackPlugins();
    CDShowGraph::SetPipelineHookForTest(&watchSound);

    bench::MainWindowViews views;
    bench::PaintCounter frontPaints(views.front, NowNs);
    bench::PaintCounter rearPaints(views.rear, NowNs);

    QTemporaryDir tripDir;
    QTemporaryDir apartDir;
    const QString tripCard = bench::MakeCard(tripDir, {{kPieces[0], "H260114_090000_N.mp4"},
                                                       {kPieces[1], "H260114_090010_N.mp4"},
                                                       {kPieces[2], "H260114_090020_N.mp4"}});
    // The same pieces, ten minutes apart: no trip, each end stops, closes and opens the next.
    const QString apartCard = bench::MakeCard(apartDir, {{kPieces[0], "H260114_090000_N.mp4"},
                                                         {kPieces[1], "H260114_091000_N.mp4"},
                                                         {kPieces[2], "H260114_092000_N.mp4"}});

    const std::vector<Switch> ours = PlayThrough(tripCard, views, frontPaints, rearPaints, 2);
    const std::vector<Switch> described = PlayThrough(apartCard, views, frontPaints, rearPaints, 0);

    double oursPaint = 0, oursSilence = 0, describedPaint = 0, describedSilence = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        std::printf("switch %zu: hand-over longest paint interval %.1f ms, silence %.1f ms; "
                    "stop-close-open %.1f ms, silence %.1f ms\n",
                    i + 1, ours[i].paintGapMs, ours[i].silenceMs, described[i].paintGapMs, described[i].silenceMs);
        oursPaint = std::max(oursPaint, ours[i].paintGapMs);
        oursSilence = std::max(oursSilence, ours[i].silenceMs);
        describedPaint = std::max(describedPaint, described[i].paintGapMs);
        describedSilence = std::max(describedSilence, described[i].silenceMs);
    }
    std::printf("frame interval %.1f ms\n", kFrameMs);
    if (g_soundWatched) {
        std::printf("longest silence around a switch: hand-over %.1f ms (goal < 50), stop-close-open %.1f ms\n",
                    oursSilence, describedSilence);
    } else {
        std::printf("longest silence around a switch: not measured (a sound device plays the sound)\n");
    }
    std::printf("stop-close-open: longest paint interval / frame interval %.2f\n", describedPaint / kFrameMs);
    std::printf("gapless: ratio %.3f (goal <= 1.5)\n", oursPaint / kFrameMs);
    return 0;
}
