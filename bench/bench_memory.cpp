// Peak resident memory while the viewer plays the two-camera 1080p + 720p recording for 20 s with
// the small map shown: the viewer's process with all its descendants (the browser's helper
// processes), sampled every 100 ms. Against the bare two-camera pipeline playing the same 20 s
// and the bare map page program, run at the same time and measured the same way (the sum of both
// process trees at each sample). All are this program in a child mode.
//
//   bench_memory                              the benchmark
//   bench_memory --play DIR CARD              the viewer, its files under DIR, playing CARD's
//                                             recording; says "done"
//   bench_memory --bare-page DIR              the bare map page program; says "ready", ends when
//                                             its standard input closes
//   bench_memory --bare-pipeline FILE         the bare pipeline playing FILE; says "done"
#include "benchmedia.h"
#include "benchpage.h"
#include "benchviewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gst/gst.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace talvo;

namespace {

constexpr int kPlaySeconds = 20;
constexpr int kRounds = 3;
constexpr int kSampleMs = 100;
constexpr int kTimeoutMs = (kPlaySeconds + 90) * 1000;

// The bare pipeline as bench::BarePipeline writes it, both cameras and the sound into fakesinks
// that keep the clock, prerolled and then played for kPlaySeconds.
int runBarePipeline(const QString& path)
{
    gst_init(nullptr, nullptr);
    GstElement* pipeline = bench::PrerolledBarePipeline(path, QStringLiteral("fakesink sync=true"));
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    QElapsedTimer timer;
    timer.start();
    bool failed = false;
    while (!failed && timer.elapsed() < kPlaySeconds * 1000) {
        const GstClockTime left = (kPlaySeconds * 1000 - timer.elapsed()) * GST_MSECOND;
        if (GstMessage* message = gst_bus_timed_pop(bus, left)) {
            failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR ||
                     GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
            gst_message_unref(message);
        }
    }
    gst_object_unref(bus);
    if (!failed)
        bench::SayToParent("done");
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return failed ? 1 : 0;
}

// Samples the trees of `children` (which `finished` may add to) every kSampleMs until `finished`
// holds; the peak of their sum in kB, or -1 when a child ended before.
long peakUntil(std::vector<bench::Child*>& children, const std::function<bool()>& finished)
{
    QElapsedTimer timer;
    timer.start();
    long peak = 0;
    while (true) {
        std::vector<pid_t> pids;
        for (bench::Child* child : children)
            pids.push_back(child->pid());
        peak = std::max(peak, bench::TreeResidentKb(pids));
        if (finished())
            return peak;
        for (bench::Child* child : children) {
            if (!child->running())
                return -1;
        }
        if (timer.elapsed() > kTimeoutMs)
            return -1;
        QThread::msleep(kSampleMs);
    }
}

long viewerPeakKb(const QString& dir, const QString& card)
{
    bench::Child viewer({QStringLiteral("--play"), dir, card});
    std::vector<bench::Child*> children{&viewer};
    return peakUntil(children, [&] { return viewer.Said("done"); });
}

// The page program first; once its page is there, the pipeline beside it.
long barePeakKb(const QString& dir, const QString& path)
{
    bench::Child page({QStringLiteral("--bare-page"), dir});
    std::unique_ptr<bench::Child> pipeline;
    std::vector<bench::Child*> children{&page};
    const long peak = peakUntil(children, [&] {
        if (!pipeline && page.Said("ready")) {
            pipeline = std::make_unique<bench::Child>(QStringList{QStringLiteral("--bare-pipeline"), path});
            children.push_back(pipeline.get());
        }
        return pipeline && pipeline->Said("done");
    });
    page.Stop();
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--play") == 0)
        return bench::RunViewer(argc, argv, QString::fromLocal8Bit(argv[2]), bench::ViewerRun::Play,
                                QString::fromLocal8Bit(argv[3]), kPlaySeconds);
    if (argc == 3 && std::strcmp(argv[1], "--bare-page") == 0)
        return bench::RunBarePage(argc, argv, QString::fromLocal8Bit(argv[2]), bench::PageRun::Stay);
    if (argc == 3 && std::strcmp(argv[1], "--bare-pipeline") == 0)
        return runBarePipeline(QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    bench::PrepareBrowserEnvironment(dir.path() + QStringLiteral("/env"));
    const QString path = bench::MediaFile("bench_1080p.mp4");
    const QString card = dir.path() + QStringLiteral("/card");
    if (!bench::MakeCard(card, path, {QStringLiteral("H260115_101500_N.mp4")})) {
        std::fprintf(stderr, "cannot make the card in %s\n", qPrintable(card));
        return 1;
    }
    const QString viewerDir = dir.path() + QStringLiteral("/viewer");
    const QString bareDir = dir.path() + QStringLiteral("/bare");

    std::vector<double> ours;
    std::vector<double> bare;
    const bool measured = bench::AlternateRuns(
        kRounds,
        [&](bool viewer, bool warmUp) {
            const long kb = viewer ? viewerPeakKb(viewerDir, card) : barePeakKb(bareDir, path);
            if (kb < 0) {
                std::fprintf(stderr, "the %s run failed\n", viewer ? "viewer" : "bare");
                return -1.0;
            }
            std::fprintf(stderr, "%s peak %.1f MB%s\n", viewer ? "viewer" : "bare", kb / 1024.0,
                         warmUp ? " (warm-up)" : "");
            // The browser's helper processes end shortly after their program.
            QThread::msleep(1000);
            return kb / 1024.0;
        },
        ours, bare);
    if (!measured)
        return 1;
    const double o = bench::Median(ours);
    const double b = bench::Median(bare);
    std::printf("peak resident memory (process trees, sampled every %d ms) playing %d s with the small map "
                "shown: viewer %.1f MB, bare pipeline + bare page %.1f MB (median of %d)\n",
                kSampleMs, kPlaySeconds, o, b, kRounds);
    std::printf("memory: ratio %.3f (goal <= 1.15)\n", o / b);
    return 0;
}
