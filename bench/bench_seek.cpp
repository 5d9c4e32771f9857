// Seeking a paused two-camera 1080p + 720p recording until the new frame is shown: the engine's
// Seek until it says the frame is there (as the window hears it, through the event loop)
// against the same flushing, accurate seek on the bare pipeline in the same process.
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

    GstElement* pipeline = bench::PrerolledBarePipeline(path, QStringLiteral("fakesink sync=true"));

    VideoFrameTarget front;
    VideoFrameTarget rear;
    // The frames are wanted at the sizes the main window shows them at, as its views ask.
    front.setDisplaySize(QSize(800, 450));
    rear.setDisplaySize(QSize(220, 165));
    CDShowPlayer player;
    player.Attach(&front, &rear);
    if (!bench::OpenCued(player, path)) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }

    // Targets spread over the recording, none on a keyframe, the same for both.
    std::vector<int> targets;
    for (int i = 0; i < 24; ++i)
        targets.push_back(1500 + (i * 7919) % 57000);

    std::vector<double> ours;
    std::vector<double> bare;
    for (int ms : targets) {
        QElapsedTimer timer;
        timer.start();
        gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                                static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                gint64(ms) * GST_MSECOND);
        gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
        bare.push_back(timer.nsecsElapsed() / 1e6);

        const quint64 before = front.frameCount();
        timer.restart();
        const bool shown = bench::SeekShown(player, Milliseconds(ms));
        ours.push_back(timer.nsecsElapsed() / 1e6);
        if (!shown || front.frameCount() == before) {
            std::fprintf(stderr, "no new frame after a seek to %d ms\n", ms);
            return 1;
        }
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);

    const double o = bench::Median(ours);
    const double b = bench::Median(bare);
    std::printf("seek to a new frame: engine %.1f ms, bare pipeline %.1f ms (median of %zu)\n", o, b,
                targets.size());
    std::printf("seek: ratio %.3f (goal <= 1.1)\n", o / b);
    return 0;
}
