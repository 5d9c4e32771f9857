#pragma once
// Timing helpers shared by the benchmarks that compare a load of ours with exiftool reading the
// same file's embedded data.

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace talvo::bench {

constexpr int kExiftoolRuns = 3;
constexpr int kBatches = 5;
constexpr qint64 kBatchNs = 300'000'000; // each batch repeats the work for at least this long

// The recording named as the benchmark's argument, or its generated one; the benchmark ends when
// the file is not there.
inline QString RecordingArgument(int argc, char** argv, const char* bench, const QString& generated)
{
    const QString recording = argc > 1 ? QString::fromLocal8Bit(argv[1]) : generated;
    if (!QFileInfo::exists(recording)) {
        std::fprintf(stderr, "%s: %s not found (run scripts/make-media.sh first)\n", bench,
                     qPrintable(recording));
        std::exit(1);
    }
    return recording;
}

// Best of a few runs of `exiftool -ee`, output discarded; negative when it cannot run.
inline double ExiftoolMs(const QString& recording)
{
    double best = -1;
    for (int run = 0; run < kExiftoolRuns; ++run) {
        QProcess exiftool;
        exiftool.setStandardOutputFile(QProcess::nullDevice());
        exiftool.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-ee"), recording});
        if (!exiftool.waitForFinished(300000) || exiftool.exitStatus() != QProcess::NormalExit ||
            exiftool.exitCode() != 0)
            return -1;
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// Milliseconds per call of work, the best of a few batches.
inline double BestMs(const std::function<void()>& work)
{
    double best = -1;
    for (int batch = 0; batch < kBatches; ++batch) {
        QElapsedTimer timer;
        timer.start();
        int runs = 0;
        do {
            work();
            ++runs;
        } while (timer.nsecsElapsed() < kBatchNs);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6 / runs;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

} // namespace talvo::bench
