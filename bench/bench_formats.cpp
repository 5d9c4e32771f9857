// Reading a ten-minute recording's track, for each layout of telemetry the viewer reads, against
// exiftool extracting the same recording's embedded data, both timed in this run on this machine.
// Ours is what opening such a recording does (ReadRecordingTelemetry: the text track, then the
// other sources in their order). The last line is the worst ratio.
#include "benchtiming.h"
#include "recordings/recordingtelemetry.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace talvo;
using talvo::bench::BestMs;
using talvo::bench::ExiftoolMs;

namespace {

constexpr double kGoal = 0.02;

struct Layout
{
    const char* name;
    const char* file; // in the media folder
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Layout layouts[] = {
        {"text track ($GPRMC, G-sensor lines)", "long_10min.mp4"},
        {"GPS blocks, binary layout (time at 48)", "freegps_10min.mp4"},
        {"GPS blocks, time first (at 16)", "freegps_time_first_10min.mp4"},
        {"GPS blocks, letters in words of their own", "freegps_split_10min.mp4"},
        {"GPS blocks, status first (at 64)", "freegps_status_first_10min.mp4"},
        {"GPS blocks, sentence layout", "freegps_sentence_10min.mp4"},
        {"text track, a line of fields a second", "fixline_10min.mp4"},
        {"a file per camera: .gps and .3gf sidecars", "cameras/sidecars/20260116_090000_NF.mp4"},
    };
    double worst = 0;
    for (const Layout& layout : layouts) {
        const QString path = QStringLiteral(TALVO_MEDIA_DIR "/") + QString::fromLatin1(layout.file);
        const TelemetryTables tables = ReadRecordingTelemetry(path);
        int fixes = 0;
        for (const GeoPoint& p : tables.gps)
            fixes += p.latitude != 0 ? 1 : 0;
        if (tables.duration < 590 || fixes == 0) {
            std::fprintf(stderr, "bench_formats: %s gave %d s and %d fixes\n", layout.file, tables.duration, fixes);
            return 1;
        }
        const double exiftool = ExiftoolMs(path);
        if (exiftool <= 0) {
            std::fprintf(stderr, "bench_formats: exiftool -ee failed on %s\n", layout.file);
            return 1;
        }
        double checksum = 0;
        const double ours = BestMs([&] { checksum += ReadRecordingTelemetry(path).totals.distance; });
        const double ratio = ours / exiftool;
        worst = std::max(worst, ratio);
        std::printf("%-44s %s: %d fixes, ours %.3f ms, exiftool -ee %.1f ms, ratio %.5f\n", layout.name,
                    layout.file, fixes, ours, exiftool, ratio);
    }
    std::printf("formats: ratio %.5f (goal <= %.2f)\n", worst, kGoal);
    return 0;
}
