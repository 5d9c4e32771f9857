// Letting a whole card play through: 300 short two-camera recordings with a text track, each
// played by the main window to its end, after which the window opens the next line by itself (the
// session's end, then the next-file command), with the small map shown and following the
// positions. What the viewer holds after the first 20 recordings against after all 300, once the
// window is back at its list: resident memory of the viewer with the browser's child processes
// (the figure compared) and of the viewer alone, open descriptors and threads. Whatever a
// recording took must be given back by the time the next one plays, so the figures stay flat.
//
//   bench_soak [COUNT] [--details]
//
// COUNT recordings instead of 300 (at least 21); --details lists the descriptors and threads of
// every sample on standard error, grouped by what they are.
#include "app/ccorvanedlg.h"
#include "app/mainlayout.h"
#include "benchmedia.h"
#include "benchviewer.h"
#include "benchwindow.h"
#include "core/apppaths.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "skin/cxskinbutton.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

using namespace talvo;

namespace {

constexpr int kRecordings = 300;
// The first sample: by then everything a recording brings about for the first time (plugins
// loaded, the decoders' first runs, the map page's first markers) has happened many times over;
// what grows after it is kept for good.
constexpr int kWarmUpRecordings = 20;
constexpr int kClipSeconds = 2;
// The fastest step the faster button reaches (2x; kSpeedLadder in the window's layout). The
// window keeps its step from one recording to the next.
constexpr int kFastestStep = 5;
// Before each sample: buffers of the moment (a frame on its way, a page repaint) are gone.
constexpr int kSettleMs = 1000;
// Far beyond a clip played at 2x and opened: a window that stops opening is caught by this.
constexpr int kPerRecordingTimeoutMs = 15000;

// The short recording, from the project's own two-camera recording with its text track: the
// first kClipSeconds of it, streams copied (a keyframe every second, so the cut is clean).
QString ShortRecording(const QString& source, const QString& target)
{
    const QLatin1Char space(' ');
    const QStringList arguments =
        QStringLiteral("-nostdin -hide_banner -loglevel error -y -i").split(space) +
        QStringList{source, QStringLiteral("-t"), QString::number(kClipSeconds)} +
        QStringLiteral("-map 0 -c copy -map_metadata -1 -fflags +bitexact -f mp4").split(space) +
        QStringList{target};
    const int status = QProcess::execute(QStringLiteral("ffmpeg"), arguments);
    return status == 0 && QFile::exists(target) ? target : QString();
}

// `count` consecutive recordings a minute apart, named as the camera names them.
QStringList CardNames(int count)
{
    const QDateTime first(QDate(2026, 1, 14), QTime(8, 30, 0));
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.push_back(
            QStringLiteral("H%1_N.mp4").arg(first.addSecs(60 * i).toString(QStringLiteral("yyMMdd_HHmmss"))));
    return names;
}

// What the viewer holds at one moment.
struct Sample
{
    long treeKb = 0; // the viewer with the browser's child processes
    long ownKb = 0;  // the viewer's process alone
    int descriptors = 0;
    int threads = 0;
    // Descriptors by what they point at, threads by name (numbers left out: the pipeline's
    // elements are numbered anew with every recording).
    std::map<QString, int> descriptorKinds;
    std::map<QString, int> threadNames;
};

QString DescriptorKind(const QString& target, const QString& card)
{
    if (target.startsWith(card + QLatin1Char('/')))
        return QStringLiteral("a recording of the card");
    // "socket:[1234]", "pipe:[1234]": the number is the inode, a new one for every object.
    const qsizetype bracket = target.indexOf(QStringLiteral(":["));
    if (bracket > 0)
        return target.left(bracket);
    return target;
}

QString ThreadKind(QString name)
{
    name = name.trimmed();
    name.remove(QRegularExpression(QStringLiteral("[0-9]+")));
    return name;
}

// The target of a descriptor of this process.
QString DescriptorTarget(const char* name)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%s", name);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(target, static_cast<int>(n)));
}

Sample TakeSample(const QString& card)
{
    Sample sample;
    sample.treeKb = bench::TreeResidentKb({::getpid()});
    sample.ownKb = bench::ResidentKb(::getpid());
    // The listing's own descriptor is left out.
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(fds)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == ::dirfd(fds))
                continue;
            ++sample.descriptors;
            ++sample.descriptorKinds[DescriptorKind(DescriptorTarget(entry->d_name), card)];
        }
        ::closedir(fds);
    }
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ++sample.threads;
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            ++sample.threadNames[ThreadKind(QString::fromUtf8(comm.readAll()))];
    }
    return sample;
}

// The kinds whose count differs between two samples, "kind: before -> after".
void PrintChanges(const char* what, const std::map<QString, int>& before, const std::map<QString, int>& after)
{
    std::map<QString, std::pair<int, int>> both;
    for (const auto& [kind, n] : before)
        both[kind].first = n;
    for (const auto& [kind, n] : after)
        both[kind].second = n;
    for (const auto& [kind, n] : both) {
        if (n.first != n.second)
            std::fprintf(stderr, "  %s %s: %d -> %d\n", what, qPrintable(kind), n.first, n.second);
    }
}

void PrintKinds(const char* title, const Sample& sample)
{
    std::fprintf(stderr, "%s: %d descriptors, %d threads\n", title, sample.descriptors, sample.threads);
    for (const auto& [kind, n] : sample.descriptorKinds)
        std::fprintf(stderr, "  descriptor %s: %d\n", qPrintable(kind), n);
    for (const auto& [kind, n] : sample.threadNames)
        std::fprintf(stderr, "  thread %s: %d\n", qPrintable(kind), n);
}

} // namespace

