// Starting the viewer: a fresh process, from its spawn until the main window has painted and the
// small map's page is ready. Against a bare program that shows the same extracted map page in a
// browser view, from its spawn until the page has loaded. Both are this program in a child mode,
// spawned in turn, each several times.
//
//   bench_start                 the benchmark
//   bench_start --viewer DIR    the viewer as its main program builds it (without the
//                               single-instance lock), its files under DIR; says "ready"
//   bench_start --bare DIR      the bare page program, the page extracted under DIR; says "ready"
#include "benchmedia.h"
#include "benchpage.h"
#include "benchviewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace talvo;

namespace {

constexpr int kRounds = 7;
constexpr int kReadyTimeoutMs = 60000;

// Spawn to "ready", in ms; a negative value when the child never got there.
double spawnUntilReady(const char* mode, const QString& dir)
{
    QElapsedTimer timer;
    timer.start();
    bench::Child child({QString::fromLatin1(mode), dir});
    if (!child.WaitFor("ready", kReadyTimeoutMs))
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    child.Stop();
    // The browser's helper processes end shortly after the program: the next run starts alone.
    QThread::msleep(500);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--viewer") == 0)
        return bench::RunViewer(argc, argv, QString::fromLocal8Bit(argv[2]), bench::ViewerRun::Start);
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0)
        return bench::RunBarePage(argc, argv, QString::fromLocal8Bit(argv[2]), bench::PageRun::Start);

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    bench::PrepareBrowserEnvironment(dir.path() + QStringLiteral("/env"));
    const QString viewerDir = dir.path() + QStringLiteral("/viewer");
    const QString bareDir = dir.path() + QStringLiteral("/bare");

    std::vector<double> ours;
    std::vector<double> bare;
    const bool measured = bench::AlternateRuns(
        kRounds,
        [&](bool viewer, bool) {
            const double ms = spawnUntilReady(viewer ? "--viewer" : "--bare", viewer ? viewerDir : bareDir);
            if (ms < 0)
                std::fprintf(stderr, "the %s run did not get ready\n", viewer ? "viewer" : "bare page");
            return ms;
        },
        ours, bare);
    if (!measured)
        return 1;
    const double o = bench::Median(ours);
    const double b = bench::Median(bare);
    std::printf("spawn to window painted and small map page ready (small map placed by the window's own "
                "500 ms timer): viewer %.0f ms, bare page view to page loaded %.0f ms (median of %d)\n",
                o, b, kRounds);
    std::printf("start: ratio %.3f (goal <= 1.3)\n", o / b);
    return 0;
}
