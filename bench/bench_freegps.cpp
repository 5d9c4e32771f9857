// Reading a ten-minute recording's binary GPS blocks into the telemetry tables against exiftool
// extracting the same file's embedded data, both timed in this run on this machine.
//
//   bench_freegps [recording.mp4]    (default: the generated freegps_10min.mp4)
//
// Ours is what opening such a recording does: look for a text track (it has none), then read the
// blocks the "gps " list points at and decode them into the per-second tables. Reading the blocks
// alone is shown as well.
#include "benchtiming.h"
#include "playback/textsamplereader.h"
#include "recordings/freegps.h"
#include "recordings/recordingtelemetry.h"

#include <QCoreApplication>

#include <cstdio>

using namespace talvo;
using talvo::bench::BestMs;
using talvo::bench::ExiftoolMs;
using talvo::bench::kExiftoolRuns;
using talvo::bench::RecordingArgument;

namespace {

constexpr double kGoal = 0.02;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString recording =
        RecordingArgument(argc, argv, "bench_freegps", QStringLiteral(TALVO_MEDIA_DIR "/freegps_10min.mp4"));
    TextSampleReader reader;
    if (!reader.open(recording)) {
        std::fprintf(stderr, "bench_freegps: %s is not a recording\n", qPrintable(recording));
        return 1;
    }
    const int seconds = static_cast<int>(reader.durationMs() / 1000);
    const std::vector<FreeGpsPosition> positions = FreeGpsPositionsFor(recording, seconds);
    if (positions.empty()) {
        std::fprintf(stderr, "bench_freegps: no GPS blocks in %s\n", qPrintable(recording));
        return 1;
    }

    const double exiftool = ExiftoolMs(recording);
    if (exiftool <= 0) {
        std::fprintf(stderr, "bench_freegps: exiftool -ee failed on %s\n", qPrintable(recording));
        return 1;
    }

    double checksum = 0; // keeps the work from being optimised away
    const double blocksMs = BestMs([&] { checksum += FreeGpsPositionsFor(recording, seconds).size(); });
    const double loadMs = BestMs([&] { checksum += ReadRecordingTelemetry(recording).totals.distance; });

    std::printf("recording: %s, %zu positions, %d s (checksum %.0f)\n", qPrintable(recording),
                positions.size(), seconds, checksum);
    std::printf("exiftool -ee: %.1f ms (best of %d)\n", exiftool, kExiftoolRuns);
    std::printf("reading the blocks alone: %.3f ms, ratio %.5f\n", blocksMs, blocksMs / exiftool);
    std::printf("opening the recording's telemetry: %.3f ms\n", loadMs);
    std::printf("freegps: ratio %.5f (goal <= %.2f)\n", loadMs / exiftool, kGoal);
    return 0;
}