int main(int argc, char** argv)
{
    int count = kRecordings;
    bool details = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--details") == 0)
            details = true;
        else
            count = std::atoi(argv[i]);
    }
    if (count <= kWarmUpRecordings) {
        std::fprintf(stderr, "usage: bench_soak [COUNT > %d] [--details]\n", kWarmUpRecordings);
        return 2;
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    bench::PrepareBrowserEnvironment(dir.path() + QStringLiteral("/env"));
    QApplication app(argc, argv);
    bench::PrepareViewerProcess();

    const QString clip =
        ShortRecording(bench::MediaFile("drive.mp4"), dir.path() + QStringLiteral("/short.mp4"));
    const QString card = dir.path() + QStringLiteral("/card");
    if (clip.isEmpty() || !bench::MakeCard(card, clip, CardNames(count))) {
        std::fprintf(stderr, "cannot make the card of %d short recordings in %s\n", count, qPrintable(card));
        return 1;
    }

    CCorvaneDlg dlg(AppPaths::Under(dir.path() + QStringLiteral("/viewer")));
    int questions = 0;
    if (!bench::ShowWindowOnCard(dlg, card, questions))
        return 1;
    CIconListBox* list = dlg.recordingList()->visibleList();
    const std::vector<int> lines = bench::RecordingLines(list);
    if (static_cast<int>(lines.size()) != count) {
        std::fprintf(stderr, "the card shows %d recordings, not %d\n", static_cast<int>(lines.size()), count);
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    // The first line, as a user opens it: a click, then a double click.
    const QPoint at = bench::LineCentre(list, lines.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    bench::WaitUntil([] { return false; }, 100);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    if (!bench::WaitUntil([&] { return dlg.uiState() == CCorvaneDlg::Playing || questions != 0; }, 20000) ||
        questions != 0) {
        std::fprintf(stderr, "the first recording did not play\n");
        return 1;
    }
    for (int step = dlg.speedStep(); step < kFastestStep; ++step)
        QTest::mouseClick(dlg.button(layout::IDC_FASTER), Qt::LeftButton);
    if (dlg.speedStep() != kFastestStep) {
        std::fprintf(stderr, "the faster button left the speed at step %d\n", dlg.speedStep());
        return 1;
    }

    // Every line the window opens is noted as it goes; it moves on by itself.
    std::vector<bool> opened(static_cast<std::size_t>(count), false);
    int openedCount = 0;
    int lastReported = 0;
    auto note = [&] {
        const int line = dlg.currentListIndex();
        if (line >= 0 && line < count && !opened[static_cast<std::size_t>(line)]) {
            opened[static_cast<std::size_t>(line)] = true;
            ++openedCount;
        }
        if (openedCount >= lastReported + 50) {
            lastReported = openedCount / 50 * 50;
            std::fprintf(stderr, "soak: %d of %d opened after %.0f s\n", openedCount, count,
                         clock.elapsed() / 1000.0);
        }
    };
    auto atList = [&] {
        return dlg.currentListIndex() == -1 && dlg.uiState() == CCorvaneDlg::FolderOpen;
    };
    const int timeoutMs = count * kPerRecordingTimeoutMs;

    // The first sample once the 21st line is open (20 recordings played through before it).
    if (!bench::WaitUntil(
            [&] {
                note();
                return dlg.currentListIndex() >= kWarmUpRecordings || atList() || questions != 0;
            },
            timeoutMs) ||
        dlg.currentListIndex() < kWarmUpRecordings) {
        std::fprintf(stderr, "the window stopped at line %d after %d recordings\n", dlg.currentListIndex(),
                     openedCount);
        return 1;
    }
    bench::WaitUntil(
        [&] {
            note();
            return false;
        },
        kSettleMs);
    const Sample early = TakeSample(card);

    const bool ended = bench::WaitUntil(
        [&] {
            note();
            return atList() || questions != 0;
        },
        timeoutMs);
    const double seconds = clock.elapsed() / 1000.0;
    bench::WaitUntil([] { return false; }, kSettleMs);
    const Sample late = TakeSample(card);

    if (details) {
        PrintKinds("after the first sample", early);
        PrintKinds("after the last", late);
    }
    std::fprintf(stderr, "what changed from the first sample to the last:\n");
    PrintChanges("descriptor", early.descriptorKinds, late.descriptorKinds);
    PrintChanges("thread", early.threadNames, late.threadNames);

    const bool complete = ended && questions == 0 && openedCount == count;
    const double ratio = static_cast<double>(late.treeKb) / static_cast<double>(early.treeKb);
    std::printf(
        "%d short recordings (%d s, two cameras, text track) played through at rate %.1f by the window "
        "itself, "
        "small map shown, in %.0f s: resident memory of the viewer with the browser's child processes "
        "(the figure compared) %.1f MB after the first %d, %.1f MB after all, back at the list; of the "
        "viewer "
        "alone %.1f MB -> %.1f MB; descriptors %d -> %d; threads %d -> %d\n",
        count, kClipSeconds, layout::kSpeedLadder[kFastestStep].rate, seconds, early.treeKb / 1024.0,
        kWarmUpRecordings, late.treeKb / 1024.0, early.ownKb / 1024.0, late.ownKb / 1024.0, early.descriptors,
        late.descriptors, early.threads, late.threads);
    if (!complete)
        std::printf("the run did not complete: %d of %d opened, %d questions asked, %s\n", openedCount, count,
                    questions, ended ? "back at the list" : "timed out");
    std::printf("descriptors %s (%+d), threads %s (%+d)\n",
                late.descriptors > early.descriptors ? "grew" : "did not grow",
                late.descriptors - early.descriptors, late.threads > early.threads ? "grew" : "did not grow",
                late.threads - early.threads);
    std::printf("soak: ratio %.3f (goal <= 1.05)\n", ratio);
    return complete ? 0 : 1;
}
