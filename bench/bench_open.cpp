// Opening a two-camera 1080p + 720p recording until its first frames are ready: the engine's
// Open against the bare pipeline prerolled in the same process.
#include "benchmedia.h"
#include "benchplayer.h"
#include "playback/cdshowplayer.h"
#include "playback/gstsetup.h"
#include "playback/videoframetarget.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gst/gst.h>

#include <algorithm>
#include <vector>

using namespace talvo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PreloadPlaybackPlugins();
    const QString path = bench::MediaFile("bench_1080p.mp4");

    VideoFrameTarget front;
    VideoFrameTarget rear;
    CDShowPlayer player;
    player.Attach(&front, &rear);

    constexpr int kRounds = 25;
    std::vector<double> ours;
    std::vector<double> bare;
    bench::BarePrerollMs(path); // both warm the file cache and the plugins once
    bench::OpenCued(player, path);
    for (int i = 0; i < kRounds; ++i) {
        bare.push_back(bench::BarePrerollMs(path));
        player.Close();
        QElapsedTimer timer;
        timer.start();
        // Until the engine has said its first frames are there, as the window hears it.
        const bool opened = bench::OpenCued(player, path);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        if (!opened || front.latestFrame().isNull() || rear.latestFrame().isNull()) {
            std::fprintf(stderr, "open failed\n");
            return 1;
        }
    }
    const double o = bench::Median(ours);
    const double b = bench::Median(bare);
    std::printf("open to first frame: engine %.1f ms, bare pipeline %.1f ms (median of %d)\n", o, b, kRounds);
    std::printf("open: ratio %.3f (goal <= 1.2)\n", o / b);
    return 0;
}
