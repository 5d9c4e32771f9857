// Loading a ten-minute recording's telemetry against exiftool extracting the same file's embedded
// data, both timed in this run on this machine.
//
//   bench_telemetry [recording.mp4]    (default: the generated long_10min.mp4)
//
// The load is what opening a recording does: read every text sample from the container and
// decode it into the per-second tables. Decoding alone, from samples read beforehand, is shown
// as well.
#include "benchtiming.h"
#include "playback/textsamplereader.h"
#include "recordings/telemetry.h"
#include "recordings/telemetrysample.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace talvo;
using talvo::bench::BestMs;
using talvo::bench::ExiftoolMs;
using talvo::bench::kExiftoolRuns;
using talvo::bench::RecordingArgument;

namespace {

constexpr double kGoal = 0.02;

// Reads the samples the way a load does: a zeroed buffer per sample, until the reader says no.
template<typename Sink>
bool readSamples(const QString& recording, qint64* durationMs, Sink sink)
{
    TextSampleReader reader;
    if (!reader.open(recording))
        return false;
    *durationMs = reader.durationMs();
    std::array<char, kTelemetrySampleSize> buffer;
    for (;;) {
        buffer.fill(0);
        int size = kTelemetrySampleSize;
        int timeMs = 0;
        if (reader.readSample(buffer.data(), &size, &timeMs) != EngineResult::Ok)
            return true;
        sink(buffer.data(), static_cast<quint32>(timeMs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString recording =
        RecordingArgument(argc, argv, "bench_telemetry", QStringLiteral(TALVO_MEDIA_DIR "/long_10min.mp4"));

    qint64 durationMs = 0;
    std::vector<TelemetrySample> samples;
    const bool readable = readSamples(recording, &durationMs, [&samples](const char* buffer, quint32 timeMs) {
        samples.push_back({QByteArray(buffer, kTelemetrySampleSize), timeMs});
    });
    if (!readable || samples.empty()) {
        std::fprintf(stderr, "bench_telemetry: no telemetry samples in %s\n", qPrintable(recording));
        return 1;
    }

    const double exiftool = ExiftoolMs(recording);
    if (exiftool <= 0) {
        std::fprintf(stderr, "bench_telemetry: exiftool -ee failed on %s\n", qPrintable(recording));
        return 1;
    }

    double checksum = 0; // keeps the work from being optimised away
    const double decodeMs = BestMs([&] {
        const TelemetryTables tables = DecodeTelemetry(durationMs, samples);
        checksum += tables.totals.distance;
    });
    const double loadMs = BestMs([&] {
        TextSampleReader reader;
        reader.open(recording);
        const TelemetryTables tables =
            LoadTelemetry(reader.durationMs(), [&reader](char* buffer, int* size, int* timeMs) {
                return reader.readSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
            });
        checksum += tables.totals.distance;
    });

    std::printf("recording: %s, %zu samples, %lld ms (checksum %.0f)\n", qPrintable(recording),
                samples.size(), static_cast<long long>(durationMs), checksum);
    std::printf("exiftool -ee: %.1f ms (best of %d)\n", exiftool, kExiftoolRuns);
    std::printf("decoding alone: %.3f ms, ratio %.5f\n", decodeMs, decodeMs / exiftool);
    std::printf("reading and decoding: %.3f ms\n", loadMs);
    std::printf("telemetry: ratio %.5f (goal <= %.2f)\n", loadMs / exiftool, kGoal);
    return 0;
}
